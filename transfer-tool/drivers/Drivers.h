#pragma once

#include "drivers/DriverTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vess {

class DesktopFormat;
class SqlEngine;

// A statement that names the database a connection reaches, and one that
// tells whether this user may run it (empty: anyone may).
struct IdentityQuery {
    QString allowed;
    QString select;
};

// How a driver's DDL and values differ from the plain SQL every engine
// takes, asked instead of its name; what only one engine does its own way
// its SqlEngine tells.
struct SqlForms {
    enum class Atomicity { None, AllOrNothing, CommitAlways };

    bool lowerCaseTypes = false;      // column types written in lower case
    bool sizeInByteTypes = false;     // byte types carry their size inside the name ("VARCHAR(n) FOR BIT DATA")
    bool columnChecks = true;         // validity checks become NOT NULL and CHECK clauses
    bool nullMarker = false;          // a nullable column other than boolean says NULL
    bool namedConstraints = false;    // keys are named constraints, one foreign key per statement
    QString laterForeignKey = QStringLiteral(", ADD FOREIGN KEY("); // opening of each foreign key after the first
    QString statementEnd;             // written after an ALTER TABLE
    bool partialIndexes = false;      // CREATE INDEX ... WHERE
    bool bracketQuotes = false;       // names quoted in [ ], else in " "
    bool quoteFlag = false;           // the driver's quote flag decides whether every name is quoted
    bool quoteFlagInDriverFlags = false; // the flag is bit 0 of the configuration's DRIVER FLAGS
    bool passThruShared = false;      // the alias's SQLPASSTHRU MODE is made SHARED AUTOCOMMIT while open
    // The ON DELETE / ON UPDATE actions a foreign key takes; empty where none is written.
    QStringList referentialActions;
    Atomicity ddl = Atomicity::None;
    // Statements that name the database a connection reaches, the surest
    // first; each where the user may run it.
    QList<IdentityQuery> identityQueries;
};

struct DriverDesc {
    QString name;             // "PARADOX", "DBASE", "SQLITE", "POSTGRES", "MSSQL", ...
    DriverCategory category = DriverCategory::SqlServer;
    QString qtDriver;         // the Qt SQL driver that reaches it; empty for desktop tables
    QString odbcDialect;      // the alias's DIALECT behind ODBC
    const DesktopFormat *desktop = nullptr; // desktop tables: the format of their files
    QStringList sharedTableTypes;           // desktop tables: other table types written in this format
    QList<FieldTypeDesc> fieldTypes;
    NameRules names;
    bool quotesNames = true;  // statements may quote names unless the driver flags say otherwise
    QList<TypeCell> typeMap;  // one cell per kind of field, in the order of Logical
    SqlForms sql;             // SQL drivers
    const SqlEngine *engine = nullptr;      // SQL drivers: how the catalogue is read and rows move; null: the standard one
    QString aliasDriver;      // the alias DRIVER that names this row directly ("SQLITE", "POSTGRES")

    const FieldTypeDesc *type(int code) const;
    // The cell of the type map for a kind of field; null when none.
    const char *cellFor(Logical logical) const;
    const FieldTypeDesc *typeNamed(const QString &name) const;
    QList<FieldTypeDesc> creatableTypes() const;
    const SqlEngine &sqlEngine() const;
};

// Every driver Vessmark knows, with its field types and name rules.
namespace drivers {

const QList<DriverDesc> &all();
// Letter case ignored; null when unknown.
const DriverDesc *find(const QString &name);
// The database type of a directory of desktop tables and of desktop aliases.
QString standard();
bool isStandard(const QString &databaseType);
// The row an alias DRIVER names directly ("SQLITE", "POSTGRES"); null for
// the drivers reached through ODBC and for directories.
const DriverDesc *directlyNamed(const QString &aliasDriver);
// The row of an open connection's SQL dialect; null when the dialect names
// no row (plain ODBC).
const DriverDesc *ofDialect(const QString &dialectName);
// The driver an alias stands for: DRIVER, and behind ODBC its DIALECT.
QString forAlias(const QString &aliasDriver, const QString &dialect);
DriverCategory categoryOf(const QString &driver);
// True when this machine has the Qt driver that reaches it.
bool available(const DriverDesc &driver);
// The format of a desktop table type, letter case ignored; null for others.
const DesktopFormat *desktopFormat(const QString &tableType);
// The desktop row that writes tables of this type: its own, or the one
// whose files it shares (FOXPRO: dBASE); null for none.
const DriverDesc *writerOf(const QString &tableType);
// The desktop rows, in their order.
QList<const DriverDesc *> desktopFormats();
// The desktop row whose extension a table file carries (letter case
// ignored), else the first desktop row.
const DriverDesc &forTableFile(const QString &path);

} // namespace drivers

} // namespace vess
