#include "MoveRows.h"

#include "Database.h"
#include "DecimalText.h"
#include "DesktopTables.h"
#include "EngineError.h"
#include "PostgresRowReader.h"
#include "Sql.h"
#include "SqlEngine.h"
#include "SqlIdentifiers.h"
#include "SqliteHandle.h"
#include "SqliteRowReader.h"
#include "TransferEngine.h"
#include "TypeMapping.h"

#include <QDateTime>

#include <climits>
#include <cmath>

#include <sqlite3.h>

namespace vess {

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A clock text cut to milliseconds, never rounded: 23:59:59.9999 stays in
// its second instead of becoming the next day.
QString toMilliseconds(const QString &clock)
{
    const qsizetype point = clock.indexOf(QLatin1Char('.'));
    return point >= 0 && clock.size() > point + 4 ? clock.left(point + 4) : clock;
}

QDateTime timestampOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    // A time stamp without a zone is taken as written, never through the
    // rules of the local zone, which would move one in a daylight-saving gap.
    const QString text = v.toString().trimmed();
    if (text.size() == 10 || (text.size() > 11 && (text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T')))) {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        // 24:00, the end of a day, is the start of the next.
        const QString clock = text.mid(11);
        if (date.isValid() && (clock == QLatin1String("24:00") || clock == QLatin1String("24:00:00") || clock == QLatin1String("24:00:00.000")))
            return QDateTime(date.addDays(1), QTime(0, 0), Qt::UTC);
        const QTime time = text.size() == 10 ? QTime(0, 0) : QTime::fromString(toMilliseconds(text.mid(11)), Qt::ISODateWithMs);
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    return QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
}

// The number of two or four digits at text[at]; -1 when a character is no digit.
int digitsAt(QStringView text, qsizetype at, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// A valid date written yyyy-MM-dd at the start of the text: the form SQLite
// stores, which then goes on unchanged instead of being parsed and written again.
bool isIsoDate(QStringView text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return false;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    return year > 0 && month > 0 && day > 0 && QDate::isValid(year, month, day);
}

// A valid HH:mm:ss with any fraction of a second, as text: the fraction
// without its trailing zeros (none when it is 0), every digit kept.
std::optional<QString> isoClock(QStringView text)
{
    if (text.size() < 8 || text.at(2) != u':' || text.at(5) != u':')
        return std::nullopt;
    const int hour = digitsAt(text, 0, 2), minute = digitsAt(text, 3, 2), second = digitsAt(text, 6, 2);
    if (hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    if (text.size() == 8)
        return text.toString();
    if (text.at(8) != u'.' || text.size() == 9)
        return std::nullopt;
    for (qsizetype i = 9; i < text.size(); ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    qsizetype end = text.size();
    while (end > 9 && text.at(end - 1) == u'0')
        --end;
    return text.left(end == 9 ? 8 : end).toString();
}

// yyyy-MM-dd HH:mm:ss (or with T) and any fraction, valid, as text with a blank.
std::optional<QString> isoStamp(QStringView text)
{
    if (text.size() < 19 || !isIsoDate(text) || (text.at(10) != u' ' && text.at(10) != u'T'))
        return std::nullopt;
    const std::optional<QString> clock = isoClock(text.mid(11));
    if (!clock)
        return std::nullopt;
    return text.left(10).toString() + QLatin1Char(' ') + *clock;
}

// Digits after the point of a clock text.
qsizetype fractionDigits(const QString &clock)
{
    const qsizetype point = clock.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : clock.size() - point - 1;
}

// PostgreSQL keeps microseconds.
constexpr qsizetype postgresFraction = 6;

// Desktop tables keep times to the millisecond: a text with a finer
// fraction is refused rather than cut.
bool finerThanMilliseconds(const QVariant &v, std::optional<QString> (*form)(QStringView), QString *why)
{
    if (v.typeId() != QMetaType::QString)
        return false;
    const std::optional<QString> text = form(v.toString().trimmed());
    if (!text || fractionDigits(*text) <= 3)
        return false;
    *why = QStringLiteral("%1 is finer than milliseconds").arg(*text);
    return true;
}

// Digits from text[*at] on, at least `least`; -1 when fewer (or too many to count).
qint64 digitsFrom(QStringView text, qsizetype *at, int least)
{
    qint64 n = 0;
    const qsizetype start = *at;
    for (; *at < text.size() && text.at(*at) >= u'0' && text.at(*at) <= u'9'; ++*at) {
        if (*at - start >= 9)
            return -1;
        n = n * 10 + (text.at(*at).unicode() - u'0');
    }
    return *at - start >= least ? n : -1;
}

// A date as PostgreSQL writes it from text[*at] on: a year of four digits
// or more, month and day; the year counted before Christ with era BC.
bool postgresDay(QStringView text, qsizetype *at, bool bc)
{
    const qint64 year = digitsFrom(text, at, 4);
    if (year <= 0 || *at + 6 > text.size() || text.at(*at) != u'-' || text.at(*at + 3) != u'-')
        return false;
    const int month = digitsAt(text, *at + 1, 2), day = digitsAt(text, *at + 4, 2);
    *at += 6;
    return month > 0 && day > 0 && QDate::isValid(bc ? -int(year) : int(year), month, day);
}

// HH:mm:ss with any fraction from text[*at] on; 24:00:00 the end of a day.
bool postgresClock(QStringView text, qsizetype *at)
{
    if (*at + 8 > text.size() || text.at(*at + 2) != u':' || text.at(*at + 5) != u':')
        return false;
    const int hour = digitsAt(text, *at, 2), minute = digitsAt(text, *at + 3, 2), second = digitsAt(text, *at + 6, 2);
    *at += 8;
    bool zero = hour == 24 && minute == 0 && second == 0;
    if (*at < text.size() && text.at(*at) == u'.') {
        const qsizetype start = ++*at;
        for (; *at < text.size() && text.at(*at) >= u'0' && text.at(*at) <= u'9'; ++*at)
            zero = zero && text.at(*at) == u'0';
        if (*at == start)
            return false;
    }
    return hour >= 0 && minute >= 0 && second >= 0 && (zero || QTime::isValid(hour, minute, second));
}

// An offset from UTC: Z, or a sign and hours, with minutes and seconds.
bool utcOffset(QStringView text, qsizetype *at)
{
    if (*at < text.size() && text.at(*at) == u'Z')
        return ++*at, true;
    if (*at + 3 > text.size() || (text.at(*at) != u'+' && text.at(*at) != u'-') || digitsAt(text, *at + 1, 2) < 0)
        return false;
    *at += 3;
    for (int part = 0; part < 2 && *at + 3 <= text.size() && text.at(*at) == u':'; ++part) {
        if (digitsAt(text, *at + 1, 2) < 0)
            return false;
        *at += 3;
    }
    return true;
}

enum class Form { Date, Stamp, ZonedStamp, Clock, ZonedClock };

// A date, time stamp or time of day as PostgreSQL writes it, ISO's forms
// among them: infinity, years after 9999, era BC, 24:00:00; zoned ones with
// their offset.
bool postgresText(QStringView text, Form form)
{
    const bool clockOnly = form == Form::Clock || form == Form::ZonedClock;
    if (!clockOnly && (text == u"infinity" || text == u"-infinity"))
        return true;
    const bool bc = !clockOnly && text.endsWith(u" BC");
    if (bc)
        text.chop(3);
    qsizetype at = 0;
    if (!clockOnly && !postgresDay(text, &at, bc))
        return false;
    if (form != Form::Date) {
        if (!clockOnly && (at >= text.size() || (text.at(at) != u' ' && text.at(at) != u'T')))
            return false;
        if (!clockOnly)
            ++at;
        if (!postgresClock(text, &at))
            return false;
        if ((form == Form::ZonedStamp || form == Form::ZonedClock) && !utcOffset(text, &at))
            return false;
    }
    return at == text.size();
}

// The forms PostgreSQL writes beyond ISO's years 1 to 9999: infinity, a
// year of five digits or more, a date before Christ.
bool beyondIso(QStringView text, Form form)
{
    if (!postgresText(text, form))
        return false;
    return text.endsWith(u"infinity") || text.endsWith(u" BC") || text.size() < 5 || text.at(4) != u'-';
}

// 24:00:00, the end of a day, with any fraction of zeros.
bool endOfDay(QStringView text)
{
    qsizetype at = 0;
    return text.startsWith(u"24:") && postgresClock(text, &at) && at == text.size();
}

// A date, a time stamp or a time of day in a form SQLite's date and time
// functions read: yyyy-MM-dd; HH:mm, HH:mm:ss or HH:mm:ss with a fraction,
// alone or after the date and a blank or T; a time of day may carry its
// offset from UTC (Z, +HH:MM, +HHMM or +HH, after blanks or none).
bool sqliteTimeText(QStringView text)
{
    qsizetype at = 0;
    if (isIsoDate(text)) {
        at = 10;
        if (at == text.size())
            return true;
        if (text.at(at) != u' ' && text.at(at) != u'T')
            return false;
        ++at;
    }
    if (at + 5 > text.size() || text.at(at + 2) != u':')
        return false;
    const int hour = digitsAt(text, at, 2), minute = digitsAt(text, at + 3, 2);
    int second = 0;
    at += 5;
    if (at < text.size() && text.at(at) == u':') {
        if (at + 3 > text.size() || (second = digitsAt(text, at + 1, 2)) < 0)
            return false;
        at += 3;
        if (at < text.size() && text.at(at) == u'.') {
            const qsizetype start = ++at;
            while (at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9')
                ++at;
            if (at == start)
                return false;
        }
    }
    if (hour < 0 || minute < 0 || !QTime::isValid(hour, minute, second))
        return false;
    while (at < text.size() && text.at(at) == u' ')
        ++at;
    if (at < text.size() && text.at(at) == u'Z') {
        ++at;
    } else if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-')) {
        if (at + 3 > text.size() || digitsAt(text, at + 1, 2) < 0)
            return false;
        at += 3;
        const bool colon = at < text.size() && text.at(at) == u':';
        if (colon)
            ++at;
        if (colon || at < text.size()) {
            if (at + 2 > text.size() || digitsAt(text, at, 2) < 0)
                return false;
            at += 2;
        }
    }
    return at == text.size();
}

// Whether a date, time or time stamp the desktop readers give is blank.
bool blankValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return !static_cast<const QDate *>(v.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(v.constData())->isValid();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(v.constData())->isValid();
    default:
        return v.isNull();
    }
}

// A flag's value: true and false, the numbers 1 and 0 and the words for
// them; nothing for any other value.
std::optional<bool> flagOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString: {
        static const QStringList no = {QStringLiteral("no"), QStringLiteral("false"), QStringLiteral("f"), QStringLiteral("0")};
        static const QStringList yes = {QStringLiteral("yes"), QStringLiteral("true"), QStringLiteral("t"), QStringLiteral("1")};
        const QString text = v.toString();
        if (no.contains(text, Qt::CaseInsensitive))
            return false;
        if (yes.contains(text, Qt::CaseInsensitive))
            return true;
        return std::nullopt;
    }
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort: {
        const double d = v.toDouble();
        if (d == 0 || d == 1)
            return d == 1;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Whether the double d is the value v stands for: v itself a double, the
// whole number it is exactly, or the decimal that reads back to it.
bool heldByDouble(const QVariant &v, double d)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return true;
    const std::optional<DecimalText> digits = DecimalText::of(v);
    // A flag is 0 or 1, which every double holds.
    if (!digits || digits == DecimalText::of(d))
        return true;
    return std::trunc(d) == d && std::fabs(d) < 1e300 && digits == DecimalText::parse(QString::number(d, 'f', 0));
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

QList<TargetColumn> targetColumns(const DriverDesc &driver, const QList<FieldDesc> &fields, bool desktop)
{
    QList<TargetColumn> columns;
    for (const FieldDesc &f : fields) {
        TargetColumn c;
        c.name = f.name;
        c.logical = typemap::logicalOf(driver, f);
        const FieldTypeDesc *type = driver.type(f.type);
        // Memo fields hold any length; a sized text type holds its size.
        if (c.logical == Logical::String && type && (type->maxSize > 0 || desktop))
            c.width = f.units1 > 0 ? f.units1 : (desktop ? f.length : 0);
        // The desktop writers check their number fields themselves.
        if (c.logical == Logical::Bcd && !desktop && f.units1 > 0) {
            c.digits = f.units1;
            c.decimals = f.units2;
        }
        columns << c;
    }
    return columns;
}

std::optional<QVariant> ValueConverter::convert(const QVariant &v, const TargetColumn &c, Refusal *refusal) const
{
    const LanguageDriver &language = m_language;
    const bool desktop = m_desktop;
    QString *why = &refusal->why;
    bool *unencodable = &refusal->unencodable;
    // A blank date of a desktop table comes as an invalid date.
    if (blankValue(v))
        return QVariant();
    bool ok = true;
    switch (c.logical) {
    case Logical::String: case Logical::Memo: case Logical::FmtMemo: {
        const QString text = v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                  : v.toString();
        // SQL targets count characters and only need to know that the text fits the character set.
        std::optional<QByteArray> bytes;
        if (desktop ? !(bytes = language.encode(text)) : !m_forms.unicode && !language.canEncode(text)) {
            *unencodable = true;
            *why = QStringLiteral("the text cannot be held in the character set %1").arg(language.symbolicName());
            return std::nullopt;
        }
        const int length = desktop ? int(bytes->size()) : int(text.size());
        if (c.width > 0 && length > c.width) {
            *why = QStringLiteral("the text is longer than %1 %2").arg(c.width).arg(desktop ? "bytes" : "characters");
            return std::nullopt;
        }
        // An empty text stays empty: a null one would go in as NULL.
        return text.isNull() ? QStringLiteral("") : text;
    }
    case Logical::Int16: case Logical::Int32: case Logical::Int64: case Logical::AutoInc: {
        const double d = v.toDouble(&ok);
        const qlonglong n = v.toLongLong();
        if (!ok || double(n) != d) {
            *why = QStringLiteral("\"%1\" is not a whole number").arg(v.toString());
            return std::nullopt;
        }
        // Numbering of SQL targets is 64 bits wide; a Paradox autoincrement 32.
        if ((c.logical == Logical::Int16 && (n < -32768 || n > 32767))
            || ((c.logical == Logical::Int32 || (c.logical == Logical::AutoInc && desktop)) && (n < INT_MIN || n > INT_MAX))) {
            *why = QStringLiteral("%1 is out of the field's range").arg(n);
            return std::nullopt;
        }
        return n;
    }
    case Logical::Float: case Logical::Money: {
        const double d = v.toDouble(&ok);
        if (!ok) {
            *why = QStringLiteral("\"%1\" is not a number").arg(v.toString());
            return std::nullopt;
        }
        // A whole number beyond 2^53 or a decimal of more digits than a
        // double holds is left out, never rounded on the way.
        if (!heldByDouble(v, d)) {
            *why = QStringLiteral("%1 cannot be held exactly as a floating-point number").arg(v.toString());
            return std::nullopt;
        }
        if (m_forms.noNaN && std::isnan(d)) {
            *why = QStringLiteral("NaN cannot be held in the target's floating-point column");
            return std::nullopt;
        }
        return d;
    }
    case Logical::Bcd: {
        // Exact digits stay decimal text on the way; the target parses them.
        const std::optional<DecimalText> digits = DecimalText::of(v);
        if (!digits) {
            *why = QStringLiteral("\"%1\" is not a number").arg(v.toString());
            return std::nullopt;
        }
        if (c.digits > 0 && (digits->decimals() > c.decimals || digits->integerDigits() > c.digits - c.decimals)) {
            *why = QStringLiteral("%1 does not fit a decimal of %2 digits with %3 decimals")
                       .arg(QString::fromLatin1(digits->text())).arg(c.digits).arg(c.decimals);
            return std::nullopt;
        }
        // The desktop writers take a number as it is.
        if (desktop && isNumber(v))
            return v;
        return QString::fromLatin1(digits->text());
    }
    case Logical::Bool: {
        // A target that keeps any value keeps a flag as stored ('no', 2).
        if (m_forms.anyValue)
            return v.typeId() == QMetaType::Bool ? QVariant(v.toBool()) : v;
        const std::optional<bool> flag = flagOf(v);
        if (!flag) {
            *why = QStringLiteral("\"%1\" is neither true nor false").arg(v.toString());
            return std::nullopt;
        }
        return *flag;
    }
    case Logical::Date: case Logical::Time: case Logical::Timestamp:
        // A target that keeps any value keeps a date or time text SQLite
        // reads as stored, its offset from UTC included.
        if (m_forms.anyValue && v.typeId() == QMetaType::QString
            && sqliteTimeText(QStringView(*static_cast<const QString *>(v.constData())).trimmed()))
            return v;
        return c.logical == Logical::Date ? date(v, why) : c.logical == Logical::Time ? time(v, why) : timestamp(v, why);
    case Logical::TimeTz: case Logical::TimestampTz: {
        // Kept as text with its offset, which says the instant; a target
        // that keeps any value, as stored.
        if (m_forms.anyValue && v.typeId() == QMetaType::QString)
            return v;
        const QString text = v.toString().trimmed();
        if (v.typeId() == QMetaType::QString
            && postgresText(text, c.logical == Logical::TimeTz ? Form::ZonedClock : Form::ZonedStamp))
            return text;
        *why = QStringLiteral("\"%1\" is not a %2 with its offset from UTC")
                   .arg(v.toString(), c.logical == Logical::TimeTz ? QStringLiteral("time of day") : QStringLiteral("date and time"));
        return std::nullopt;
    }
    default:
    {
        const QByteArray bytes = v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
        // Empty bytes stay bytes: null ones would go in as NULL.
        return bytes.isNull() ? QByteArray("") : bytes;
    }
    }
}

std::optional<QVariant> ValueConverter::date(const QVariant &v, QString *why) const
{
    QDate d;
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        if (text.size() == 10 && isIsoDate(text))
            return m_textDates ? QVariant(text) : QVariant(QDate::fromString(text, Qt::ISODate));
        // Dates stored as text keep one with a time of day as it is.
        if (m_textDates && isIsoDate(text))
            return text;
        if (textForms() && beyondIso(text, Form::Date))
            return text;
        // Midnight is the day itself; any other time of day the date cannot hold.
        const std::optional<QString> stamp = isoStamp(text);
        if (!stamp || stamp->mid(11) != QLatin1String("00:00:00")) {
            *why = isIsoDate(text) ? QStringLiteral("\"%1\" holds a time of day, which the date field cannot hold").arg(text)
                                   : QStringLiteral("\"%1\" is not a date").arg(text);
            return std::nullopt;
        }
        d = QDate::fromString(text.left(10), Qt::ISODate);
    } else if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime t = v.toDateTime();
        if (t.time() != QTime(0, 0)) {
            *why = QStringLiteral("\"%1\" holds a time of day, which the date field cannot hold").arg(t.toString(Qt::ISODateWithMs));
            return std::nullopt;
        }
        d = t.date();
    } else {
        d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().trimmed(), Qt::ISODate);
    }
    if (!d.isValid()) {
        *why = QStringLiteral("\"%1\" is not a date").arg(v.toString());
        return std::nullopt;
    }
    return m_textDates ? QVariant(sql::dateText(d)) : QVariant(d);
}

std::optional<QVariant> ValueConverter::time(const QVariant &v, QString *why) const
{
    if (m_desktop && finerThanMilliseconds(v, isoClock, why))
        return std::nullopt;
    const QString text = v.typeId() == QMetaType::QString ? v.toString().trimmed() : QString();
    if ((m_textDates || m_forms.fractionsAsText) && v.typeId() == QMetaType::QString)
        if (const std::optional<QString> clock = isoClock(text))
            return fractionText(*clock, why);
    // The end of a day is no time of the next one: kept where it is text.
    if (v.typeId() == QMetaType::QString && text.startsWith(QLatin1String("24"))) {
        if (textForms() && endOfDay(text))
            return text;
        *why = QStringLiteral("\"%1\" is not a time of day the field can hold").arg(text);
        return std::nullopt;
    }
    const QTime t = v.typeId() == QMetaType::QTime ? v.toTime()
                    : v.typeId() == QMetaType::QDateTime ? v.toDateTime().time()
                                                         : QTime::fromString(toMilliseconds(v.toString().trimmed()), Qt::ISODateWithMs);
    if (!t.isValid()) {
        *why = QStringLiteral("\"%1\" is not a time of day").arg(v.toString());
        return std::nullopt;
    }
    return m_textDates ? QVariant(t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"))) : QVariant(t);
}

std::optional<QVariant> ValueConverter::timestamp(const QVariant &v, QString *why) const
{
    if (m_desktop && finerThanMilliseconds(v, isoStamp, why))
        return std::nullopt;
    if ((m_textDates || m_forms.fractionsAsText) && v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        if (const std::optional<QString> stamp = isoStamp(text))
            return fractionText(*stamp, why);
        if (textForms() && beyondIso(text, Form::Stamp))
            return text;
    }
    const QDateTime t = timestampOf(v);
    if (!t.isValid()) {
        *why = QStringLiteral("\"%1\" is not a date and time").arg(v.toString());
        return std::nullopt;
    }
    // Milliseconds are kept where the source has them.
    return m_textDates ? QVariant(t.time().msec() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : sql::timestampText(t))
                       : QVariant(t);
}

std::optional<QVariant> ValueConverter::fractionText(const QString &text, QString *why) const
{
    if (!m_textDates && fractionDigits(text) > postgresFraction) {
        *why = QStringLiteral("%1 is finer than microseconds").arg(text);
        return std::nullopt;
    }
    return text;
}

SourceRows::SourceRows(TransferEngine &engine, const TTableMapping &m) : m_fields(int(m.SrcFields.size()))
{
    EngineDatabase &source = *engine.state().SourceDatabase;
    Database *db = source.sqlDatabase();
    if (!db) {
        m_desktop = desktop::openRecords(m.SrcProps.name, engine.passwords());
        m_expected = m_desktop->count();
        return;
    }
    const DriverDesc *driver = m.SrcRow;
    QStringList columns;
    QList<Logical> kinds;
    for (const FieldDesc &f : m.SrcFields) {
        columns << quoted(f.name);
        kinds << (driver ? typemap::logicalOf(*driver, f) : Logical::Unknown);
    }
    m_db = db;
    m_engineRow = source.engineRow();
    try {
        const QString table = sqlident::sourceTable(driver, m.SrcProps.name);
        m_expected = sql::scalar(*db, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
        const QString select = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table);
        const SqlEngine &engine = m_engineRow ? m_engineRow->sqlEngine() : standardSqlEngine();
        if ((m_rows = engine.rowReader(*db, select, kinds))) {
            m_sqliteRows = dynamic_cast<SqliteRowReader *>(m_rows.get());
            return;
        }
        m_query.emplace(db->handle());
        m_query->setForwardOnly(true);
        if (!m_query->exec(select))
            throw sql::errorOf(*db, m_query->lastError());
    } catch (const DbError &e) {
        throw failure(e.text());
    }
}

EngineError SourceRows::failure(const QString &why) const
{
    // A damaged SQLite file is refused by its name.
    return EngineError(m_engineRow && m_engineRow->sqlEngine().fileDatabase() ? namingFile(m_db->params().databaseName, why) : why);
}

SourceRows::~SourceRows() = default;

PostgresRowReader *SourceRows::postgresRows() const
{
    return dynamic_cast<PostgresRowReader *>(m_rows.get());
}

sqlite3_stmt *SourceRows::sqliteStatement() const
{
    return m_sqliteRows ? m_sqliteRows->statement() : nullptr;
}

bool SourceRows::stepSqlite()
{
    try {
        return m_sqliteRows->step();
    } catch (const DbError &e) {
        throw failure(e.text());
    }
}

void SourceRows::sqliteRow(QVariantList *row) const
{
    m_sqliteRows->row(row);
}

const Cell *SourceRows::nextCells()
{
    try {
        return m_rows ? m_rows->next() : nullptr;
    } catch (const DbError &e) {
        throw failure(e.text());
    }
}

void SourceRows::variants(const Cell *cells, QVariantList *row) const
{
    row->resize(m_fields);
    for (int i = 0; i < m_fields; ++i)
        (*row)[i] = m_rows->variant(i, cells[i]);
}

bool SourceRows::next(QVariantList *row)
{
    if (givesCells()) {
        const Cell *cells = nextCells();
        if (cells)
            variants(cells, row);
        return cells != nullptr;
    }
    if (m_desktop)
        return m_desktop->next(row);
    if (!m_query->next()) {
        if (m_query->lastError().isValid())
            throw EngineError(sql::errorOf(*m_db, m_query->lastError()).text());
        return false;
    }
    row->resize(m_fields);
    for (int i = 0; i < m_fields; ++i)
        (*row)[i] = m_query->value(i);
    return true;
}

} // namespace vess
