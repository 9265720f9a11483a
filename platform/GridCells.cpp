/*
 * Turns the text cells of one grid row into numbers and dates. Each typed reader takes its cell
 * through text(), answers a blank at once, and otherwise converts it or throws InvalidCell with
 * the column, so that a caller can tell which cell failed. parseDate only returns a bad date as
 * invalid; date() makes an error of it.
 */
#include "GridCells.h"

#include "ConversionText.h"
#include "NumberText.h"

#include <QRegularExpression>

InvalidCell::InvalidCell(const QString &cause, int column)
    : std::runtime_error(cause.toStdString())
    , m_cause(cause)
    , m_column(column)
{
}

QString InvalidCell::message() const
{
    return conversion::boxText(m_cause);
}

namespace gridcells {

QString text(const QStringList &cells, int column)
{
    // A column outside the row reads as blank, so a short row gives 0 or an invalid date, not an
    // error.
    return column >= 0 && column < cells.size() ? cells.at(column).trimmed() : QString();
}

double number(const QStringList &cells, int column)
{
    const QString t = text(cells, column);
    if (t.isEmpty())
        return 0;
    try {
        return numbertext::require(t);
    } catch (const NotANumber &e) {
        throw InvalidCell(e.cause(), column);
    }
}

int wholeNumber(const QStringList &cells, int column)
{
    const QString t = text(cells, column);
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // toInt takes no fraction and nothing beyond int: "12.0" and "3000000000" both throw.
    const int value = t.toInt(&ok);
    if (!ok)
        throw InvalidCell(conversion::notAWholeNumber(t), column);
    return value;
}

QDate date(const QStringList &cells, int column)
{
    const QString t = text(cells, column);
    if (t.isEmpty())
        return {};
    const QDate value = parseDate(t);
    if (!value.isValid())
        throw InvalidCell(conversion::notADate(t), column);
    return value;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate parseDate(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{4})[-/.]([0-9]{1,2})[-/.]([0-9]{1,2})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // The pattern checks only the shape, QDate the calendar: "2023-2-30" matches but gives an
    // invalid date.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

} // namespace gridcells
