/*
 * Checks the SQL that SqlTableCreator builds for a range of target drivers, and what the creator
 * does on a live SQLite or PostgreSQL database. Target bundles an engine, a schema and a creator
 * over one shared state: tests put mappings in with add(), then ask by index for a statement's
 * text, which needs no connection, or for the table itself. The mappings are built by hand, so no
 * source is opened. On a live database tables are made through Target's own connection and
 * examined through the scratch connection. Tables come before foreign keys, since a key may refer
 * to a table created later.
 */
#include "Database.h"
#include "LogicalSamples.h"
#include "Sql.h"
#include "TableSnapshot.h"
#include "TestDatabase.h"
#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "drivers/Drivers.h"
#include "engines/SqlIdentifiers.h"
#include "engines/SqlTableCreation.h"
#include "report/TransferReport.h"

#include <QSqlRecord>
#include <QTest>

using namespace vess;
using vesstest::sampleOf;
using vesstest::textOf;

namespace {

// The type is a driver's own code, so one number can stand for different types under different
// drivers; typeOf() looks a code up by kind instead. The number counts from 1 and is what links,
// checks and indexes refer to.
FieldDesc field(int number, const QString &name, int type, int units1 = 0, int units2 = 0)
{
    return FieldDesc{number, name, type, units1, units2, 0};
}

// otherFields simply repeats this table's field numbers. The expected statements name no column
// after REFERENCES, so it does not show in them; a test that depends on the referenced field must
// set it itself.
LinkDesc link(LinkType type, const QString &other, QList<int> mine)
{
    LinkDesc l;
    l.type = type;
    l.otherTable = other;
    l.thisFields = mine;
    l.otherFields = mine;
    return l;
}

// Source and target fields start as equal copies, so a change to TgtFields leaves SrcFields alone.
// The source is Paradox until a test sets another tableType, and SrcRow must then be looked up
// again to match.
TTableMapping table(const QString &name, const QList<FieldDesc> &fields)
{
    TTableMapping m;
    m.SrcProps.name = name;
    m.SrcProps.tableType = QStringLiteral("PARADOX");
    m.SrcRow = drivers::find(m.SrcProps.tableType);
    m.TgtDisplayName = name;
    m.SrcFields = m.TgtFields = fields;
    return m;
}

// An engine whose target is a second connection to the scratch database, or
// no database at all for the statement texts.
struct Target {
    // Declaration order matters: schema is built from engine, and creator from both. The path
    // names no file, so the tests do not pick up alias settings from the machine.
    TransferEngine engine{EngineConfig::load(QStringLiteral("/nonexistent/aliases.ini"))};
    SchemaLoader schema{engine};
    SqlTableCreator creator{engine.state(), schema};

