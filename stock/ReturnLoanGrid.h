#pragma once

#include "ReturnLoanLine.h"
#include "StringGrid.h"

// The line rules of the loan-return window's grid, without widgets.
namespace returnloan {

StringGrid::Setup gridSetup();

// The columns copied from the loan line, never typed.
QList<int> loanColumns();

// A row 保存 takes as it is: model, brand and quantity filled.
GridLines::RowTest completeLine();

QStringList rowCells(const GridLines &lines, int row);

} // namespace returnloan
