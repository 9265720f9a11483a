/*
 * Turns cell texts and database values into typed spreadsheet cells and settles what type a whole
 * column has. A text is tried as a number, then as a date, and what neither reader accepts is kept
 * as the text it was. The variants that take a column run the same reading and then fall back to
 * text when the result is not of the column's type. A database value whose own type suits the
 * column is taken directly, and others are written out as text and sent down the text path. The
 * column type itself comes from the statement's declared type or, failing that, from the values,
 * with the same reader testing texts for dates.
 */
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

// Counts the digits that carry value. "0" and "050" give "0050", which loses its leading zeros and
// then one decimal zero, leaving 1.
int significantDigits(const QString &integerPart, const QString &fraction)
{
    QString digits = integerPart + fraction;
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    digits = digits.mid(first);
    // Zeros at the end of a decimal part carry no value.
    qsizetype last = digits.size();
    // Bounds the trimming to the decimal part: "100" with "00" counts 3 digits, since zeros before
    // the point are part of the size.
    qsizetype fractionLeft = fraction.size();
    while (last > 0 && fractionLeft > 0 && digits.at(last - 1) == QLatin1Char('0')) {
        --last;
        --fractionLeft;
    }
    return int(last);
}

// "#,##0" with 2 decimals becomes "#,##0.00"; with none it stays without a point.
QString decimalsFormat(const QString &integerFormat, qsizetype decimals)
{
    return decimals > 0 ? integerFormat + QLatin1Char('.') + QString(decimals, QLatin1Char('0')) : integerFormat;
}

// Writes to value only once the text is accepted, so after a refusal the caller can hand the same
// value to readDate.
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
    // Each part of the pattern is optional, so "", "-", "." and "E5" match it too; without a digit
    // before the exponent there is no number.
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
    // The commas have done their work in the grouping check. The C locale reads '.' as the decimal
    // point whatever the user's settings.
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double number = QLocale::c().toDouble(plain, &ok);
    // Three exponent digits allow "1E999", which is beyond what a double holds.
    if (!ok || !std::isfinite(number))
        return false;
    value.kind = SpreadsheetValue::Kind::Number;
    // "-0" compares equal to 0 and is stored without its sign.
    value.number = number == 0 ? 0.0 : number;
    // Keeps the look of the text: "1,234.50" takes "#,##0.00", "2.50" takes "0.00" for its last
    // zero, and the 12 digits of "123456789012" take "0" to escape the exponent form. "2.5" and
    // exponent texts keep the general format.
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
    // The pattern checks digits only; 2026-02-30 gets this far and fails as a day.
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Spreadsheet dates start with 1900.
    if (!day.isValid() || day.year() < 1900)
        return false;
    // Without a time part the day stands at midnight and the format shows no time.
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

// A text of blanks is not Empty: trimmed it matches neither reader, so it comes back as Text with
// its blanks.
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

SpreadsheetValue SpreadsheetValue::read(const QString &text, SpreadsheetColumn column)
{
    SpreadsheetValue value = read(text);
    // Nothing but an empty cell fits a text column, which is how "32021" stays text there. A
    // number in a date column, or a date in a number column, does not fit either.
    const bool fits = value.kind == Kind::Empty
                      || (column == SpreadsheetColumn::Number && value.kind == Kind::Number)
                      || (column == SpreadsheetColumn::Date && (value.kind == Kind::Date || value.kind == Kind::DateTime));
    if (fits)
        return value;
    value = {};
    value.kind = Kind::Text;
    value.text = text;
    return value;
}

namespace {

// Bool is not among these types, so it is handled by its text.
bool isNumberType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isDateType(int type)
{
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

} // namespace

SpreadsheetValue SpreadsheetValue::read(const QVariant &value, SpreadsheetColumn column)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    // A native number skips the text rules: it has no limit of 15 digits here and takes the
    // general format.
    if (isNumberType(type) && column == SpreadsheetColumn::Number) {
        SpreadsheetValue v;
        v.kind = Kind::Number;
        v.number = value.toDouble();
        return v;
    }
    if (isDateType(type) && column == SpreadsheetColumn::Date) {
        SpreadsheetValue v;
        v.kind = type == QMetaType::QDate ? Kind::Date : Kind::DateTime;
        v.when = type == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        v.format = type == QMetaType::QDate ? QStringLiteral("yyyy-mm-dd") : QStringLiteral("yyyy-mm-dd hh:mm:ss");
        // A date before 1900 falls through, is written out below, is refused by readDate for its
        // year and so ends as text.
        if (v.when.date().year() >= 1900)
            return v;
    }
    // Floating-point values get here when the column is not a number column. Fifteen digits show
    // 0.1 + 0.2 as "0.3" rather than its binary remainder.
    QString text;
    if (type == QMetaType::Double || type == QMetaType::Float)
        text = QString::number(value.toDouble(), 'g', 15);
    else if (type == QMetaType::QDate)
        text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    else if (type == QMetaType::QDateTime)
        text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        text = value.toString();
    return read(text, column);
}

namespace spreadsheetcolumn {

// A numeric or date type decides at once, without a look at the values; any other type, text
// included, leaves it to them.
SpreadsheetColumn ofStatement(QMetaType type, const QList<QVariant> &values)
{
    const int id = type.id();
    if (isNumberType(id))
        return SpreadsheetColumn::Number;
    if (isDateType(id))
        return SpreadsheetColumn::Date;
    // Both guesses start true and a value can only disprove them. A native number disproves dates
    // and a native date disproves numbers, so with one filled value at most one guess survives.
    bool filled = false;
    bool numbers = true;
    bool dates = true;
    for (const QVariant &v : values) {
        if (!v.isValid() || v.isNull() || v.toString().isEmpty())
            continue;
        filled = true;
        const int own = v.typeId();
        // Goes by the value's own type: the text "12" rules out a number column, though it would
        // read as a number.
        numbers = numbers && isNumberType(own);
        // Reading a text is the costly part: only while it can still decide.
        if (dates && !isDateType(own)) {
            const SpreadsheetValue::Kind kind = own == QMetaType::QString ? SpreadsheetValue::read(v.toString()).kind
                                                                          : SpreadsheetValue::Kind::Text;
            dates = kind == SpreadsheetValue::Kind::Date || kind == SpreadsheetValue::Kind::DateTime;
        }
        if (!numbers && !dates)
            break; // a text column whatever follows
    }
    // With no filled value both guesses still stand, and the column would pass for dates.
    if (!filled)
        return SpreadsheetColumn::Text;
    if (dates)
        return SpreadsheetColumn::Date;
    // A column declared as text stays text even when its values are stored as numbers; dates are
    // let through above because they may be stored as text.
    if (numbers && id != QMetaType::QString)
        return SpreadsheetColumn::Number;
    return SpreadsheetColumn::Text;
}

} // namespace spreadsheetcolumn
