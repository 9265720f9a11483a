/*
 * Tells which texts are dates, clock times or time stamps by looking at characters in their
 * places, and leaves the calendar and clock ranges to QDate and QTime. The ISO readers build on
 * each other: isoStamp has isIsoDate check the first ten characters and hands the rest to
 * isoClock. The PostgreSQL and SQLite readers move one position through the text, each part
 * starting where the one before stopped, and a text passes only when that position reaches its
 * end. No state is kept between calls.
 */
#include "move/DateTimeText.h"

namespace vess::datetimetext {

QString toMilliseconds(const QString &clock)
{
    // The point and three digits are four characters: in 23:59:59.9999 the point is at 8, so the
    // first 12 characters stay. With three digits or fewer the text comes back as it is.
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
    // Ten characters are a date alone, which becomes midnight; a longer text needs a blank or T
    // right behind the date.
    if (text.size() == 10 || (text.size() > 11 && (text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T')))) {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        // 24:00, the end of a day, is the start of the next.
        const QString clock = text.mid(11);
        // QTime has no hour 24, so this is caught before the clock is parsed: 2024-12-31 24:00
        // becomes 2025-01-01 00:00.
        if (date.isValid() && (clock == QLatin1String("24:00") || clock == QLatin1String("24:00:00") || clock == QLatin1String("24:00:00.000")))
            return QDateTime(date.addDays(1), QTime(0, 0), Qt::UTC);
        const QTime time = text.size() == 10 ? QTime(0, 0) : QTime::fromString(toMilliseconds(text.mid(11)), Qt::ISODateWithMs);
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    // What the branch above did not settle goes to Qt's own ISO parser, with T for each blank; if
    // that cannot read it either, the result is an invalid QDateTime.
    return QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
}

namespace {

// The number of two or four digits at text[at]; -1 when a character is no digit.
int digitsAt(QStringView text, qsizetype at, int count)
{
    // There is no bounds check here: the caller makes sure that the text reaches to at + count.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

} // namespace

bool isIsoDate(QStringView text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return false;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    // QDate knows negative years, so year > 0 is what keeps the -1 of digitsAt from passing as a
    // year before Christ. What follows the tenth character is not looked at.
    return year > 0 && month > 0 && day > 0 && QDate::isValid(year, month, day);
}

std::optional<QString> isoClock(QStringView text)
{
    if (text.size() < 8 || text.at(2) != u':' || text.at(5) != u':')
        return std::nullopt;
    const int hour = digitsAt(text, 0, 2), minute = digitsAt(text, 3, 2), second = digitsAt(text, 6, 2);
    if (hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    if (text.size() == 8)
        return text.toString();
    // A point must have at least one digit behind it, and anything else behind the seconds, an
    // offset for one, is refused.
    if (text.at(8) != u'.' || text.size() == 9)
        return std::nullopt;
    for (qsizetype i = 9; i < text.size(); ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    // Index 9 is the first digit of the fraction. 12:30:05.1200 ends as 12:30:05.12; with
    // 12:30:05.000 the end falls back to 9, and cutting at 8 takes the point away too.
    qsizetype end = text.size();
    while (end > 9 && text.at(end - 1) == u'0')
        --end;
    return text.left(end == 9 ? 8 : end).toString();
}

std::optional<QString> isoStamp(QStringView text)
{
    // 19 characters are the date, the separator and HH:mm:ss.
    if (text.size() < 19 || !isIsoDate(text) || (text.at(10) != u' ' && text.at(10) != u'T'))
        return std::nullopt;
    const std::optional<QString> clock = isoClock(text.mid(11));
    if (!clock)
        return std::nullopt;
    return text.left(10).toString() + QLatin1Char(' ') + *clock;
}

qsizetype fractionDigits(const QString &clock)
{
    const qsizetype point = clock.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : clock.size() - point - 1;
}

bool finerThanMilliseconds(const QVariant &v, std::optional<QString> (*form)(QStringView), QString *why)
{
    if (v.typeId() != QMetaType::QString)
        return false;
    // The form is applied first because isoClock and isoStamp drop trailing zeros: 10:00:00.123000
    // counts as three digits and is not refused. False also comes back for a text the form does
    // not read, so it does not say that the text is valid; the reason is written only with true.
    const std::optional<QString> text = form(v.toString().trimmed());
    if (!text || fractionDigits(*text) <= 3)
        return false;
    *why = QStringLiteral("%1 is finer than milliseconds").arg(*text);
    return true;
}

namespace {

// Digits from text[*at] on, at least `least`; -1 when fewer (or too many to count).
qint64 digitsFrom(QStringView text, qsizetype *at, int least)
{
    qint64 n = 0;
    const qsizetype start = *at;
    for (; *at < text.size() && text.at(*at) >= u'0' && text.at(*at) <= u'9'; ++*at) {
        // A tenth digit ends the count, so the number stays below 1,000,000,000 and postgresDay
        // can turn it into an int.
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
    // QDate has no year 0 and counts 1 BC as -1, so 0044-03-15 BC is checked as year -44, leap
    // days included.
    return month > 0 && day > 0 && QDate::isValid(bc ? -int(year) : int(year), month, day);
}

// HH:mm:ss with any fraction from text[*at] on; 24:00:00 the end of a day.
bool postgresClock(QStringView text, qsizetype *at)
{
    if (*at + 8 > text.size() || text.at(*at + 2) != u':' || text.at(*at + 5) != u':')
        return false;
    const int hour = digitsAt(text, *at, 2), minute = digitsAt(text, *at + 3, 2), second = digitsAt(text, *at + 6, 2);
    *at += 8;
    // Stays true only for hour 24 with zeros throughout, the fraction included: 24:00:00.000
    // passes, while 24:00:00.001 is left to QTime::isValid, which refuses hour 24.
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
    // At most two more parts, minutes and then seconds, as in +05:30 or +05:53:28.
    for (int part = 0; part < 2 && *at + 3 <= text.size() && text.at(*at) == u':'; ++part) {
        if (digitsAt(text, *at + 1, 2) < 0)
            return false;
        *at += 3;
    }
    return true;
}

} // namespace

bool postgresText(QStringView text, Form form)
{
    const bool clockOnly = form == Form::Clock || form == Form::ZonedClock;
    if (!clockOnly && (text == u"infinity" || text == u"-infinity"))
        return true;
    // The era stands at the very end, behind clock and offset, so it is cut off before the parts
    // are read from the front.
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
        // A zoned form must have its offset. In the other forms an offset is left unread, and the
        // comparison at the end refuses the text.
        if ((form == Form::ZonedStamp || form == Form::ZonedClock) && !utcOffset(text, &at))
            return false;
    }
    return at == text.size();
}

bool beyondIso(QStringView text, Form form)
{
    if (!postgresText(text, form))
        return false;
    // In a valid date or time stamp a year of four digits puts the first hyphen at index 4;
    // 10000-01-01 has a digit there.
    return text.endsWith(u"infinity") || text.endsWith(u" BC") || text.size() < 5 || text.at(4) != u'-';
}

bool endOfDay(QStringView text)
{
    qsizetype at = 0;
    // postgresClock takes hour 24 only with zeros behind it, so the prefix is enough to tell this
    // clock from others.
    return text.startsWith(u"24:") && postgresClock(text, &at) && at == text.size();
}

bool sqliteTimeText(QStringView text)
{
    // Stays 0 when the text does not begin with a valid date; then the clock is read from the
    // start.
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
    // Counts as 0 when the text stops at HH:mm. A fraction is looked for only behind seconds.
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
        // After a colon the minutes must follow; without one they may be missing, so +05, +0530
        // and +05:30 pass and +05: does not.
        if (colon || at < text.size()) {
            if (at + 2 > text.size() || digitsAt(text, at, 2) < 0)
                return false;
            at += 2;
        }
    }
    return at == text.size();
}

} // namespace vess::datetimetext
