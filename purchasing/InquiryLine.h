#pragma once

#include <QString>
#include <QStringList>

// One line of a purchase inquiry, named as its tables name the columns.
struct InquiryLine {
    QString model;
    QString company; // the brand
    int quantity = 0;
    QString pack;
    QString unit;
    QString remark;

    // Columns 1 to 6 of a grid row, texts trimmed. Throws InvalidCell when
    // the quantity is no whole number.
    static InquiryLine fromCells(const QStringList &cells);
    // The cells of a grid row, the line number and the spare column empty.
    QStringList toCells() const;
};