    explicit Target(const QString &driver, bool quoteNames = true)
    {
        // The row is looked up by the name set just before. The category is the same for each
        // driver tested, SQLite and Access included, so targets differ only in name, row and
        // quoting.
        engine.state().TargetDriver = driver;
        engine.state().TargetRow = drivers::find(engine.state().TargetDriver);
        engine.state().TargetCategory = DriverCategory::SqlServer;
        engine.state().QuoteNames = quoteNames;
    }
    Target(testdb::Scratch &scratch, const QString &driver) : Target(driver)
    {
        // Runs after the delegated constructor has set the driver. The table names are loaded
        // once, here, so a table that the creator is to find in the target must exist before
        // Target is built.
        engine.state().TargetDatabase = openSqlDatabase(scratch.connectAgain(QStringLiteral("vsqltarget")), driver, {}, {});
        schema.LoadTargetTableNames();
    }
    // TableCount repeats the size of the list and must stay equal to it. The index returned is the
    // table number that the creator's calls and step() take.
    int add(const TTableMapping &m)
    {
        schema.TableMappings << m;
        schema.TableCount = int(schema.TableMappings.size());
        return schema.TableCount - 1;
    }
    // One step as the run records it: success, or the error's text as status.
    void step(TransferReport &report, ReportOperation operation, int t, const std::function<void()> &work)
    {
        // Set first, because ReportSuccess and ReportFailure are given neither operation nor
        // table. Only an EngineError becomes a row; another exception leaves step() without one.
        report.SetReportContext(operation, t);
        try {
            work();
            report.ReportSuccess();
        } catch (const EngineError &e) {
            report.ReportFailure(e.text());
        }
    }
};

// Whatever is not PostgreSQL counts as SQLite, so a third test engine would need a case of its own
// here.
QString targetDriverOf(Database &db)
{
    return db.dialect().name() == QLatin1String("POSTGRES") ? QStringLiteral("POSTGRES") : QStringLiteral("SQLITE");
}

// The first creatable type of the driver that holds the kind; 0 when none does.
int typeOf(const QString &driver, Logical logical)
{
    // When several types hold the same kind, their order in creatableTypes() decides. Callers also
    // use the 0 as false, to ask whether the driver has the kind at all.
    for (const FieldTypeDesc &type : drivers::find(driver)->creatableTypes())
        if (type.logical == logical)
            return type.code;
    return 0;
}

// ORDERS (ID integer, NAME string of 30, PAID boolean where the driver has
// one) is referred to by ITEMS; ITEMS refers to ORDERS and to PARTS.
void addOrdersAndItems(Target &target)
{
    const QString driver = target.engine.state().TargetDriver;
    // Falls back from 32-bit to 64-bit integers and then to BCD. The 10 units passed with it below
    // count only for some types: Oracle's ID becomes NUMBER(10,0), while an INTEGER shows no size.
    const int integer = typeOf(driver, Logical::Int32)   ? typeOf(driver, Logical::Int32)
                        : typeOf(driver, Logical::Int64) ? typeOf(driver, Logical::Int64)
                                                         : typeOf(driver, Logical::Bcd);
    // The tables get index 0 for ORDERS, 1 for ITEMS and 2 for PARTS, which the tests use as plain
    // numbers. ITEMS therefore comes before PARTS, a table it refers to.
    TTableMapping orders = table(QStringLiteral("ORDERS"), {field(1, QStringLiteral("ID"), integer, 10),
                                                            field(2, QStringLiteral("NAME"), typeOf(driver, Logical::String), 30)});
    // This Master link is what gives ORDERS its primary key, on field 1.
    orders.Links << link(LinkType::Master, QStringLiteral("ITEMS"), {1});
    // Appended to the target fields only. A driver without a boolean type has no PAID column, as
    // in the expected Oracle and InterBase texts.
    if (typeOf(driver, Logical::Bool))
        orders.TgtFields << field(3, QStringLiteral("PAID"), typeOf(driver, Logical::Bool));
    target.add(orders);
    TTableMapping items = table(QStringLiteral("ITEMS"), {field(1, QStringLiteral("ORDERID"), integer, 10),
                                                          field(2, QStringLiteral("PARTID"), integer, 10)});
    // These names carry the source's .DB extension, which must not reach the SQL: the texts expect
    // REFERENCES ORDERS.
    items.Links << link(LinkType::Dependent, QStringLiteral("ORDERS.DB"), {1})
                << link(LinkType::Dependent, QStringLiteral("PARTS.DB"), {2});
    target.add(items);
    TTableMapping parts = table(QStringLiteral("PARTS"), {field(1, QStringLiteral("ID"), integer, 10)});
    parts.Links << link(LinkType::Master, QStringLiteral("ITEMS"), {1});
    target.add(parts);
}

} // namespace

// A slot without a _data partner, here checkValuesAndNamesNeverChangeTheStatement, runs once. The
// slots whose data comes from addEngineRows() work on a real database; the others compare texts
// only.
class TestVessmarkSqlCreate : public QObject
{
    Q_OBJECT
private slots:
    void statementTexts_data();
    void statementTexts();
    void foreignKeyActionsWrittenOrReported_data();
    void foreignKeyActionsWrittenOrReported();
    void checkValuesAndNamesNeverChangeTheStatement();
    void everyMappedTypeCreatedAndReadBack_data() { testdb::addEngineRows(); }
    void everyMappedTypeCreatedAndReadBack();
    void foreignKeysCreatedAndEnforced_data() { testdb::addEngineRows(); }
    void foreignKeysCreatedAndEnforced();
    void existingTableOverwriteAppendCancelAndFailures_data() { testdb::addEngineRows(); }
    void existingTableOverwriteAppendCancelAndFailures();
};

