#include "Tdm.h"

#include "Aliases.h"
#include "ConnectionSettings.h"
#include "IniFile.h"
#include "SchemaCatalogue.h"
#include "Sql.h"

#include <QCoreApplication>

Tdm *dm = nullptr;

StartupPaths StartupPaths::standard()
{
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini"), AliasRegistry::defaultPath()};
}

Tdm::Tdm(const StartupPaths &paths, const SchemaCatalogue &schema, QObject *parent)
    : QObject(parent)
    , Database1(QStringLiteral("Pelodrin"))
    , m_paths(paths)
    , m_schema(schema)
{
}

void Tdm::DataModuleCreate()
{
    const IniFile config = IniFile::load(m_paths.configIni);
    const AliasRegistry aliases = AliasRegistry::load(m_paths.aliasesFile);
    Database1.configure(connection::resolve(aliases, AliasRegistry::mainAlias, &config));
    // Another program's database is refused before anything of it changes.
    Database1.setOnOpened([this](Database &db) { refuseForeignDatabase(db, m_schema); });
    // A database that comes up later (server started after us) still gets
    // its tables on the first successful connect.
    Database1.setOnConnected([this](Database &db) { ensureSchema(db, m_schema); });
    if (!Database1.connect())
        throw DbError(Database1.lastError(), Database1.lastErrorCause());
}

void Tdm::disconnectAll()
{
    Database1.disconnect();
}
