/*
 * Fits table, field and index names to the rules a driver states in its NameRules. validName()
 * repairs a single name in fixed steps, with the cut to length last; uniqueNames() then sets apart
 * names that are equal in upper case. Both measure with lengthOf(), in the unit the driver counts,
 * and take a limit of 0 as no limit.
 */
#include "drivers/NameValidation.h"

#include <QSet>

namespace vess {

namespace {

int limitOf(const NameRules &rules, NameKind kind)
{
    switch (kind) {
    case NameKind::Table: return rules.maxTable;
    case NameKind::Field: return rules.maxField;
    case NameKind::Index: return rules.maxIndex;
    }
    return 0;
}

// Without lengthInBytes the length is in UTF-16 units, so a character outside the basic plane
// counts as two. In bytes, two Chinese characters take 4 under GBK; a name the language cannot
// encode is measured as UTF-8.
qsizetype lengthOf(const QString &name, const NameRules &rules, const LanguageDriver &language)
{
    if (!rules.lengthInBytes)
        return name.size();
    const auto bytes = language.encode(name);
    return bytes ? bytes->size() : name.toUtf8().size();
}

} // namespace

QString validName(const DriverDesc &driver, const QString &name, NameKind kind, const LanguageDriver &language)
{
    const NameRules &rules = driver.names;
    QString out;
    for (const QChar c : name) {
        bool ok;
        if (rules.sqlIdentifiers)
            ok = c.isLetterOrNumber() || c == QLatin1Char('_');
        else
            ok = !rules.forbidden.contains(c) && c.isPrint();
        // A character the language driver cannot store cannot be in a name either.
        if (ok && c.unicode() >= 0x80 && !language.encode(QString(c)))
            ok = false;
        out += ok ? c : QLatin1Char('_');
    }
    if (!rules.sqlIdentifiers) {
        while (out.startsWith(QLatin1Char(' ')))
            out.remove(0, 1);
        out.replace(QLatin1String("->"), QLatin1String("_"));
    }
    // Tested after the leading spaces are gone, since a name of spaces alone is empty only then.
    if (out.isEmpty())
        out = kind == NameKind::Table ? QStringLiteral("T") : kind == NameKind::Index ? QStringLiteral("I") : QStringLiteral("F");
    if (rules.sqlIdentifiers && out.at(0).isDigit())
        out.prepend(QLatin1Char('X'));
    for (const QString &word : rules.reserved)
        if (out.compare(word, Qt::CaseInsensitive) == 0) {
            out += QLatin1Char('_');
            break;
        }
    for (const QString &prefix : rules.reservedPrefixes)
        if (out.startsWith(prefix, Qt::CaseInsensitive)) {
            out.prepend(QLatin1Char('X'));
            break;
        }
    // Cut last, so that letters added above count too: with SQL identifiers and a limit of 5,
    // "12345" becomes "X12345" and then "X1234".
    const int limit = limitOf(rules, kind);
    if (limit > 0)
        while (lengthOf(out, rules, language) > limit) {
            out.chop(1);
            if (!out.isEmpty() && out.back().isHighSurrogate())
                out.chop(1);
        }
    return out;
}

QStringList uniqueNames(const DriverDesc &driver, const QStringList &names, NameKind kind, const LanguageDriver &language)
{
    const NameRules &rules = driver.names;
    const int limit = limitOf(rules, kind);
    // taken holds every input name from the start, given only those already handed out. For "ab",
    // "AB", "ab1" the second cannot become "AB1", which the third will need, so it becomes "AB2".
    QSet<QString> taken;
    for (const QString &name : names)
        taken.insert(name.toUpper());
    QSet<QString> given;
    QStringList out;
    for (const QString &name : names) {
        if (!given.contains(name.toUpper())) {
            given.insert(name.toUpper());
            out << name;
            continue;
        }
        for (int n = 1;; ++n) {
            const QString number = QString::number(n);
            QString stem = name;
            // The stem gives way to the number: with a limit of 8, "CUSTOMER" becomes "CUSTOME1",
            // and with number 10 "CUSTOM10".
            while (!stem.isEmpty() && limit > 0 && lengthOf(stem + number, rules, language) > limit) {
                stem.chop(1);
                if (!stem.isEmpty() && stem.back().isHighSurrogate())
                    stem.chop(1);
            }
            const QString candidate = stem + number;
            if (!taken.contains(candidate.toUpper())) {
                taken.insert(candidate.toUpper());
                given.insert(candidate.toUpper());
                out << candidate;
                break;
            }
        }
    }
    return out;
}

} // namespace vess
