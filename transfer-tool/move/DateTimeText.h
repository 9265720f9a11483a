#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace vess {

// Dates, times of day and time stamps as the sources write them: ISO's
// forms, PostgreSQL's beyond them, and what SQLite's functions read.
namespace datetimetext {

// A clock text cut to milliseconds, never rounded: 23:59:59.9999 stays in
// its second instead of becoming the next day.
QString toMilliseconds(const QString &clock);

// A date, a date and time, or its text as a time stamp, taken as UTC;
// invalid when it is none.
QDateTime timestampOf(const QVariant &v);

// A valid date written yyyy-MM-dd at the start of the text: the form SQLite
// stores, which then goes on unchanged instead of being parsed and written again.
bool isIsoDate(QStringView text);

// A valid HH:mm:ss with any fraction of a second, as text: the fraction
// without its trailing zeros (none when it is 0), every digit kept.
std::optional<QString> isoClock(QStringView text);

// yyyy-MM-dd HH:mm:ss (or with T) and any fraction, valid, as text with a blank.
std::optional<QString> isoStamp(QStringView text);

// Digits after the point of a clock text.
qsizetype fractionDigits(const QString &clock);

// PostgreSQL keeps microseconds.
inline constexpr qsizetype postgresFraction = 6;

// Desktop tables keep times to the millisecond: a text with a finer
// fraction is refused rather than cut.
bool finerThanMilliseconds(const QVariant &v, std::optional<QString> (*form)(QStringView), QString *why);

// What a text is read as.
enum class Form { Date, Stamp, ZonedStamp, Clock, ZonedClock };

// A date, time stamp or time of day as PostgreSQL writes it, ISO's forms
// among them: infinity, years after 9999, era BC, 24:00:00; zoned ones with
// their offset.
bool postgresText(QStringView text, Form form);

// The forms PostgreSQL writes beyond ISO's years 1 to 9999: infinity, a
// year of five digits or more, a date before Christ.
bool beyondIso(QStringView text, Form form);

// 24:00:00, the end of a day, with any fraction of zeros.
bool endOfDay(QStringView text);

// A date, a time stamp or a time of day in a form SQLite's date and time
// functions read: yyyy-MM-dd; HH:mm, HH:mm:ss or HH:mm:ss with a fraction,
// alone or after the date and a blank or T; a time of day may carry its
// offset from UTC (Z, +HH:MM, +HHMM or +HH, after blanks or none).
bool sqliteTimeText(QStringView text);

} // namespace datetimetext

} // namespace vess