void TestVessmarkSqlCreate::statementTexts_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<bool>("quoteNames");
    QTest::addColumn<QString>("orders");
    // One entry per ALTER TABLE statement: Access expects one for each key, SQLite none, the
    // others a single statement for both keys. Inside it SQL Server repeats just FOREIGN KEY after
    // the comma, PostgreSQL repeats ADD, and Oracle repeats ADD without a comma.
    QTest::addColumn<QStringList>("itemKeys");
    // An explicit NULL after NAME is expected for SQL Server and Sybase alone. The key field is
    // NOT NULL under each driver, although no check asks for it.
    QTest::newRow("mssql") << "MSSQL" << true
                           << "CREATE TABLE ORDERS (ID INT NOT NULL,NAME VARCHAR(30) NULL,PAID BIT,PRIMARY KEY(ID))"
                           << QStringList{"ALTER TABLE ITEMS ADD FOREIGN KEY(ORDERID) REFERENCES ORDERS, FOREIGN KEY(PARTID) REFERENCES PARTS"};
    QTest::newRow("sybase") << "SYBASE" << true
                            << "CREATE TABLE ORDERS (ID int NOT NULL,NAME varchar(30) NULL,PAID bit,PRIMARY KEY(ID))"
                            << QStringList{"ALTER TABLE ITEMS ADD FOREIGN KEY(ORDERID) REFERENCES ORDERS, FOREIGN KEY(PARTID) REFERENCES PARTS"};
    QTest::newRow("access") << "MSACCESS" << true
                            << "CREATE TABLE ORDERS (ID INTEGER NOT NULL,NAME TEXT(30),PAID BIT,CONSTRAINT ORDERSP0 PRIMARY KEY(ID))"
                            << QStringList{"ALTER TABLE ITEMS ADD CONSTRAINT ITEMSF0 FOREIGN KEY(ORDERID) REFERENCES ORDERS",
                                           "ALTER TABLE ITEMS ADD CONSTRAINT ITEMSF1 FOREIGN KEY(PARTID) REFERENCES PARTS"};
    QTest::newRow("oracle quoted") << "ORACLE" << true
                                   << "CREATE TABLE \"ORDERS\" (\"ID\" NUMBER(10,0) NOT NULL,\"NAME\" VARCHAR2(30),PRIMARY KEY(\"ID\"))"
                                   << QStringList{"ALTER TABLE \"ITEMS\" ADD FOREIGN KEY(\"ORDERID\") REFERENCES \"ORDERS\" ADD FOREIGN KEY(\"PARTID\") REFERENCES \"PARTS\""};
    // The one row with quoteNames off; compared with the row before, it shows that the setting
    // alone removes Oracle's quotes. Under the other drivers a plain name such as ORDERS stays
    // unquoted even with it on.
    QTest::newRow("oracle plain") << "ORACLE" << false
                                  << "CREATE TABLE ORDERS (ID NUMBER(10,0) NOT NULL,NAME VARCHAR2(30),PRIMARY KEY(ID))"
                                  << QStringList{"ALTER TABLE ITEMS ADD FOREIGN KEY(ORDERID) REFERENCES ORDERS ADD FOREIGN KEY(PARTID) REFERENCES PARTS"};
    QTest::newRow("interbase") << "INTRBASE" << true
                               << "CREATE TABLE ORDERS (ID INTEGER NOT NULL,NAME VARCHAR(30),PRIMARY KEY(ID))"
                               << QStringList{"ALTER TABLE ITEMS ADD FOREIGN KEY(ORDERID) REFERENCES ORDERS, ADD FOREIGN KEY(PARTID) REFERENCES PARTS;"};
    QTest::newRow("postgres") << "POSTGRES" << true
                              << "CREATE TABLE ORDERS (ID INTEGER NOT NULL,NAME VARCHAR(30),PAID BOOLEAN,PRIMARY KEY(ID))"
                              << QStringList{"ALTER TABLE ITEMS ADD FOREIGN KEY(ORDERID) REFERENCES ORDERS, ADD FOREIGN KEY(PARTID) REFERENCES PARTS"};
    // SQLite adds no constraint to an existing table: the keys are in CREATE TABLE.
    QTest::newRow("sqlite") << "SQLITE" << true
                            << "CREATE TABLE ORDERS (ID INTEGER NOT NULL,NAME TEXT,PAID BOOLEAN,PRIMARY KEY(ID))"
                            << QStringList{};
}

