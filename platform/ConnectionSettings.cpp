#include "ConnectionSettings.h"

#include "Aliases.h"
#include "IniFile.h"

namespace connection {

ConnectionParams resolve(const AliasRegistry &aliases, const QString &aliasName, const IniFile *configIni)
{
    const AliasDef alias = aliases.alias(aliasName);
    ConnectionParams p;
    p.driver = alias.driver.isEmpty() ? QStringLiteral("SQLITE") : alias.driver;
    p.subDialect = alias.param(QStringLiteral("DIALECT"));
    p.databaseName = alias.param(QStringLiteral("DATABASE NAME"));
    if (p.databaseName.isEmpty())
        p.databaseName = alias.param(QStringLiteral("PATH"));
    p.serverName = alias.param(QStringLiteral("SERVER NAME"));
    p.userName = alias.param(QStringLiteral("USER NAME"));
    p.port = alias.param(QStringLiteral("PORT")).toInt();

    if (configIni) {
        const auto override = [&](const char *key, QString &target) {
            const QString value = configIni->value(QStringLiteral("ini"), QLatin1String(key));
            if (!value.isEmpty())
                target = value;
        };
        override("DATABASE NAME", p.databaseName);
        override("SERVER NAME", p.serverName);
        override("USER NAME", p.userName);
    }
    p.password = qEnvironmentVariable(passwordVariable);
    return p;
}

} // namespace connection
