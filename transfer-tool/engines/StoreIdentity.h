#pragma once

#include <QString>

struct AliasDef;
class Database;

namespace vess {

class EngineDatabase;

// Where an alias or a directory keeps its tables. Two aliases may spell one
// store differently (a relative and an absolute path, a link, "localhost"
// and an empty server name); the stores, not the spellings, are compared.
class StoreIdentity
{
public:
    // An SQLite file, a directory of desktop tables (STANDARD) or a
    // database on a server; nothing for an alias that names no store.
    static StoreIdentity ofAlias(const AliasDef &alias);
    static StoreIdentity ofDirectory(const QString &path);
    // An open database's file or directory; nothing for a server.
    static StoreIdentity ofOpen(EngineDatabase &db);

    // True when both name the same store: files and directories by device
    // and inode where both exist, else by their cleaned absolute paths with
    // letter case ignored (a file that is not there yet is never one that
    // is); servers by host, port and database.
    bool sameAs(const StoreIdentity &other) const;

    // Who an open connection says its database is, however the alias spells
    // the way there, one answer per identity statement of the engine, the
    // surest first, each empty where this user may not ask: PostgreSQL's
    // system identifier, else its postmaster's start and port, with the
    // database's oid; SQL Server's database GUID; a SQLite file's device and
    // inode. An SQL database only.
    static QStringList ofConnection(EngineDatabase &open);
    enum class Match { Other, Same, Untold };
    // Whether the two open databases are one: SQL databases by the surest
    // answer both connections give, else (PostgreSQL) by a lock taken on one
    // seen from the other; Untold where nothing tells and the servers' hosts
    // may be one machine. Directories by device and inode.
    static Match match(EngineDatabase &source, EngineDatabase &target);

private:
    enum class Kind { None, File, Directory, Server };
    static StoreIdentity ofPath(Kind kind, const QString &path);

    Kind m_kind = Kind::None;
    QString m_key;          // the cleaned absolute path, or driver, host, port and database
    bool m_exists = false;  // a file or directory that is there: its device and inode are known
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

} // namespace vess
