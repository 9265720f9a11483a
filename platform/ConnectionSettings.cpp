/*
 * Builds the ConnectionParams that Database::configure takes, layering three sources: built-in
 * defaults, then the alias, then config.ini when one is given. Each later layer replaces only what
 * it actually supplies, so an absent or unusable value falls through to the layer below. The
 * password stands apart and is read from the environment alone.
 */
#include "ConnectionSettings.h"

#include "Aliases.h"
#include "IniFile.h"

#include <functional>

namespace connection {
namespace {

// A limit in whole seconds; a value that is not one keeps what was there.
void readSeconds(const QString &text, int &target)
{
    // Empty text, "60s" and "-5" all leave the target alone, while "0" is accepted and switches
    // the limit off.
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    if (ok && seconds >= 0)
        target = seconds;
}

} // namespace

SessionLimits defaultLimits()
{
    SessionLimits limits;
    limits.connectSeconds = 10;
    limits.lockSeconds = 15;
    limits.statementSeconds = 60;
    limits.busySeconds = 10;
    return limits;
}

ConnectionParams resolve(const AliasRegistry &aliases, const QString &aliasName, const IniFile *configIni)
{
    const AliasDef alias = aliases.alias(aliasName);
    ConnectionParams p;
    // An unknown alias has an empty driver and so ends up as SQLITE.
    p.driver = alias.driver.isEmpty() ? QStringLiteral("SQLITE") : alias.driver;
    p.subDialect = alias.param(QStringLiteral("DIALECT"));
    p.databaseName = alias.param(QStringLiteral("DATABASE NAME"));
    if (p.databaseName.isEmpty())
        p.databaseName = alias.param(QStringLiteral("PATH"));
    p.serverName = alias.param(QStringLiteral("SERVER NAME"));
    p.userName = alias.param(QStringLiteral("USER NAME"));
    // Missing or malformed text gives 0, and configure then sets no port.
    p.port = alias.param(QStringLiteral("PORT")).toInt();
    p.limits = defaultLimits();
    // Run once per source over the same limits, so the order of the calls decides precedence: with
    // 60 by default, 30 in the alias and nothing in config.ini, the statement limit stays 30.
    const auto readLimits = [&p](const std::function<QString(const char *)> &value) {
        readSeconds(value(connectTimeoutKey), p.limits.connectSeconds);
        readSeconds(value(lockTimeoutKey), p.limits.lockSeconds);
        readSeconds(value(statementTimeoutKey), p.limits.statementSeconds);
        readSeconds(value(busyTimeoutKey), p.limits.busySeconds);
    };
    readLimits([&alias](const char *key) { return alias.param(QLatin1String(key)); });

    if (configIni) {
        const auto iniValue = [configIni](const char *key) {
            return configIni->value(QStringLiteral("ini"), QLatin1String(key));
        };
        const auto override = [&](const char *key, QString &target) {
            const QString value = iniValue(key);
            if (!value.isEmpty())
                target = value;
        };
        override("DATABASE NAME", p.databaseName);
        override("SERVER NAME", p.serverName);
        override("USER NAME", p.userName);
        readLimits(iniValue);
        // A file named by hand that is not there is a mistake to report,
        // not a new empty database.
        if (!iniValue("DATABASE NAME").isEmpty())
            p.fileMustExist = true;
    }
    p.password = qEnvironmentVariable(passwordVariable);
    return p;
}

} // namespace connection
