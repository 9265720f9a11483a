/*
 * Rewrites a name so that a driver's rules accept it. Characters are replaced first, an empty
 * result gets a letter, digits, reserved words and reserved prefixes come next, and the length is
 * cut last because the earlier steps can lengthen the name.
 */
#include "NameValidation.h"

namespace vess {

namespace {

// Zero, also returned for a kind outside the switch, means no limit to the caller.
int limitOf(const NameRules &rules, NameKind kind)
{
    switch (kind) {
    case NameKind::Table: return rules.maxTable;
    case NameKind::Field: return rules.maxField;
    case NameKind::Index: return rules.maxIndex;
    }
    return 0;
}

qsizetype lengthOf(const QString &name, const NameRules &rules, const LanguageDriver &language)
{
    if (!rules.lengthInBytes)
        return name.size();
    const auto bytes = language.encode(name);
    // A name the language driver cannot encode is measured as UTF-8 instead.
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
    const int limit = limitOf(rules, kind);
    if (limit > 0)
        while (lengthOf(out, rules, language) > limit) {
            // Chopping one UTF-16 unit can leave the first half of a surrogate pair, which then
            // goes too. The length is measured again after each cut, since one character may take
            // several bytes.
            out.chop(1);
            if (!out.isEmpty() && out.back().isHighSurrogate())
                out.chop(1);
        }
    return out;
}

} // namespace vess
