/*
 * Decides how table and field names appear in SQL statements: bare where the driver reads them
 * unchanged, otherwise between its quote characters. targetName goes through quotesAlways,
 * written, isPlain and quoted, while sourceTable quotes every part.
 */
#include "engines/SqlIdentifiers.h"

#include "core/EngineError.h"
#include "core/TransferEngine.h"
#include "drivers/Drivers.h"
#include "engines/SqlEngine.h"

#include <QRegularExpression>

namespace vess::sqlident {

bool isPlain(const DriverDesc *driver, const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    if (!identifier.match(name).hasMatch())
        return false;
    // Without a driver row no reserved words are known, so the pattern alone decides.
    return !driver || !driver->names.reserved.contains(name, Qt::CaseInsensitive);
}

QString quoted(const DriverDesc *driver, const QString &name)
{
    if (name.isEmpty())
        throw EngineError(QStringLiteral("A table or field name is empty"));
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            throw EngineError(QStringLiteral("The name \"%1\" holds a control character").arg(QString(name).replace(c, QLatin1Char('?'))));
    // Doubling keeps the name from ending early: a]b becomes [a]]b], and with double quotes a"b
    // becomes "a""b".
    if (driver && driver->sql.bracketQuotes)
        return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString written(const DriverDesc *driver, const QString &name, bool quote)
{
    if (quote || !isPlain(driver, name))
        return quoted(driver, name);
    return name;
}

bool sameTable(const DriverDesc *driver, const QString &writtenName, const QString &existing, bool quote)
{
    // With quote off, Orders matches orders; a name that needs quotes, such as one with a space,
    // must match letter for letter.
    const bool exact = quote || !isPlain(driver, writtenName);
    return writtenName.compare(existing, exact ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

bool namesCarryOwner(const DriverDesc *driver)
{
    return !driver || driver->sqlEngine().namesCarryOwner();
}

QString sourceTable(const DriverDesc *driver, const QString &name)
{
    QStringList parts;
    // With owners allowed, a.b becomes "a"."b"; without them it is one name, "a.b". An empty part,
    // as in a..b, makes quoted throw.
    for (const QString &part : namesCarryOwner(driver) ? name.split(QLatin1Char('.')) : QStringList{name})
        parts << quoted(driver, part);
    return (driver && driver->sqlEngine().inheritance() ? QStringLiteral("ONLY ") : QString()) + parts.join(QLatin1Char('.'));
}

bool quotesAlways(const EngineState &state)
{
    return state.QuoteNames && state.TargetRow && state.TargetRow->sql.quoteFlag;
}

QString targetName(const EngineState &state, const QString &name)
{
    return written(state.TargetRow, name, quotesAlways(state));
}

} // namespace vess::sqlident