// The CREATE TABLE and ALTER TABLE texts of each target driver.
void TestVessmarkSqlCreate::statementTexts()
{
    QFETCH(QString, driver);
    QFETCH(bool, quoteNames);
    QFETCH(QString, orders);
    QFETCH(QStringList, itemKeys);
    // No connection is opened; the texts come from the mappings and the engine's state.
    Target target(driver, quoteNames);
    addOrdersAndItems(target);
    QCOMPARE(target.creator.BuildCreateTableSql(0), orders);
    QCOMPARE(target.creator.BuildForeignKeySql(1), itemKeys);
    // A table that nothing refers to gets no primary key, whatever its indexes.
    QVERIFY(!target.creator.BuildCreateTableSql(1).contains(QLatin1String("PRIMARY KEY")));
    // A table without dependent links runs no ALTER TABLE.
    QVERIFY(target.creator.BuildForeignKeySql(0).isEmpty());
    if (driver == QLatin1String("SQLITE"))
        QVERIFY(target.creator.BuildCreateTableSql(1).endsWith(
            QLatin1String(",FOREIGN KEY(ORDERID) REFERENCES ORDERS,FOREIGN KEY(PARTID) REFERENCES PARTS)")));
}

void TestVessmarkSqlCreate::foreignKeyActionsWrittenOrReported_data()
{
    QTest::addColumn<QString>("driver");
    // Compared with the end of the statement only. SQLite's text therefore starts at the comma
    // after the last column and includes the bracket that closes CREATE TABLE.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("changed");
    QTest::newRow("postgres") << "POSTGRES"
                              << "ALTER TABLE ITEMS ADD FOREIGN KEY(ORDERID) REFERENCES ORDERS ON DELETE CASCADE ON UPDATE SET NULL, "
                                 "ADD FOREIGN KEY(PARTID) REFERENCES PARTS" << QStringList{};
    QTest::newRow("sqlite") << "SQLITE"
                            << ",FOREIGN KEY(ORDERID) REFERENCES ORDERS ON DELETE CASCADE ON UPDATE SET NULL,"
                               "FOREIGN KEY(PARTID) REFERENCES PARTS)" << QStringList{};
    // A driver that takes no actions makes the key without them and says so.
    QTest::newRow("mssql") << "MSSQL" << "ALTER TABLE ITEMS ADD FOREIGN KEY(ORDERID) REFERENCES ORDERS, FOREIGN KEY(PARTID) REFERENCES PARTS"
                           << QStringList{"ITEM_ORDER ON DELETE CASCADE not kept", "ITEM_ORDER ON UPDATE SET NULL not kept"};
}

