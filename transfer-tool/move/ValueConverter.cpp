#include "move/ValueConverter.h"

#include "Sql.h"
#include "drivers/TypeMapping.h"
#include "move/DateTimeText.h"
#include "move/DecimalText.h"

#include <QDateTime>

#include <climits>
#include <cmath>

namespace vess {

using namespace datetimetext;

namespace {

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

} // namespace vess
