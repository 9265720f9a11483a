/*
 * Holds the table of database drivers and the lookups over it. build() fills one row per driver
 * with its field types, name rules, type map and SQL differences, and all() builds that list once
 * and keeps it for the life of the program. The lookups walk the list from the front and return
 * the first match, mostly as a pointer into it, so the order of the rows is part of the result.
 * Desktop rows carry a file format, while the SQL rows carry a Qt driver name and, for some, an
 * ODBC dialect or an engine of their own.
 */
#include "drivers/Drivers.h"

#include "desktop/DesktopFormat.h"
#include "engines/SqlEngine.h"

#include <QSqlDatabase>

namespace vess {

// The enum value is the index into the array, so the names must stay in the order of Logical and a
// new kind needs its name at the same place. There is no range check.
QString logicalName(Logical logical)
{
    static const char *const names[] = {"Unknown", "String", "Memo", "FmtMemo", "Int16", "Int32", "Int64",
                                        "AutoInc", "Float", "Money", "Bcd", "Bool", "Date", "Time", "Timestamp",
                                        "Blob", "Bytes", "VarBytes", "Ole", "Graphic", "LockInfo",
                                        "TimeTz", "TimestampTz"};
    return QString::fromLatin1(names[int(logical)]);
}

// The pointer leads into this row's own list and is good only as long as the row is. Null when no
// type has the code; codes have gaps on some rows, such as 5 on MSACCESS.
const FieldTypeDesc *DriverDesc::type(int code) const
{
    for (const FieldTypeDesc &t : fieldTypes)
        if (t.code == code)
            return &t;
    return nullptr;
}

// A row need not have a cell for every kind: MSSQL has none for TimeTz, so callers must be ready
// for null.
const char *DriverDesc::cellFor(Logical logical) const
{
    for (const TypeCell &c : typeMap)
        if (c.logical == logical)
            return c.cell;
    return nullptr;
}

// Compares the display name and not the DDL: on POSTGRES "serial" finds the type, "BIGSERIAL" does
// not.
const FieldTypeDesc *DriverDesc::typeNamed(const QString &typeName) const
{
    for (const FieldTypeDesc &t : fieldTypes)
        if (t.name.compare(typeName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QList<FieldTypeDesc> DriverDesc::creatableTypes() const
{
    QList<FieldTypeDesc> list;
    for (const FieldTypeDesc &t : fieldTypes)
        if (t.creatable)
            list << t;
    return list;
}

// Of the rows built here only SQLITE and POSTGRES set an engine; the others get the standard one
// through this fallback.
const SqlEngine &DriverDesc::sqlEngine() const
{
    return engine ? *engine : standardSqlEngine();
}

namespace drivers {

// Without a ddl the display name is the column type, so BIGINT is declared as BIGINT, while
// POSTGRES's MONEY is given "NUMERIC(19,4)" and declared as that.
FieldTypeDesc fieldType(int code, const char *name, Logical logical, int maxSize, int maxDecimals, const char *ddl,
                        bool creatable)
{
    return {code, QString::fromLatin1(name), logical, creatable, maxSize, maxDecimals,
            QString::fromLatin1(ddl ? ddl : name)};
}

namespace {

using L = Logical;

FieldTypeDesc t(int code, const char *name, L logical, int maxSize = 0, int maxDecimals = 0, const char *ddl = nullptr,
                bool creatable = true)
{
    return fieldType(code, name, logical, maxSize, maxDecimals, ddl, creatable);
}

// A type map with one kind of field going elsewhere.
QList<TypeCell> replaced(QList<TypeCell> map, Logical logical, const char *cell)
{
    // The map came in by value, so the caller's list keeps its cells. A kind the map lacks is not
    // added.
    for (TypeCell &c : map)
        if (c.logical == logical)
            c.cell = cell;
    return map;
}

// The row keeps the address of the format, which must therefore outlive it; the types, rules and
// map are held in the row itself. qtDriver stays empty, which available() takes as needing no Qt
// driver.
DriverDesc desktopRow(const QString &name, const DesktopFormat &format)
{
    DriverDesc row;
    row.name = name;
    row.category = DriverCategory::Desktop;
    row.desktop = &format;
    row.fieldTypes = format.fieldTypes();
    row.names = format.nameRules();
    row.typeMap = format.typeMap();
    return row;
}

// Words the SQL servers refuse as unquoted names; enough for the names tables carry.
QStringList sqlReserved()
{
    // The pieces join into one string that is split at single spaces, so every piece but the last
    // must end in a space. Without it "CROSS" and "CURRENT" would become one word and neither
    // would be reserved.
    return QStringLiteral("ADD ALL ALTER AND ANY AS ASC BETWEEN BY CASE CHECK COLUMN CONSTRAINT CREATE CROSS "
                          "CURRENT DATE DEFAULT DELETE DESC DISTINCT DROP ELSE END EXISTS FOR FOREIGN FROM FULL "
                          "GRANT GROUP HAVING IN INDEX INNER INSERT INTERSECT INTO IS JOIN KEY LEFT LIKE LIMIT "
                          "NOT NULL OFFSET ON OR ORDER OUTER PRIMARY REFERENCES RIGHT SELECT SET TABLE THEN TIME "
                          "TIMESTAMP TO UNION UNIQUE UPDATE USER USING VALUES VIEW WHEN WHERE WITH")
        .split(QLatin1Char(' '));
}

// One limit serves tables, fields and indexes, and 0 means none. With bytes set, a name of 40
// two-byte letters counts as 80 and is too long for a limit of 63.
NameRules sqlNames(int maxLength, bool bytes)
{
    NameRules r;
    r.maxTable = r.maxField = r.maxIndex = maxLength;
    r.lengthInBytes = bytes;
    r.sqlIdentifiers = true;
    r.reserved = sqlReserved();
    return r;
}

// The order of the rows matters to the lookups that take the first match, and SYBASE has to come
// after MSSQL because it starts as a copy of it.
QList<DriverDesc> build()
{
    QList<DriverDesc> list;
    // What SQLite and PostgreSQL do to a dependent row when its master row goes or changes key.
    const QStringList referentialActions = {QStringLiteral("NO ACTION"), QStringLiteral("RESTRICT"), QStringLiteral("CASCADE"),
                                            QStringLiteral("SET NULL"), QStringLiteral("SET DEFAULT")};

    // The first desktop row is also what forTableFile() falls back to when no extension matches.
    list << desktopRow(QStringLiteral("PARADOX"), paradoxFormat());
    DriverDesc dbase = desktopRow(QStringLiteral("DBASE"), dbaseFormat());
    // FOXPRO has no row of its own: find() does not know it, and writerOf() reaches this row
    // through the shared type.
    dbase.sharedTableTypes = {QStringLiteral("FOXPRO")};
    list << dbase;

    DriverDesc sqlite;
    sqlite.name = QStringLiteral("SQLITE");
    sqlite.qtDriver = QStringLiteral("QSQLITE");
    // The arguments are code, display name, kind, largest size, most decimals and DDL. INTEGER and
    // BIGINT share one kind, so a type is told apart by its code or name and not by its kind
    // alone.
    sqlite.fieldTypes = {
        // SQLite's integer is 64 bits wide, whatever the column is called.
        t(1, "TEXT", L::String, 0, 0, "TEXT"),      t(2, "INTEGER", L::Int64),
        t(3, "REAL", L::Float),                     t(4, "NUMERIC", L::Bcd, 15, 15, "NUMERIC(%1,%2)"),
        // Declared by their own names, as the programs that use the file
        // write them, so a reader knows a date from a text again; SQLite
        // stores them as text and numbers all the same.
        t(5, "BLOB", L::Blob),                      t(6, "DATE", L::Date),
        t(7, "TIME", L::Time),                      t(8, "TIMESTAMP", L::Timestamp),
        t(9, "BOOLEAN", L::Bool),                   t(10, "BIGINT", L::Int64),
        t(11, "AUTOINCREMENT", L::AutoInc, 0, 0, "INTEGER"),
        // Decimals of more digits than a double holds: SQLite's numeric
        // affinity would store them as REAL, text affinity keeps every digit.
        t(12, "NUMERIC_TEXT", L::Bcd, 1000, 1000, "NUMERIC_TEXT(%1,%2)"),
        // Texts with their offset from UTC, so that a server reads them back
        // as the instants they are.
        t(13, "TIMETZ", L::TimeTz),                 t(14, "TIMESTAMPTZ", L::TimestampTz),
    };
    sqlite.names = sqlNames(0, false);
    // SQLite refuses to create objects whose names begin with this prefix.
    sqlite.names.reservedPrefixes = {QStringLiteral("sqlite_")};
    // Cells use the display names of the types above, not their DDL: AUTOINCREMENT here stands for
    // a column declared INTEGER.
    sqlite.typeMap = {
        {L::String, "TEXT"}, {L::Memo, "TEXT"}, {L::FmtMemo, "BLOB"}, {L::Int16, "INTEGER"}, {L::Int32, "INTEGER"},
        {L::Int64, "INTEGER"}, {L::AutoInc, "AUTOINCREMENT"}, {L::Float, "REAL"}, {L::Money, "REAL"},
        {L::Bcd, "NUMERIC:*:*"}, {L::Bool, "BOOLEAN"}, {L::Date, "DATE"}, {L::Time, "TIME"},
        {L::Timestamp, "TIMESTAMP"}, {L::Blob, "BLOB"}, {L::Bytes, "BLOB"}, {L::VarBytes, "BLOB"}, {L::Ole, "BLOB"},
        {L::Graphic, "BLOB"}, {L::LockInfo, "BLOB"}, {L::TimeTz, "TIMETZ"}, {L::TimestampTz, "TIMESTAMPTZ"},
    };
    // Must be in upper case, since forAlias() raises the alias's driver to upper case and
    // directlyNamed() then compares exactly.
    sqlite.aliasDriver = QStringLiteral("SQLITE");
    sqlite.sql.referentialActions = referentialActions;
    sqlite.sql.partialIndexes = true;
    sqlite.sql.ddl = SqlForms::Atomicity::AllOrNothing;
    sqlite.engine = &sqliteEngine();
    list << sqlite;

    DriverDesc pg;
    pg.name = QStringLiteral("POSTGRES");
    pg.qtDriver = QStringLiteral("QPSQL");
    // SERIAL is declared as BIGSERIAL, so generated keys are 64 bits wide. MONEY becomes a NUMERIC
    // with four fixed decimals, where the server's own money type takes its decimals from a locale
    // setting.
    pg.fieldTypes = {
        t(1, "VARCHAR", L::String, 10485760, 0, "VARCHAR(%1)"), t(2, "TEXT", L::Memo),
        t(3, "SMALLINT", L::Int16),                 t(4, "INTEGER", L::Int32),
        t(5, "BIGINT", L::Int64),                   t(6, "DOUBLE PRECISION", L::Float),
        t(7, "NUMERIC", L::Bcd, 1000, 1000, "NUMERIC(%1,%2)"), t(8, "BOOLEAN", L::Bool),
        t(9, "DATE", L::Date),                      t(10, "TIME", L::Time),
        t(11, "TIMESTAMP", L::Timestamp),           t(12, "BYTEA", L::Blob),
        t(13, "SERIAL", L::AutoInc, 0, 0, "BIGSERIAL"),                t(14, "MONEY", L::Money, 0, 0, "NUMERIC(19,4)"),
        t(15, "TIMETZ", L::TimeTz, 0, 0, "TIME WITH TIME ZONE"),     t(16, "TIMESTAMPTZ", L::TimestampTz, 0, 0, "TIMESTAMP WITH TIME ZONE"),
    };
    // PostgreSQL cuts longer identifiers to 63 bytes by itself, so two long names that differ only
    // at the end would collide.
    pg.names = sqlNames(63, true);
    pg.typeMap = {
        {L::String, "VARCHAR:*:0"}, {L::Memo, "TEXT"}, {L::FmtMemo, "BYTEA"}, {L::Int16, "SMALLINT"},
        {L::Int32, "INTEGER"}, {L::Int64, "BIGINT"}, {L::AutoInc, "SERIAL"}, {L::Float, "DOUBLE PRECISION"},
        {L::Money, "NUMERIC:19:4"}, {L::Bcd, "NUMERIC:*:*"}, {L::Bool, "BOOLEAN"}, {L::Date, "DATE"},
        {L::Time, "TIME"}, {L::Timestamp, "TIMESTAMP"}, {L::Blob, "BYTEA"}, {L::Bytes, "BYTEA"},
        {L::VarBytes, "BYTEA"}, {L::Ole, "BYTEA"}, {L::Graphic, "BYTEA"}, {L::LockInfo, "BYTEA"},
        {L::TimeTz, "TIMETZ"}, {L::TimestampTz, "TIMESTAMPTZ"},
    };
    pg.aliasDriver = QStringLiteral("POSTGRES");
    pg.sql.partialIndexes = true;
    pg.sql.ddl = SqlForms::Atomicity::AllOrNothing;
    pg.engine = &postgresEngine();
    pg.sql.referentialActions = referentialActions;
    // The cluster's own identifier where the user may read it (hardened
    // servers revoke it from PUBLIC), else the moment its postmaster started
    // with the port it serves: either with the database's oid.
    pg.sql.identityQueries = {
        {QStringLiteral("SELECT has_function_privilege('pg_catalog.pg_control_system()', 'EXECUTE')"),
         QStringLiteral("SELECT 'cluster|' || s.system_identifier::text || '|' || d.oid::text FROM pg_control_system() s, "
                        "pg_database d WHERE d.datname = current_database()")},
        {QStringLiteral("SELECT has_function_privilege('pg_catalog.pg_postmaster_start_time()', 'EXECUTE')"),
         QStringLiteral("SELECT 'started|' || extract(epoch FROM pg_postmaster_start_time())::text || '|' "
                        "|| current_setting('port') || '|' || d.oid::text FROM pg_database d WHERE d.datname = current_database()")},
    };
    list << pg;

    // MSSQL and SYBASE share these types and their codes; the flag decides only whether BIGINT is
    // among them.
    const auto sqlServerTypes = [](bool bigint) {
        QList<FieldTypeDesc> types = {
            t(1, "VARCHAR", L::String, 8000, 0, "VARCHAR(%1)"), t(2, "TEXT", L::Memo),
            t(3, "SMALLINT", L::Int16),                t(4, "INT", L::Int32),
            t(6, "FLOAT", L::Float),                   t(7, "NUMERIC", L::Bcd, 38, 38, "NUMERIC(%1,%2)"),
            t(8, "MONEY", L::Money),                   t(9, "BIT", L::Bool),
            t(10, "DATETIME", L::Timestamp),           t(11, "IMAGE", L::Blob),
            t(12, "VARBINARY", L::VarBytes, 8000, 0, "VARBINARY(%1)"),
            t(13, "BINARY", L::Bytes, 8000, 0, "BINARY(%1)"),
        };
        // Added last although its code is 5. Lookups go by code or name, so the place changes only
        // the order in which types are listed.
        if (bigint)
            types << t(5, "BIGINT", L::Int64);
        return types;
    };
    DriverDesc mssql;
    mssql.name = QStringLiteral("MSSQL");
    // MSSQL, SYBASE and MSACCESS all go through QODBC, so only odbcDialect tells them apart.
    mssql.qtDriver = QStringLiteral("QODBC");
    mssql.odbcDialect = QStringLiteral("SQLSERVER");
    mssql.fieldTypes = sqlServerTypes(true);
    mssql.names = sqlNames(128, false);
    // The type list has no date-only or time-only type, so Date and Time both go to DATETIME. The
    // text after "|" says what is lost: an AutoInc column keeps its numbers but becomes a plain
    // INT.
    mssql.typeMap = {
        {L::String, "VARCHAR:*:0"}, {L::Memo, "TEXT"}, {L::FmtMemo, "IMAGE"}, {L::Int16, "SMALLINT"},
        {L::Int32, "INT"}, {L::Int64, "BIGINT"}, {L::AutoInc, "INT|values kept, no longer generated"},
        {L::Float, "FLOAT"}, {L::Money, "MONEY"}, {L::Bcd, "NUMERIC:*:*"}, {L::Bool, "BIT"}, {L::Date, "DATETIME"},
        {L::Time, "DATETIME"}, {L::Timestamp, "DATETIME"}, {L::Blob, "IMAGE"}, {L::Bytes, "BINARY:*:0"},
        {L::VarBytes, "VARBINARY:*:0"}, {L::Ole, "IMAGE"}, {L::Graphic, "IMAGE"}, {L::LockInfo, "VARBINARY:*:0"},
    };
    mssql.sql.nullMarker = true;
    mssql.sql.bracketQuotes = true;
    // In Transact-SQL one ADD covers the whole list, so later keys follow a comma without
    // repeating ADD.
    mssql.sql.laterForeignKey = QStringLiteral(", FOREIGN KEY(");
    // The empty first string means that no permission query has to be run before this one.
    mssql.sql.identityQueries = {{QString(), QStringLiteral("SELECT CONVERT(varchar(36), service_broker_guid) FROM sys.databases "
                                                            "WHERE database_id = DB_ID()")}};
    list << mssql;

    // Copies everything set on MSSQL so far, including the Qt driver, the NULL marker, bracket
    // quotes and the foreign key form. A change to MSSQL above reaches SYBASE too unless it is
    // overridden below.
    DriverDesc sybase = mssql;
    sybase.name = QStringLiteral("SYBASE");
    sybase.odbcDialect = QStringLiteral("SYBASE");
    sybase.fieldTypes = sqlServerTypes(false);
    sybase.names = sqlNames(30, true);
    // This row has no BIGINT, so the copied cell would name a type it lacks. Nineteen digits hold
    // the largest 64-bit integer, 9223372036854775807.
    sybase.typeMap = replaced(mssql.typeMap, L::Int64, "NUMERIC:19:0");
    sybase.sql.lowerCaseTypes = true;
    // The copied query reads sys.databases, a SQL Server catalogue view, so it must not stay on
    // this row.
    sybase.sql.identityQueries.clear();
    list << sybase;

    DriverDesc oracle;
    oracle.name = QStringLiteral("ORACLE");
    oracle.qtDriver = QStringLiteral("QOCI");
    oracle.odbcDialect = QStringLiteral("ORACLE");
    // Oracle's DATE also carries a time of day, which is why its kind is Timestamp. There is no
    // separate integer type; whole numbers are NUMBER with no decimals.
    oracle.fieldTypes = {
        t(1, "VARCHAR2", L::String, 4000, 0, "VARCHAR2(%1)"), t(2, "CLOB", L::Memo),
        t(3, "NUMBER", L::Bcd, 38, 38, "NUMBER(%1,%2)"),    t(4, "FLOAT", L::Float),
        t(5, "DATE", L::Timestamp),                         t(6, "BLOB", L::Blob),
        t(7, "RAW", L::VarBytes, 2000, 0, "RAW(%1)"),
    };
    oracle.names = sqlNames(30, true);
    // The NUMBER sizes cover each integer's range: 32767 needs 5 digits and gets 6, 2147483647
    // needs 10 and gets 11, and a 64-bit value needs 19 and gets 19. A Bool is one digit.
    oracle.typeMap = {
        {L::String, "VARCHAR2:*:0"}, {L::Memo, "CLOB"}, {L::FmtMemo, "BLOB"}, {L::Int16, "NUMBER:6:0"},
        {L::Int32, "NUMBER:11:0"}, {L::Int64, "NUMBER:19:0"},
        {L::AutoInc, "NUMBER:11:0|values kept, no longer generated"}, {L::Float, "FLOAT"}, {L::Money, "NUMBER:19:4"},
        {L::Bcd, "NUMBER:*:*"}, {L::Bool, "NUMBER:1:0"}, {L::Date, "DATE"}, {L::Time, "DATE"}, {L::Timestamp, "DATE"},
        {L::Blob, "BLOB"}, {L::Bytes, "RAW:*:0"}, {L::VarBytes, "RAW:*:0"}, {L::Ole, "BLOB"}, {L::Graphic, "BLOB"},
        {L::LockInfo, "RAW:*:0"},
    };
    oracle.sql.quoteFlag = true;
    oracle.sql.quoteFlagInDriverFlags = true;
    // Oracle takes repeated ADD clauses in one ALTER TABLE with no comma between them, unlike the
    // default form.
    oracle.sql.laterForeignKey = QStringLiteral(" ADD FOREIGN KEY(");
    list << oracle;

    DriverDesc db2;
    db2.name = QStringLiteral("DB2");
    db2.qtDriver = QStringLiteral("QDB2");
    db2.odbcDialect = QStringLiteral("DB2");
    // The byte type has its size in the middle of the DDL: a size of 20 gives "VARCHAR(20) FOR BIT
    // DATA", while the display name carries none. sizeInByteTypes below marks this form.
    db2.fieldTypes = {
        t(1, "VARCHAR", L::String, 32672, 0, "VARCHAR(%1)"), t(2, "CLOB", L::Memo),
        t(3, "SMALLINT", L::Int16),                t(4, "INTEGER", L::Int32),
        t(5, "BIGINT", L::Int64),                  t(6, "DOUBLE", L::Float),
        t(7, "DECIMAL", L::Bcd, 31, 31, "DECIMAL(%1,%2)"), t(8, "DATE", L::Date),
        t(9, "TIME", L::Time),                     t(10, "TIMESTAMP", L::Timestamp),
        t(11, "BLOB", L::Blob),
        t(12, "VARCHAR FOR BIT DATA", L::VarBytes, 32672, 0, "VARCHAR(%1) FOR BIT DATA"),
    };
    db2.names = sqlNames(128, true);
    db2.typeMap = {
        {L::String, "VARCHAR:*:0"}, {L::Memo, "CLOB"}, {L::FmtMemo, "BLOB"}, {L::Int16, "SMALLINT"},
        {L::Int32, "INTEGER"}, {L::Int64, "BIGINT"}, {L::AutoInc, "INTEGER|values kept, no longer generated"},
        {L::Float, "DOUBLE"}, {L::Money, "DECIMAL:19:4"}, {L::Bcd, "DECIMAL:*:*"}, {L::Bool, "SMALLINT"},
        {L::Date, "DATE"}, {L::Time, "TIME"}, {L::Timestamp, "TIMESTAMP"}, {L::Blob, "BLOB"},
        {L::Bytes, "VARCHAR FOR BIT DATA:*:0"}, {L::VarBytes, "VARCHAR FOR BIT DATA:*:0"}, {L::Ole, "BLOB"},
        {L::Graphic, "BLOB"}, {L::LockInfo, "VARCHAR FOR BIT DATA:*:0"},
    };
    db2.sql.quoteFlag = true;
    db2.sql.sizeInByteTypes = true;
    list << db2;

    DriverDesc access;
    access.name = QStringLiteral("MSACCESS");
    access.qtDriver = QStringLiteral("QODBC");
    access.odbcDialect = QStringLiteral("MSACCESS");
    // Several display names differ from the DDL, so SHORT is declared as SMALLINT and LONGBINARY
    // as IMAGE. Text stops at 255 characters; longer text needs MEMO.
    access.fieldTypes = {
        t(1, "TEXT", L::String, 255, 0, "TEXT(%1)"), t(2, "MEMO", L::Memo),
        t(3, "SHORT", L::Int16, 0, 0, "SMALLINT"),   t(4, "LONG", L::Int32, 0, 0, "INTEGER"),
        t(6, "DOUBLE", L::Float),                    t(7, "CURRENCY", L::Money),
        t(8, "BIT", L::Bool),                        t(9, "DATETIME", L::Timestamp),
        t(10, "LONGBINARY", L::Blob, 0, 0, "IMAGE"), t(11, "COUNTER", L::AutoInc),
    };
    access.names = sqlNames(64, false);
    // A double holds whole numbers exactly up to 9007199254740992, so any integer of 15 digits
    // survives but 9007199254740993 does not. That is the loss the Int64 and Bcd notes tell of.
    access.typeMap = {
        {L::String, "TEXT:*:0"}, {L::Memo, "MEMO"}, {L::FmtMemo, "LONGBINARY"}, {L::Int16, "SHORT"},
        {L::Int32, "LONG"}, {L::Int64, "DOUBLE|integers beyond 15 digits lose their last digits"},
        {L::AutoInc, "LONG|values kept, no longer generated"}, {L::Float, "DOUBLE"}, {L::Money, "CURRENCY"},
        {L::Bcd, "DOUBLE|digits beyond 15 are lost"}, {L::Bool, "BIT"}, {L::Date, "DATETIME"}, {L::Time, "DATETIME"},
        {L::Timestamp, "DATETIME"}, {L::Blob, "LONGBINARY"}, {L::Bytes, "LONGBINARY"}, {L::VarBytes, "LONGBINARY"},
        {L::Ole, "LONGBINARY"}, {L::Graphic, "LONGBINARY"}, {L::LockInfo, "LONGBINARY"},
    };
    access.sql.columnChecks = false;
    access.sql.namedConstraints = true;
    access.sql.bracketQuotes = true;
    list << access;

    // This row sets neither odbcDialect nor aliasDriver, so ofDialect() does not find it; an alias
    // whose driver is INTRBASE gets that name back from the last line of forAlias().
    DriverDesc interbase;
    interbase.name = QStringLiteral("INTRBASE");
    interbase.qtDriver = QStringLiteral("QIBASE");
    interbase.fieldTypes = {
        t(1, "VARCHAR", L::String, 32765, 0, "VARCHAR(%1)"), t(2, "BLOB SUB_TYPE 1", L::Memo),
        t(3, "SMALLINT", L::Int16),                t(4, "INTEGER", L::Int32),
        t(6, "DOUBLE PRECISION", L::Float),        t(7, "NUMERIC", L::Bcd, 18, 18, "NUMERIC(%1,%2)"),
        t(8, "DATE", L::Date),                     t(9, "TIME", L::Time),
        t(10, "TIMESTAMP", L::Timestamp),          t(11, "BLOB", L::Blob),
    };
    interbase.names = sqlNames(31, true);
    // NUMERIC stops at 18 digits here, one short of the largest 64-bit integer, hence the note on
    // Int64. Money as 18:4 leaves 14 digits before the decimal point, against 15 with the 19:4 of
    // other rows.
    interbase.typeMap = {
        {L::String, "VARCHAR:*:0"}, {L::Memo, "BLOB SUB_TYPE 1"}, {L::FmtMemo, "BLOB"}, {L::Int16, "SMALLINT"},
        {L::Int32, "INTEGER"}, {L::Int64, "NUMERIC:18:0|integers beyond 18 digits are refused"},
        {L::AutoInc, "INTEGER|values kept, no longer generated"}, {L::Float, "DOUBLE PRECISION"},
        {L::Money, "NUMERIC:18:4"}, {L::Bcd, "NUMERIC:*:*"}, {L::Bool, "SMALLINT"}, {L::Date, "DATE"},
        {L::Time, "TIME"}, {L::Timestamp, "TIMESTAMP"}, {L::Blob, "BLOB"}, {L::Bytes, "BLOB"}, {L::VarBytes, "BLOB"},
        {L::Ole, "BLOB"}, {L::Graphic, "BLOB"}, {L::LockInfo, "BLOB"},
    };
    interbase.sql.statementEnd = QStringLiteral(";");
    interbase.sql.passThruShared = true;
    interbase.sql.ddl = SqlForms::Atomicity::CommitAlways;
    list << interbase;

    return list;
}

} // namespace

// The list is built on the first call and never changed, so pointers and references to its rows
// stay valid until the program ends. Nothing that build() calls may call all() in turn, since the
// static would still be under construction.
const QList<DriverDesc> &all()
{
    static const QList<DriverDesc> list = build();
    return list;
}

const DriverDesc *find(const QString &name)
{
    for (const DriverDesc &d : all())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

QString standard()
{
    return QStringLiteral("STANDARD");
}

// Compares exactly, so "standard" in lower case is not accepted; forAlias() raises the case first.
bool isStandard(const QString &databaseType)
{
    return databaseType == standard();
}

// Rows without an alias driver are skipped, or an empty argument would match the first of them,
// PARADOX. Letter case counts.
const DriverDesc *directlyNamed(const QString &aliasDriver)
{
    for (const DriverDesc &d : all())
        if (!d.aliasDriver.isEmpty() && d.aliasDriver == aliasDriver)
            return &d;
    return nullptr;
}

// Direct names come first, then ODBC dialects. The result's name can differ from the dialect:
// "SQLSERVER" gives the row MSSQL. Letter case counts in both steps.
const DriverDesc *ofDialect(const QString &dialectName)
{
    if (const DriverDesc *direct = directlyNamed(dialectName))
        return direct;
    for (const DriverDesc &d : all())
        if (!d.odbcDialect.isEmpty() && d.odbcDialect == dialectName)
            return &d;
    return nullptr;
}

// Works on trimmed upper-case text: " sqlite " gives "SQLITE", and "odbc" with the dialect
// "oracle" gives "ORACLE". The result may be a name that no row has, so find() on it can still
// return null.
QString forAlias(const QString &aliasDriver, const QString &dialect)
{
    const QString driver = aliasDriver.trimmed().toUpper();
    if (directlyNamed(driver) || isStandard(driver))
        return driver;
    if (driver == QLatin1String("ODBC")) {
        const QString d = dialect.trimmed().toUpper();
        for (const DriverDesc &desc : all())
            if (!desc.odbcDialect.isEmpty() && desc.odbcDialect == d)
                return desc.name;
        // Behind ODBC a blank or unknown dialect is treated as SQL Server.
        return QStringLiteral("MSSQL");
    }
    // Any other driver comes back in upper case, whether or not a row has that name.
    return driver;
}

// A name that no row has counts as SqlServer, the same category a new row starts with.
DriverCategory categoryOf(const QString &driver)
{
    if (const DriverDesc *d = find(driver))
        return d->category;
    return DriverCategory::SqlServer;
}

// For the ODBC rows this tells only that Qt's ODBC plugin is there, not that the system has an
// ODBC driver for the database.
bool available(const DriverDesc &driver)
{
    return driver.qtDriver.isEmpty() || QSqlDatabase::isDriverAvailable(driver.qtDriver);
}

// Null both for an unknown type and for an SQL row. Shared types are not looked at: FOXPRO gives
// null here, while writerOf() gives the DBASE row.
const DesktopFormat *desktopFormat(const QString &tableType)
{
    const DriverDesc *d = find(tableType);
    return d ? d->desktop : nullptr;
}

// SQL rows are passed over even when the name fits, so the row returned has a format to write
// with.
const DriverDesc *writerOf(const QString &tableType)
{
    for (const DriverDesc &d : all())
        if (d.desktop && (d.name.compare(tableType, Qt::CaseInsensitive) == 0
                          || d.sharedTableTypes.contains(tableType, Qt::CaseInsensitive)))
            return &d;
    return nullptr;
}

QList<const DriverDesc *> desktopFormats()
{
    QList<const DriverDesc *> rows;
    for (const DriverDesc &d : all())
        if (d.desktop)
            rows << &d;
    return rows;
}

// The reference leads into the list of all() and not into the local rows, so it outlives the call.
// first() needs at least one desktop row, which build() provides.
const DriverDesc &forTableFile(const QString &path)
{
    const QList<const DriverDesc *> rows = desktopFormats();
    for (const DriverDesc *d : rows)
        if (path.endsWith(d->desktop->extension(), Qt::CaseInsensitive))
            return *d;
    return *rows.first();
}

} // namespace drivers

} // namespace vess