// A key's ON DELETE and ON UPDATE actions in each target's statement, or,
// where the target takes none, in what the key leaves out.
void TestVessmarkSqlCreate::foreignKeyActionsWrittenOrReported()
{
    QFETCH(QString, driver);
    QFETCH(QString, keys);
    QFETCH(QStringList, changed);
    Target target(driver);
    addOrdersAndItems(target);
    // A reference into the list, so no table may be added while it is in use. The link's name is
    // expected in the messages about dropped actions, not in the statement.
    LinkDesc &order = target.schema.TableMappings[1].Links[0];
    order.name = QStringLiteral("ITEM_ORDER");
    order.deleteRule = QStringLiteral("CASCADE");
    order.updateRule = QStringLiteral("SET NULL");
    // NO ACTION is every engine's default: written nowhere, changed nowhere.
    target.schema.TableMappings[1].Links[1].deleteRule = QStringLiteral("NO ACTION");
    // SQLite has its keys in CREATE TABLE and the other drivers in ALTER TABLE, so the text to
    // examine depends on the driver.
    const QString written = driver == QLatin1String("SQLITE") ? target.creator.BuildCreateTableSql(1)
                                                              : target.creator.BuildForeignKeySql(1).join(QLatin1Char('\n'));
    QVERIFY2(written.endsWith(keys), qPrintable(written));
    // Each dropped action has an entry of its own: under SQL Server the first link gives two, and
    // the second link's NO ACTION gives none.
    QCOMPARE(target.creator.ChangedForeignKeys(1), changed);
}

// Checks, NOT NULL, the dBASE key and the DB2 byte type; values and names
// from outside come out as literals and quoted names.
void TestVessmarkSqlCreate::checkValuesAndNamesNeverChangeTheStatement()
{
    Target pg(QStringLiteral("POSTGRES"));
    // QTY needs no quotes. Order Lines has a space, select is a reserved word, and the quotes
    // inside the last name have to be doubled when it is quoted.
    TTableMapping m = table(QStringLiteral("Order Lines"), {field(1, QStringLiteral("QTY"), 4), field(2, QStringLiteral("NOTE"), 1, 20),
                                                            field(3, QStringLiteral("select"), 9), field(4, QStringLiteral("say \"hi\""), 7, 12, 2)});
    // Read by position: field number, required, has minimum, has maximum, has default, then the
    // minimum, maximum and default. QTY thus gets NOT NULL and a CHECK for each of 1 and 99.
    CheckDesc qty{1, true, true, true, false, QStringLiteral("1"), QStringLiteral("99"), {}};
    // Required but with a default, so NOT NULL is left out, and the default itself does not appear
    // in the statement. The quote in the minimum is doubled, which keeps the whole text inside one
    // literal.
    CheckDesc note{2, true, true, false, true, QStringLiteral("a'); DROP TABLE x; --"), {}, QStringLiteral("n")};
    m.TgtChecks << qty << note;
    pg.add(m);
    QCOMPARE(pg.creator.BuildCreateTableSql(0),
             QStringLiteral("CREATE TABLE \"Order Lines\" (QTY INTEGER NOT NULL CHECK(QTY>=1) CHECK(QTY<=99),"
                            "NOTE VARCHAR(20) CHECK(NOTE>='a''); DROP TABLE x; --'),\"select\" DATE,\"say \"\"hi\"\"\" NUMERIC(12,2))"));
    // A number check that is no number is refused, never written.
    pg.schema.TableMappings[0].TgtChecks[0].maximum = QStringLiteral("1) OR (1=1");
    QVERIFY_THROWS_EXCEPTION(EngineError, pg.creator.BuildCreateTableSql(0));

    Target mssql(QStringLiteral("MSSQL"));
    // In SQL Server's bracketed names the closing bracket is the character to double, so a]b
    // becomes [a]]b].
    TTableMapping b = table(QStringLiteral("a]b"), {field(1, QStringLiteral("K"), 4), field(2, QStringLiteral("N"), 4)});
    b.SrcProps.tableType = QStringLiteral("DBASE");
    b.SrcRow = drivers::find(b.SrcProps.tableType);
    // The index names field 2 while the Master link names field 1. For a dBASE source the index
    // decides, so N becomes the key and NOT NULL.
    b.SrcIndexes << IndexDesc{};
    b.SrcIndexes[0].keyFields = {2};
    b.Links << link(LinkType::Master, QStringLiteral("C"), {1});
    b.TgtChecks << CheckDesc{1, true, false, false, true, {}, {}, QStringLiteral("0")};
    mssql.add(b);
    // A required field with a default is not NOT NULL; the dBASE key is the first index's field.
    QCOMPARE(mssql.creator.BuildCreateTableSql(0), QStringLiteral("CREATE TABLE [a]]b] (K INT NULL,N INT NOT NULL,PRIMARY KEY(N))"));
    // An index on an expression gives no key, even though keyFields still holds 2 and the Master
    // link is still there.
    mssql.schema.TableMappings[0].SrcIndexes[0].expression = true;
    QVERIFY(!mssql.creator.BuildCreateTableSql(0).contains(QLatin1String("PRIMARY KEY")));

    Target db2(QStringLiteral("DB2"));
    // The names are quoted although they are plain, unlike PostgreSQL's QTY. Type 12 with 16 units
    // becomes a character column of 16 marked FOR BIT DATA.
    db2.add(table(QStringLiteral("B"), {field(1, QStringLiteral("RAW"), 12, 16), field(2, QStringLiteral("PRICE"), 7, 10, 2)}));
    QCOMPARE(db2.creator.BuildCreateTableSql(0), QStringLiteral("CREATE TABLE \"B\" (\"RAW\" VARCHAR(16) FOR BIT DATA,\"PRICE\" DECIMAL(10,2))"));

    Target access(QStringLiteral("MSACCESS"));
    TTableMapping a = table(QStringLiteral("A"), {field(1, QStringLiteral("Q"), 4)});
    // The check that gave PostgreSQL three clauses gives Access none: neither NOT NULL nor CHECK
    // is written.
    a.TgtChecks << qty;
    access.add(a);
    QCOMPARE(access.creator.BuildCreateTableSql(0), QStringLiteral("CREATE TABLE A (Q INTEGER)"));

    // A line break inside a name and an empty name both throw, so neither can end up in a
    // statement.
    QVERIFY_THROWS_EXCEPTION(EngineError, sqlident::quoted(drivers::find(QStringLiteral("POSTGRES")), QStringLiteral("a\nb")));
    QVERIFY_THROWS_EXCEPTION(EngineError, sqlident::quoted(drivers::find(QStringLiteral("POSTGRES")), QString()));
}

