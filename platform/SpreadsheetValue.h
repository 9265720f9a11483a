#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

// What every cell of one exported column is written as, whatever one value
// looks like: a column of models keeps "32021" as text beside "6205-ZZ".
enum class SpreadsheetColumn { Text, Number, Date };

// What a spreadsheet program makes of a cell's text when it is typed in:
// a number, a date, a date with time, or text. Exports write the result, so
// that a column of amounts can be summed in the sheet.
//
// Numbers: an optional '-', digits with an optional decimal part, thousands
// separators in groups of three ("1,234.50"), or an exponent ("1.5E15").
// Text that would lose something as a number stays text: leading zeros
// ("007", "0571-..."), a leading '+', more than 15 significant digits (bank
// accounts), and anything else ("SE_20260101001", "6204-2RS", "5%").
// Dates: yyyy-MM-dd and yyyy-MM-dd HH:mm:ss from the year 1900 on.
struct SpreadsheetValue {
    enum class Kind { Empty, Text, Number, Date, DateTime };

    Kind kind = Kind::Empty;
    QString text;       // Text: the cell's text as given
    double number = 0;  // Number
    QDateTime when;     // Date, DateTime
    // The sheet's number format that shows the value as the text showed it
    // ("#,##0.00", "0.00", "yyyy-mm-dd"); empty for the general format.
    QString format;

    static SpreadsheetValue read(const QString &text);
    // The cell as its column takes it: text in a text column whatever it
    // looks like; in a number or date column a number or a date where the
    // text reads as one (by read() above), else text, so nothing is lost.
    static SpreadsheetValue read(const QString &text, SpreadsheetColumn column);
    // A value as the database gave it: numbers and dates as such, the rest
    // as its text, then as above.
    static SpreadsheetValue read(const QVariant &value, SpreadsheetColumn column);
};

namespace spreadsheetcolumn {

// The column of a statement by its type: numbers, dates, else text. Where
// the driver names no type (SQLite for an expression) the values' own types
// decide; SQLite hands dates over as text, so a text column whose every
// filled value is a date as the database stores it (yyyy-MM-dd, with or
// without the time) is a date column.
SpreadsheetColumn ofStatement(QMetaType type, const QList<QVariant> &values);

} // namespace spreadsheetcolumn
