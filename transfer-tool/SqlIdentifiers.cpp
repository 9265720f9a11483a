/*
 * Turns table and field names into SQL text according to the driver's description. Target names
 * are quoted only when the settings or the spelling call for it, while source names are quoted
 * every time. A driver that is not found gets double quotes and has no reserved words.
 */
#include "SqlIdentifiers.h"

#include "Drivers.h"
#include "EngineError.h"
#include "SqlEngine.h"
#include "TransferEngine.h"

#include <QRegularExpression>

namespace vess::sqlident {

namespace {

bool bracketQuotes(const QString &driverName)
{
    const DriverDesc *driver = drivers::find(driverName);
    return driver && driver->sql.bracketQuotes;
}

} // namespace

bool isPlain(const QString &driverName, const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    if (!identifier.match(name).hasMatch())
        return false;
    const DriverDesc *driver = drivers::find(driverName);
    // Case is ignored, so if "order" is reserved, Order is not plain either and written() quotes
    // it.
    return !driver || !driver->names.reserved.contains(name, Qt::CaseInsensitive);
}

QString quoted(const QString &driverName, const QString &name)
{
    if (name.isEmpty())
        throw EngineError(QStringLiteral("A table or field name is empty"));
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            throw EngineError(QStringLiteral("The name \"%1\" holds a control character").arg(QString(name).replace(c, QLatin1Char('?'))));
    // Doubling the closing bracket keeps it part of the name: a]b becomes [a]]b].
    if (bracketQuotes(driverName))
        return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString written(const QString &driverName, const QString &name, bool quote)
{
    if (quote || !isPlain(driverName, name))
        return quoted(driverName, name);
    return name;
}

bool sameTable(const QString &driverName, const QString &writtenName, const QString &existing, bool quote)
{
    // Must match the condition in written(): a name that gets quoted keeps its case, so Orders and
    // orders then differ.
    const bool exact = quote || !isPlain(driverName, writtenName);
    return writtenName.compare(existing, exact ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

bool namesCarryOwner(const QString &driverName)
{
    const DriverDesc *driver = drivers::find(driverName);
    return !driver || driver->sqlEngine().namesCarryOwner();
}

QString sourceTable(const QString &driverName, const QString &name)
{
    QStringList parts;
    // With owners, dbo.Items becomes two quoted parts; otherwise the dot stays inside one. An
    // empty part, as in a..b, makes quoted() throw.
    for (const QString &part : namesCarryOwner(driverName) ? name.split(QLatin1Char('.')) : QStringList{name})
        parts << quoted(driverName, part);
    const DriverDesc *driver = drivers::find(driverName);
    // ONLY keeps the rows of child tables out of a read from their parent.
    return (driver && driver->sql.inheritance ? QStringLiteral("ONLY ") : QString()) + parts.join(QLatin1Char('.'));
}

bool quotesAlways(const EngineState &state)
{
    const DriverDesc *driver = drivers::find(state.TargetDriver);
    // Even when this is false, written() still quotes names that are not plain.
    return state.QuoteNames && driver && driver->sql.quoteFlag;
}

QString targetName(const EngineState &state, const QString &name)
{
    return written(state.TargetDriver, name, quotesAlways(state));
}

} // namespace vess::sqlident