// A table holding every creatable type of the target, with a name and columns
// that need quoting, created on a real database and read back.
void TestVessmarkSqlCreate::everyMappedTypeCreatedAndReadBack()
{
    TESTDB_OPEN(scratch);
    const QString driver = targetDriverOf(scratch.db());
    Target target(scratch, driver);
    const DriverDesc &desc = *drivers::find(driver);
    QList<FieldDesc> fields;
    // Walks the driver's own list, so a type added there is covered as long as sampleOf() and
    // textOf() know its kind. A maximum size of 18 gives 18 units and one of 255 gives 30, while
    // types without a size get 0.
    for (const FieldTypeDesc &type : desc.creatableTypes())
        fields << field(int(fields.size()) + 1, QStringLiteral("f_%1").arg(type.code), type.code,
                        type.maxSize > 0 ? qMin(type.maxSize, 30) : 0, type.maxDecimals > 0 ? 2 : 0);
    fields << field(int(fields.size()) + 1, QStringLiteral("select"), desc.creatableTypes().first().code, 30)
           << field(int(fields.size()) + 2, QStringLiteral("客户 名"), desc.creatableTypes().first().code, 30);
    const int t = target.add(table(QStringLiteral("Every Type"), fields));
    // An empty prompt is enough, as no table of this name exists and there is nothing to ask.
    QVERIFY(target.creator.CreateSqlTable(t, {}));

    Database &db = scratch.db();
    QStringList columns, marks;
    QVariantList values;
    for (const FieldDesc &f : fields) {
        // writtenName() gives the name as the creator puts it into SQL, quoted where needed. The
        // lookups in the result below use the bare name, since that is how the database reports
        // it.
        columns << target.creator.writtenName(f.name);
        marks << QStringLiteral("?");
        values << sampleOf(desc.type(f.type)->logical);
    }
    const QString tableName = target.creator.writtenName(QStringLiteral("Every Type"));
    sql::exec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tableName, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), values);
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT * FROM %1").arg(tableName));
    QVERIFY(q.next());
    for (const FieldDesc &f : fields) {
        const Logical logical = desc.type(f.type)->logical;
        QVERIFY2(q.record().indexOf(f.name) >= 0, qPrintable(f.name));
        // Read as text by the database, because a QTime has no place for the zone and the
        // comparison would lose it.
        const QVariant back = logical == Logical::TimeTz
                                  ? sql::scalar(db, QStringLiteral("SELECT CAST(%1 AS TEXT) FROM %2").arg(target.creator.writtenName(f.name), tableName))
                                  : q.value(f.name);
        // Both sides go through textOf(), since a driver may return a value as another QVariant
        // type than the sample's.
        QCOMPARE(textOf(back, logical), textOf(sampleOf(logical), logical));
    }
    // The names were loaded before this table existed, so the creator itself has to add the new
    // one to the list.
    QVERIFY(target.schema.TargetTableNames.contains(QStringLiteral("Every Type")));
}

