#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A grid cell whose text is no number or date where one is needed.
class InvalidCell : public std::runtime_error
{
public:
    // cause: the sentence that names the value (ConversionText).
    InvalidCell(const QString &cause, int column);
    // For the standard error box.
    QString message() const;
    QString cause() const { return m_cause; }
    int column() const { return m_column; }

private:
    QString m_cause;
    int m_column;
};

// Typed values of one grid row, read the way every document window reads its
// lines: texts trimmed, a blank number is 0, a blank date is invalid.
namespace gridcells {

QString text(const QStringList &cells, int column);
// Throw InvalidCell when the text is not blank and not a number or date.
double number(const QStringList &cells, int column);
int wholeNumber(const QStringList &cells, int column);
QDate date(const QStringList &cells, int column);

// Dates as the grids and date fields show them, yyyy-MM-dd; read back with
// "-", "/" or "." and with or without leading zeros. Anything else is invalid.
QString dateText(const QDate &date);
QDate parseDate(const QString &text);

} // namespace gridcells
