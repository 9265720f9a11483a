/*
 * Works out whether two aliases or open databases lead to the same store. A store on disk is known
 * by device and inode where it exists and by its cleaned path otherwise; a server is known by a
 * key made from its connection parameters. ofAlias() builds an identity from an alias definition,
 * while oneStore() asks two open SQL connections through ofConnection() and compares ofOpen()
 * results when either side is not SQL. An identity that cannot be found out stays empty and
 * matches nothing, not even another empty one.
 */
#include "StoreIdentity.h"

#include "Aliases.h"
#include "ConnectionSettings.h"
#include "Database.h"
#include "Drivers.h"
#include "EngineDatabase.h"
#include "Sql.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace vess {

namespace {

// libpq's defaults for what an alias leaves out.
QString orEnvironment(const QString &value, const char *variable, const QString &fallback = {})
{
    if (!value.trimmed().isEmpty())
        return value.trimmed();
    const QString env = qEnvironmentVariable(variable).trimmed();
    return env.isEmpty() ? fallback : env;
}

// The local server however it is reached: socket directory, loopback or its name.
QString hostKey(const QString &host)
{
    const QString h = host.toLower();
    if (h.isEmpty() || h.startsWith(QLatin1Char('/')) || h == QLatin1String("localhost") || h == QLatin1String("127.0.0.1")
        || h == QLatin1String("::1"))
        return QStringLiteral("localhost");
    return h;
}

} // namespace

StoreIdentity StoreIdentity::ofPath(Kind kind, const QString &path)
{
    StoreIdentity id;
    if (path.trimmed().isEmpty() || path == QLatin1String(":memory:"))
        return id;
    id.m_kind = kind;
    id.m_key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat st {};
    // stat() follows symbolic links, so a link and its target give the same device and inode. If
    // it fails, only the path is left to compare.
    if (::stat(QFile::encodeName(id.m_key).constData(), &st) == 0) {
        id.m_exists = true;
        id.m_device = quint64(st.st_dev);
        id.m_inode = quint64(st.st_ino);
    }
    return id;
}

StoreIdentity StoreIdentity::ofDirectory(const QString &path)
{
    return ofPath(Kind::Directory, path);
}

StoreIdentity StoreIdentity::ofAlias(const AliasDef &alias)
{
    if (alias.driver.isEmpty())
        return {};
    const QString driver = drivers::forAlias(alias.driver, alias.param(QStringLiteral("DIALECT")));
    if (drivers::isStandard(driver))
        return ofDirectory(alias.param(QStringLiteral("PATH")));
    // The parameters as the connection is opened with them.
    AliasRegistry single;
    single.put(alias);
    const ConnectionParams params = connection::resolve(single, alias.name);
    const DriverDesc *row = drivers::find(driver);
    if (row && row->sql.fileDatabase)
        return ofPath(Kind::File, params.databaseName);
    StoreIdentity id;
    id.m_kind = Kind::Server;
    if (row && row->sql.libpqDefaults) {
        // The user is not part of the key but stands in for a missing database name. With user u1
        // and no server, port, database or PG variables set, the key ends in |localhost|5432|u1.
        const QString user = orEnvironment(params.userName, "PGUSER", qEnvironmentVariable("USER"));
        const int port = params.port > 0 ? params.port : orEnvironment({}, "PGPORT", QStringLiteral("5432")).toInt();
        id.m_key = QStringLiteral("%1|%2|%3|%4")
                       .arg(row->name, hostKey(orEnvironment(params.serverName, "PGHOST")))
                       .arg(port)
                       .arg(orEnvironment(params.databaseName, "PGDATABASE", user));
    } else {
        // Behind ODBC the data source names the database.
        id.m_key = QStringLiteral("%1|%2|%3|%4")
                       .arg(driver, hostKey(params.serverName))
                       .arg(params.port)
                       .arg(params.databaseName.trimmed().toLower());
    }
    return id;
}

QString StoreIdentity::ofConnection(Database &db)
{
    const QString engine = db.dialect().name();
    // The engine name in front keeps equal answers from two engines apart; an empty answer stays
    // empty and counts as unknown.
    const auto answer = [&](const QString &select) {
        const QString id = sql::scalar(db, select).toString();
        return id.isEmpty() ? QString() : engine + QLatin1Char('|') + id;
    };
    try {
        const DriverDesc *row = drivers::ofDialect(engine);
        if (row && !row->sql.identityQuery.isEmpty())
            return answer(row->sql.identityQuery);
        if (row && row->sql.fileDatabase) {
            QSqlQuery q = sql::exec(db, QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'"));
            // An in-memory database reports no file, so it ends as an empty answer.
            const StoreIdentity file = q.next() ? ofPath(Kind::File, q.value(0).toString()) : StoreIdentity();
            return file.m_exists ? QStringLiteral("%1|%2|%3").arg(engine).arg(file.m_device).arg(file.m_inode) : QString();
        }
    } catch (const DbError &) {
        // A server that does not tell (a user without the right to ask) is
        // judged by its alias alone.
    }
    return {};
}

StoreIdentity StoreIdentity::ofOpen(EngineDatabase &db)
{
    Database *sql = db.sqlDatabase();
    if (!sql)
        return ofDirectory(db.directory());
    if (const DriverDesc *row = drivers::ofDialect(sql->dialect().name()); row && row->sql.fileDatabase)
        return ofPath(Kind::File, sql->params().databaseName);
    return {};
}

bool StoreIdentity::oneStore(EngineDatabase &source, EngineDatabase &target)
{
    Database *from = source.sqlDatabase();
    Database *to = target.sqlDatabase();
    if (from && to) {
        const QString id = ofConnection(*from);
        // Two unknown identities would compare equal, so an empty one is ruled out first.
        return !id.isEmpty() && id == ofConnection(*to);
    }
    // At least one side has no SQL database here. A server opposite it gives an empty identity and
    // a database file another kind, so only two directories can match.
    return ofOpen(source).sameAs(ofOpen(target));
}

bool StoreIdentity::sameAs(const StoreIdentity &other) const
{
    if (m_kind == Kind::None || m_kind != other.m_kind)
        return false;
    if (m_kind == Kind::Server)
        return m_key == other.m_key;
    if (m_exists && other.m_exists)
        return m_device == other.m_device && m_inode == other.m_inode;
    // A database file still to be made is a new store, whatever its spelling.
    if (m_kind == Kind::File && m_exists != other.m_exists)
        return false;
    // Left for directories that do not both exist and for files of which neither exists.
    // /data/Shop and /data/shop count as one store here.
    return m_key.compare(other.m_key, Qt::CaseInsensitive) == 0;
}

} // namespace vess