// Foreign keys made on the target refuse a line whose master is missing; a
// key the server refuses is reported with its message.
void TestVessmarkSqlCreate::foreignKeysCreatedAndEnforced()
{
    TESTDB_OPEN(scratch);
    const QString driver = targetDriverOf(scratch.db());
    Target target(scratch, driver);
    addOrdersAndItems(target);
    TransferReport report(target.engine.state(), target.schema);
    // A first pass makes all three tables and a second one the keys, because the key from ITEMS to
    // PARTS can only be added by ALTER TABLE once PARTS exists.
    for (int t = 0; t < 3; ++t)
        target.step(report, ReportOperation::CreateTable, t, [&] { QVERIFY(target.creator.CreateSqlTable(t, {})); });
    // On SQLite this pass has no statement to run, as the keys were made with the tables, but each
    // step must still be reported as a success.
    for (int t = 0; t < 3; ++t)
        target.step(report, ReportOperation::CreateForeignKey, t, [&] { target.creator.CreateForeignKeys(t); });
    for (const ReportRow &row : report.rows())
        QCOMPARE(row.Status, QStringLiteral("Success"));

    // A different connection from the one that made the tables, so their creation must have been
    // committed by now. The master rows go in before the line that refers to them.
    Database &db = scratch.db();
    sql::exec(db, QStringLiteral("INSERT INTO ORDERS (ID, NAME) VALUES (?, ?)"), {1, QStringLiteral("a")});
    sql::exec(db, QStringLiteral("INSERT INTO PARTS (ID) VALUES (?)"), {7});
    sql::exec(db, QStringLiteral("INSERT INTO ITEMS (ORDERID, PARTID) VALUES (?, ?)"), {1, 7});
    // Order 2 is missing here and part 8 on the next line, so each key is tried by itself. SQLite
    // by default enforces keys only on a connection that turns them on, so this also depends on
    // how the scratch connection is set up.
    QVERIFY_THROWS_EXCEPTION(DbError, sql::exec(db, QStringLiteral("INSERT INTO ITEMS (ORDERID, PARTID) VALUES (?, ?)"), {2, 7}));
    QVERIFY_THROWS_EXCEPTION(DbError, sql::exec(db, QStringLiteral("INSERT INTO ITEMS (ORDERID, PARTID) VALUES (?, ?)"), {1, 8}));

    // Left to PostgreSQL, which checks at once that the referenced table exists; SQLite accepts a
    // key to a missing table when it creates the table.
    if (driver == QLatin1String("POSTGRES")) {
        // PARTS2 has no key to refer to: the server refuses, the report says why.
        const int lone = target.add(table(QStringLiteral("LONE"), {field(1, QStringLiteral("X"), 4)}));
        // NOWHERE is neither created nor mapped. The link is added after LONE is in the list, so
        // it goes into the stored mapping.
        target.schema.TableMappings[lone].Links << link(LinkType::Dependent, QStringLiteral("NOWHERE"), {1});
        target.step(report, ReportOperation::CreateTable, lone, [&] { target.creator.CreateSqlTable(lone, {}); });
        target.step(report, ReportOperation::CreateForeignKey, lone, [&] { target.creator.CreateForeignKeys(lone); });
        QCOMPARE(report.rows().last().Operation, QStringLiteral("Create Foreign Key"));
        // The name is written without quotes, so PostgreSQL folds it to lower case and its message
        // says nowhere.
        QVERIFY2(report.rows().last().Status.contains(QLatin1String("nowhere")), qPrintable(report.rows().last().Status));
    }
}

