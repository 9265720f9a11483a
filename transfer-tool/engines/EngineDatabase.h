#pragma once

#include "core/TableSchema.h"

#include <QString>
#include <QStringList>

#include <memory>

class Database;

namespace vess {

struct DriverDesc;

// Table passwords the user typed, for the program's life. Held in memory
// only: never written, never shown.
class TablePasswords
{
public:
    void add(const QString &password);
    const QStringList &all() const { return m_passwords; }

private:
    QStringList m_passwords;
};

// An open database of the engine: an alias of an SQL server or a directory
// of desktop tables. Tables are read, never changed, through this.
class EngineDatabase
{
public:
    virtual ~EngineDatabase() = default;
    // "STANDARD" for desktop tables, else the SQL driver's name.
    virtual QString databaseType() const = 0;
    // The database's own default driver (the alias's DEFAULT DRIVER), or empty.
    virtual QString defaultDriverProperty() const = 0;
    // The language driver the database names, or empty.
    virtual QString langDriverName() const = 0;
    // Names of the tables, desktop tables with their extensions.
    virtual QStringList tableNames() = 0;
    // Names of the views (materialized ones too), which are not copied.
    virtual QStringList viewNames() { return {}; }
    // Reads one table's descriptors. A password-protected table whose password
    // is not among the passwords throws EngineError::PasswordRequired.
    virtual TableSchema readTable(const QString &name, const TablePasswords &passwords) = 0;
    // Many tables read one after another: from here until
    // endReadingTables() an SQL engine that can reads the whole catalogue
    // once, at the first table, instead of a table at a time.
    virtual void beginReadingTables() {}
    virtual void endReadingTables() {}
    // True when the database stores texts in Unicode, so that every
    // character fits whatever the language driver says.
    virtual bool storesAnyCharacter() { return false; }
    // Desktop tables: the directory; empty for SQL databases.
    virtual QString directory() const { return {}; }
    // SQL databases: the connection; null for desktop tables.
    virtual Database *sqlDatabase() { return nullptr; }
    // The driver row of the SQL engine the connection speaks; null for
    // desktop tables and where the dialect names no row (plain ODBC).
    virtual const DriverDesc *engineRow() const { return nullptr; }
    // The same database on a connection of its own, opened in the calling
    // thread (a connection serves only the thread that opened it). While this
    // connection reads at one moment, the new one joins it, or the reopening
    // fails (EngineError) when it cannot.
    virtual std::unique_ptr<EngineDatabase> reopen() const = 0;

    // Reading at one moment: from here until endReadMoment() this connection,
    // and every one reopened from it before readersJoined(), read the
    // database as it stood at one moment, whatever others write meanwhile.
    // othersJoin: connections will be reopened to join (else this one reads
    // alone). Others' writes may wait until readersJoined(). A database that
    // cannot do it (desktop tables) reads as before.
    virtual void beginReadMoment(bool /*othersJoin*/) {}
    virtual void readersJoined() {}
    virtual void endReadMoment() {}

    // The pass-through mode this connection runs in; set on the connection only.
    QString passThruMode() const { return m_passThruMode; }
    void setPassThruMode(const QString &mode) { m_passThruMode = mode; }

private:
    QString m_passThruMode;
};

// A directory of Paradox (.db) and dBASE (.dbf) tables.
std::unique_ptr<EngineDatabase> openDesktopDirectory(const QString &path, const QString &defaultDriver = {});

// A connection name no other connection of this process has.
QString nextConnectionName();

// An opened SQL connection; the database takes it over. properties: the
// alias's DEFAULT DRIVER and LANGDRIVER.
std::unique_ptr<EngineDatabase> openSqlDatabase(std::unique_ptr<Database> db, const QString &driverName,
                                                const QString &defaultDriver, const QString &langDriver);

} // namespace vess
