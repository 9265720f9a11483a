#pragma once

#include "CompanyEdits.h"

#include <QDialog>

// "更改公司信息": replaces the company row and asks for the program to end,
// so that every window reads the new row.
class Tappend_mycompany2 : public QDialog
{
    Q_OBJECT
public:
    // Shows the row the opener read.
    explicit Tappend_mycompany2(const CompanyRow &row, QWidget *parent = nullptr);

    void bsSkinButton1Click(); // 确定
    void bsSkinButton2Click(); // 取消

Q_SIGNALS:
    // The row was replaced; the opener ends the program at once.
    void programEndRequested();

private:
    CompanyEdits m_edits;
};
