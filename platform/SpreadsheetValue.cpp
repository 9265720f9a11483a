#include "SpreadsheetValue.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// A spreadsheet keeps 15 significant digits; more would be cut off.
constexpr int kSignificantDigits = 15;
// The general format shows at most this many characters of a number before
// it turns to the exponent form.
constexpr int kGeneralWidth = 11;

int significantDigits(const QString &integerPart, const QString &fraction)
{
    QString digits = integerPart + fraction;
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    digits = digits.mid(first);
    // Zeros at the end of a decimal part carry no value.
    qsizetype last = digits.size();
    qsizetype fractionLeft = fraction.size();
    while (last > 0 && fractionLeft > 0 && digits.at(last - 1) == QLatin1Char('0')) {
        --last;
        --fractionLeft;
    }
    return int(last);
}

QString decimalsFormat(const QString &integerFormat, qsizetype decimals)
{
    return decimals > 0 ? integerFormat + QLatin1Char('.') + QString(decimals, QLatin1Char('0')) : integerFormat;
}

bool readNumber(const QString &t, SpreadsheetValue &value)
{
    static const QRegularExpression numberForm(QStringLiteral(
        "^(-)?([0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)?(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]{1,3}))?$"));
    const QRegularExpressionMatch m = numberForm.match(t);
    if (!m.hasMatch())
        return false;
    const QString integerPart = m.captured(2);
    const QString fraction = m.captured(3);
    const bool grouped = integerPart.contains(QLatin1Char(','));
    const bool exponent = m.hasCaptured(4);
    QString digits = integerPart;
    digits.remove(QLatin1Char(','));
    if (digits.isEmpty() && fraction.isEmpty())
        return false;
    if (grouped && exponent)
        return false;
    // A leading zero marks a code ("007", "0571"); as a number it would be lost.
    if (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        return false;
    if (significantDigits(digits, fraction) > kSignificantDigits)
        return false;
    QString plain = t;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double number = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(number))
        return false;
    value.kind = SpreadsheetValue::Kind::Number;
    value.number = number == 0 ? 0.0 : number;
    if (grouped)
        value.format = decimalsFormat(QStringLiteral("#,##0"), fraction.size());
    else if (!exponent
             && ((!fraction.isEmpty() && fraction.endsWith(QLatin1Char('0')))
                 || digits.size() + fraction.size() > kGeneralWidth))
        value.format = decimalsFormat(QStringLiteral("0"), fraction.size());
    return true;
}

bool readDate(const QString &t, SpreadsheetValue &value)
{
    static const QRegularExpression dateForm(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})(?: ([0-9]{2}):([0-9]{2}):([0-9]{2}))?$"));
    const QRegularExpressionMatch m = dateForm.match(t);
    if (!m.hasMatch())
        return false;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Spreadsheet dates start with 1900.
    if (!day.isValid() || day.year() < 1900)
        return false;
    if (!m.hasCaptured(4)) {
        value.kind = SpreadsheetValue::Kind::Date;
        value.when = QDateTime(day, QTime(0, 0));
        value.format = QStringLiteral("yyyy-mm-dd");
        return true;
    }
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!time.isValid())
        return false;
    value.kind = SpreadsheetValue::Kind::DateTime;
    value.when = QDateTime(day, time);
    value.format = QStringLiteral("yyyy-mm-dd hh:mm:ss");
    return true;
}

} // namespace

SpreadsheetValue SpreadsheetValue::read(const QString &text)
{
    SpreadsheetValue value;
    if (text.isEmpty())
        return value;
    const QString t = text.trimmed();
    if (readNumber(t, value) || readDate(t, value))
        return value;
    value = {};
    value.kind = Kind::Text;
    value.text = text;
    return value;
}