// An existing target table: Cancel and Append leave it as it is, Overwrite
// replaces it, and an overwrite whose CREATE fails keeps the old table and
// its rows and reports the server's message.
void TestVessmarkSqlCreate::existingTableOverwriteAppendCancelAndFailures()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    // Made before Target, which loads the table names when it is built. The lower-case name has to
    // be found for the mapping called STOCK, so the lookup must ignore case.
    sql::exec(db, QStringLiteral("CREATE TABLE stock (id INTEGER, model VARCHAR(20))"));
    sql::exec(db, QStringLiteral("INSERT INTO stock (id, model) VALUES (?, ?)"), {1, QStringLiteral("6204")});
    const QString driver = targetDriverOf(db);
    Target target(scratch, driver);
    // Codes belong to the driver: the integer type used here is 4 for PostgreSQL and 2 for SQLite.
    const int intType = driver == QLatin1String("POSTGRES") ? 4 : 2;
    // Both fields are called ID, so a CREATE TABLE from this mapping has to fail. Cancel and
    // Append get by because they create nothing.
    const int t = target.add(table(QStringLiteral("STOCK"), {field(1, QStringLiteral("ID"), intType), field(2, QStringLiteral("ID"), 1, 10)}));
    TransferReport report(target.engine.state(), target.schema);
    // Compared once, after Cancel, Append and the failed Overwrite, so it covers all three.
    const QStringList before = testdb::snapshot(db, {QStringLiteral("stock")});

    QStringList asked;
    // Builds a prompt that notes the name it is asked about and returns the given answer. The
    // parameter is captured by value, since it is gone by the time the prompt is called; asked is
    // shared by reference, so all prompts fill one list.
    const auto answer = [&](OverwriteAnswer a) {
        return [&asked, a](const QString &name) { asked << name; return a; };
    };
    // Cancel gives false and Append true, though neither touches the table; the result tells the
    // caller whether to go on with it.
    QVERIFY(!target.creator.CreateSqlTable(t, answer(OverwriteAnswer::Cancel)));
    QVERIFY(target.creator.CreateSqlTable(t, answer(OverwriteAnswer::Append)));
    QCOMPARE(asked, (QStringList{"STOCK", "STOCK"}));
    // Two fields of one name: the server refuses the table.
    target.step(report, ReportOperation::CreateTable, t, [&] { target.creator.CreateSqlTable(t, answer(OverwriteAnswer::Overwrite)); });
    QCOMPARE(report.rows().size(), 1);
    QVERIFY(report.rows().at(0).Status != QLatin1String("Success"));
    QVERIFY(!report.rows().at(0).Status.isEmpty());
    // Removing the old table and creating the new one must take effect together. If the removal
    // stayed after the failed CREATE, the row with 6204 would be lost.
    QCOMPARE(testdb::snapshot(db, {QStringLiteral("stock")}), before);

    // With the second name made distinct, the same call goes through, so the duplicate name was
    // what made it fail.
    target.schema.TableMappings[t].TgtFields[1].name = QStringLiteral("MODEL");
    target.step(report, ReportOperation::CreateTable, t, [&] { target.creator.CreateSqlTable(t, answer(OverwriteAnswer::Overwrite)); });
    QCOMPARE(report.rows().at(1).Status, QStringLiteral("Success"));
    // The row inserted at the start would still be counted after an Append; zero shows that the
    // table was replaced.
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM stock")).toInt(), 0);
}

QTEST_MAIN(TestVessmarkSqlCreate)
#include "tst_vessmark_sqlcreate.moc"
