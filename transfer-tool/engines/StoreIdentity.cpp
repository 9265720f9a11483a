/*
 * Decides whether two aliases, directories or open databases lead to one store. An identity is a
 * kind and a key, with device and inode for a path that exists, and sameAs compares these without
 * asking a server. For open SQL databases match goes from strong evidence to weak: what both
 * connections say of themselves, then a lock taken on one and looked for from the other, then the
 * host names. Host names alone can rule a match out but not confirm it.
 */
#include "engines/StoreIdentity.h"

#include "Aliases.h"
#include "ConnectionSettings.h"
#include "Database.h"
#include "Sql.h"
#include "drivers/Drivers.h"
#include "engines/EngineDatabase.h"
#include "engines/HostMachines.h"
#include "engines/SqlEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <optional>

namespace vess {

namespace {

// libpq's defaults for what an alias leaves out.
QString orEnvironment(const QString &value, const char *variable, const QString &fallback = {})
{
    // Blanks count as left out, in the alias and in the environment alike; the order is value,
    // variable, fallback.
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

// PostgreSQL: whether a lock taken on one connection is seen from the other
// in the database that one reaches; nothing when the user may not take the
// lock or look at the server's locks.
std::optional<bool> lockSeenAcross(Database &from, Database &to)
{
    const auto may = [](Database &db, const QString &ask, const QString &what) {
        return sql::scalar(db, ask, {what}).toBool();
    };
    const QString function = QStringLiteral("SELECT has_function_privilege(?, 'EXECUTE')");
    try {
        // The first connection needs the right to lock and unlock, the second to look at the
        // locks. All are asked beforehand, because a refused statement would abort a transaction
        // already open on the connection.
        if (!may(from, function, QStringLiteral("pg_catalog.pg_try_advisory_lock(bigint)"))
            || !may(from, function, QStringLiteral("pg_catalog.pg_advisory_unlock(bigint)"))
            || !may(to, function, QStringLiteral("pg_catalog.pg_lock_status()"))
            || !may(to, QStringLiteral("SELECT has_table_privilege(?, 'SELECT')"), QStringLiteral("pg_catalog.pg_locks")))
            return std::nullopt;
        // A key of 62 random bits: no other program holds it.
        const qint64 key = qint64(QRandomGenerator::system()->generate64() >> 2);
        // The try form returns at once instead of waiting; without the lock there is nothing to
        // look for.
        if (!sql::scalar(from, QStringLiteral("SELECT pg_try_advisory_lock(?::bigint)"), {key}).toBool())
            return std::nullopt;
        std::optional<bool> seen;
        // A failed look is caught here so that the unlock below still runs: a session's advisory
        // lock would otherwise stay until the connection closes. If the unlock itself throws, the
        // outer handler drops the answer.
        try {
            const qint64 pid = sql::scalar(from, QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            // PostgreSQL shows a 64-bit advisory key in two halves, with objsubid 1: key
            // 0x100000002 appears as classid 1 and objid 2. Process and database are compared too,
            // so a lock seen from another database on the same server does not count.
            seen = sql::scalar(to, QStringLiteral(
                "SELECT count(*) FROM pg_catalog.pg_locks WHERE locktype = 'advisory' AND objsubid = 1 "
                "AND classid::bigint = ?::bigint AND objid::bigint = ?::bigint AND pid = ?::integer "
                "AND database = (SELECT oid FROM pg_catalog.pg_database WHERE datname = current_database())"),
                {key >> 32, key & 0xffffffff, pid}).toInt() > 0;
        } catch (const DbError &) {
        }
        sql::exec(from, QStringLiteral("SELECT pg_advisory_unlock(?::bigint)"), {key});
        return seen;
    } catch (const DbError &) {
        return std::nullopt;
    }
}

} // namespace

StoreIdentity StoreIdentity::ofPath(Kind kind, const QString &path)
{
    StoreIdentity id;
    // Such a path keeps the kind None, which sameAs matches with nothing, not even with another
    // None: two databases in memory are separate stores.
    if (path.trimmed().isEmpty() || path == QLatin1String(":memory:"))
        return id;
    id.m_kind = kind;
    id.m_key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat st {};
    // stat follows links, so a link and the file it points to get the same device and inode. When
    // it fails, the cleaned path is all there is to compare.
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
    if (row && row->sqlEngine().fileDatabase())
        return ofPath(Kind::File, params.databaseName);
    StoreIdentity id;
    id.m_kind = Kind::Server;
    // The database name keeps its letter case for libpq, since PostgreSQL tells names apart by it;
    // the other branch lowers it.
    if (row && row->sqlEngine().libpqDefaults()) {
        // Needed only as the last resort for the database, since libpq connects to one named after
        // the user when none is given. With nothing set but USER=app, the key ends in
        // localhost|5432|app.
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

QStringList StoreIdentity::ofConnection(EngineDatabase &open)
{
    Database &db = *open.sqlDatabase();
    const QString engine = db.dialect().name();
    const DriverDesc *row = open.engineRow();
    QStringList answers;
    if (row && row->sqlEngine().fileDatabase()) {
        try {
            // SQLite itself is asked which file is open as main. A database in memory reports an
            // empty name, which ends as an empty answer below.
            QSqlQuery q = sql::exec(db, QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'"));
            const StoreIdentity file = q.next() ? ofPath(Kind::File, q.value(0).toString()) : StoreIdentity();
            // Device 5 and inode 77 give the engine's name followed by |5|77.
            answers << (file.m_exists ? QStringLiteral("%1|%2|%3").arg(engine).arg(file.m_device).arg(file.m_inode) : QString());
        } catch (const DbError &) {
            answers << QString();
        }
        return answers;
    }
    for (const IdentityQuery &query : row ? row->sql.identityQueries : QList<IdentityQuery>()) {
        // Asked first, so no statement fails (a failure would end a transaction the connection is in).
        QString id;
        try {
            if (query.allowed.isEmpty() || sql::scalar(db, query.allowed).toBool())
                id = sql::scalar(db, query.select).toString();
        } catch (const DbError &) {
        }
        // An empty answer keeps its place, because match compares the two lists entry by entry;
        // leaving it out would set answers to different queries against each other.
        answers << (id.isEmpty() ? QString() : engine + QLatin1Char('|') + id);
    }
    return answers;
}

StoreIdentity StoreIdentity::ofOpen(EngineDatabase &db)
{
    Database *sql = db.sqlDatabase();
    if (!sql)
        return ofDirectory(db.directory());
    if (const DriverDesc *row = db.engineRow(); row && row->sqlEngine().fileDatabase())
        return ofPath(Kind::File, sql->params().databaseName);
    return {};
}

StoreIdentity::Match StoreIdentity::match(EngineDatabase &source, EngineDatabase &target)
{
    const auto of = [](bool same) { return same ? Match::Same : Match::Other; };
    Database *from = source.sqlDatabase();
    Database *to = target.sqlDatabase();
    // A side without an SQL database is a directory. Against an SQL database the kinds differ, so
    // the result is Other.
    if (!from || !to)
        return of(ofOpen(source).sameAs(ofOpen(target)));
    // The rows are compared by address. Two null rows pass here and end as Other further down.
    if (source.engineRow() != target.engineRow())
        return Match::Other;
    const QStringList a = ofConnection(source);
    const QStringList b = ofConnection(target);
    // The first place where both sides have an answer decides, even if later ones differ. With
    // {"", "x"} and {"s", "x"} the first place is passed over and the second gives Same.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (!a.at(i).isEmpty() && !b.at(i).isEmpty())
            return of(a.at(i) == b.at(i));
    const DriverDesc *row = source.engineRow();
    // A file database that gets here lacks an answer on at least one side, as with one in memory,
    // and counts as Other.
    if (!row || row->sqlEngine().fileDatabase())
        return Match::Other;
    // A lock that was looked for and not found settles the matter as Other; only a test that could
    // not be made goes on to the hosts.
    if (row->sqlEngine().seesOthersLocks())
        if (const std::optional<bool> seen = lockSeenAcross(*from, *to))
            return of(*seen);
    // Where the alias names no host (a data source behind ODBC), its name is all there is.
    const auto host = [&](const Database &db) {
        return row->sqlEngine().libpqDefaults() ? orEnvironment(db.params().serverName, "PGHOST") : db.params().serverName.trimmed();
    };
    // For libpq an empty host still means something, the local default, so it goes on to the
    // comparison of machines.
    if (!row->sqlEngine().libpqDefaults() && (host(*from).isEmpty() || host(*to).isEmpty()))
        return Match::Other;
    return hosts::mayBeOneMachine(host(*from), host(*to)) ? Match::Untold : Match::Other;
}

bool StoreIdentity::sameAs(const StoreIdentity &other) const
{
    // An identity that names no store equals nothing, itself included.
    if (m_kind == Kind::None || m_kind != other.m_kind)
        return false;
    if (m_kind == Kind::Server)
        return m_key == other.m_key;
    // An inode number is unique only within its device, so both have to agree. Existing paths are
    // settled here, whatever their spelling.
    if (m_exists && other.m_exists)
        return m_device == other.m_device && m_inode == other.m_inode;
    // A database file still to be made is a new store, whatever its spelling.
    if (m_kind == Kind::File && m_exists != other.m_exists)
        return false;
    // Reached by two files that are both absent, or by directories of which at least one is
    // absent.
    return m_key.compare(other.m_key, Qt::CaseInsensitive) == 0;
}

} // namespace vess
