#pragma once

#include "core/TableSchema.h"
#include "drivers/Drivers.h"
#include "drivers/LanguageDrivers.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace vess {

// A column of the target as values are converted for it.
struct TargetColumn {
    QString name;
    Logical logical = Logical::Unknown;
    int width = 0;          // characters (SQL) or bytes (desktop) a text may take; 0: no limit
    int digits = 0;         // SQL decimals: the digits and decimals the column holds; 0: any
    int decimals = 0;
};

QList<TargetColumn> targetColumns(const DriverDesc &driver, const QList<FieldDesc> &fields, bool desktop);

// One source row on its way: as read and as the target takes it.
struct PendingRow {
    int rowNumber = 0;      // from 1, in source order
    QVariantList source;
    QVariantList values;
};

// What a target takes beyond the values themselves.
struct ValueForms {
    // Time stamps and times of day with fractions of a second go as text,
    // microseconds kept (PostgreSQL reads them so).
    bool fractionsAsText = false;
    // The target's own character set is Unicode: every text fits it,
    // whatever the language driver.
    bool unicode = false;
    // A column keeps any value as given, whatever its declared type
    // (SQLite): a flag stays 'no' or 2, a date a text with its time.
    bool anyValue = false;
    // Floating-point columns cannot hold NaN (SQLite stores it as NULL).
    bool noNaN = false;
};

// Turns source values into what a target column takes unchanged; a value it
// cannot take gives nothing and the reason.
class ValueConverter
{
public:
    // desktop: widths count bytes of the character set; textDates: dates and
    // times go as text (SQLite stores them so).
    ValueConverter(const LanguageDriver &language, bool desktop, bool textDates, ValueForms forms = {})
        : m_language(language), m_desktop(desktop), m_textDates(textDates), m_forms(forms) {}

    struct Refusal {
        QString why;
        bool unencodable = false;   // the character set cannot hold the text
    };
    std::optional<QVariant> convert(const QVariant &v, const TargetColumn &c, Refusal *refusal) const;
    const LanguageDriver &language() const { return m_language; }

private:
    // A time stamp or time of day kept as text; refused where the target
    // would round its fraction.
    std::optional<QVariant> fractionText(const QString &text, QString *why) const;
    std::optional<QVariant> date(const QVariant &v, QString *why) const;
    std::optional<QVariant> time(const QVariant &v, QString *why) const;
    std::optional<QVariant> timestamp(const QVariant &v, QString *why) const;
    // The SQL targets read dates and times as text: what PostgreSQL writes
    // beyond the ISO forms (infinity, BC, years after 9999, 24:00:00) goes
    // as written; desktop tables hold none of it.
    bool textForms() const { return !m_desktop && (m_textDates || m_forms.fractionsAsText); }

    const LanguageDriver &m_language;
    bool m_desktop;
    bool m_textDates;
    ValueForms m_forms;
};

} // namespace vess
