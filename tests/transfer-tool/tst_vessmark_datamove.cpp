/*
 * Moves small tables between SQLite, PostgreSQL, Paradox and dBASE and checks what arrives, what
 * is left out and what is reported. Most tests fill a source, point a Run at source and target,
 * load the table mappings, create the target table and then call the steps under test. The
 * mappings in run.schema are the shared state: load fills them, table creation and the move work
 * from them, and AddTargetIndex writes adjusted names and keys back into them. The outcome of a
 * move is read from lastMove(), and the rows left out are read back from the desktop tables it
 * names. Source and target are set before the load, since a loaded mapping also describes the
 * target's fields.
 */
#include "Sql.h"
#include "TestDatabase.h"
#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "desktop/DesktopTableFiles.h"
#include "desktop/DesktopTables.h"
#include "drivers/Drivers.h"
#include "drivers/TypeMapping.h"
#include "engines/PostgresRowReader.h"
#include "move/CellConversion.h"
#include "move/DataMove.h"
#include "move/TableSteps.h"
#include "move/ValueConverter.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <numeric>
#include <limits>

using namespace vess;

namespace {

// Five characters that GBK holds in two bytes each, so the text takes 10 bytes in a GBK field and
// fits the 20 byte fields below.
const QString gbkText = QStringLiteral("深沟球轴承");
// The last character lies outside GBK, and in a QString it takes two UTF-16 units. Unicode targets
// must take the text whole, while a GBK table has to refuse it.
const QString emoji = QStringLiteral("轴承 \U0001F600");

// A run's engine: the source and target databases, the selected tables' mappings
// and the steps under test.
struct Run {
    // The order of these three members matters: members are initialised in the order they are
    // declared, schema is built from engine, and steps from both. The path names no real alias
    // file, so a run does not depend on the settings of the machine.
    TransferEngine engine{EngineConfig::load(QStringLiteral("/nonexistent/aliases.ini"))};
    SchemaLoader schema{engine};
    TableSteps steps{engine, schema};

    // SQLite and PostgreSQL sources both get the category SqlServer; the driver name alone tells
    // them apart. The connection is a second one to the scratch database, so the test can keep
    // using scratch.db() for its own statements.
    void sourceSql(testdb::Scratch &scratch, const QString &driver)
    {
        engine.state().SourceDriver = driver;
        engine.state().SourceCategory = DriverCategory::SqlServer;
        engine.state().SourceDatabase = openSqlDatabase(scratch.connectAgain(QStringLiteral("vdesksource")), driver, {}, {});
    }
    // A directory of desktop tables is one source whatever the format of its files: the driver is
    // STANDARD for Paradox and dBASE alike, and no table type is given here.
    void sourceDirectory(const QString &dir)
    {
        engine.state().SourceDriver = QStringLiteral("STANDARD");
        engine.state().SourceDatabase = openDesktopDirectory(dir);
    }
    // For an SQL target the driver and the table type are the same name, unlike a desktop
    // directory. Call this before the schema is loaded and before createSqlTarget, which looks up
    // TargetDriver.
    void targetSql(testdb::Scratch &scratch, const QString &driver)
    {
        EngineState &s = engine.state();
        s.TargetDriver = s.TargetTableType = driver;
        s.TargetRow = drivers::find(s.TargetDriver);
        s.TargetCategory = DriverCategory::SqlServer;
        s.TargetLangDriver = LanguageDriver::defaultDriver();
        s.TargetDatabase = openSqlDatabase(scratch.connectAgain(QStringLiteral("vdesktarget")), driver, {}, {});
        // Has to follow the opening of the database, because the answer comes from the connection
        // itself.
        s.TargetUnicode = s.TargetDatabase->storesAnyCharacter();
    }
    // The driver is STANDARD and the format sits in the table type, PARADOX or DBASE. The language
    // driver is reset to the default here, so a test that wants another character set has to
    // assign it after this call.
    void targetDirectory(const QString &dir, const QString &tableType)
    {
        EngineState &s = engine.state();
        s.TargetDriver = QStringLiteral("STANDARD");
        s.TargetRow = drivers::find(s.TargetDriver);
        s.TargetTableType = tableType;
        s.TargetCategory = DriverCategory::Desktop;
        s.TargetLangDriver = LanguageDriver::defaultDriver();
        s.TargetDatabase = openDesktopDirectory(dir);
    }
    // A mapping of a desktop target table; its source does not matter.
    TTableMapping &addDesktopTable(const QString &name, const QString &tableType)
    {
        TTableMapping m;
        m.TgtDisplayName = name;
        m.TgtTableType = tableType;
        schema.TableMappings << m;
        // TableCount is a separate field beside the list, so it has to be brought up to date
        // whenever the list changes.
        schema.TableCount = int(schema.TableMappings.size());
        // The reference points into the list. Adding another mapping can move the elements, so
        // finish with one reference before the next call.
        return schema.TableMappings.last();
    }
    // The target table as an SQL target creates it from the mapping.
    void createSqlTarget(Database &db, int t)
    {
        // Builds the column list from the target fields of mapping t, each type worded for the
        // target driver, and adds no key or index of its own. Tests that need a unique key or a
        // check create it afterwards. The schema must be loaded first, or there is no mapping at
        // t.
        const TTableMapping &m = schema.TableMappings.at(t);
        const DriverDesc *driver = drivers::find(engine.state().TargetDriver);
        QStringList columns;
        for (const FieldDesc &f : m.TgtFields)
            columns << f.name + QLatin1Char(' ') + typemap::columnDdl(*driver, f);
        sql::exec(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(m.TgtDisplayName, columns.join(QStringLiteral(", "))));
    }
};

// The key fields are field numbers counted from 1, not list positions: {1} is the first field of
// the table. The id matters for a primary index without a name, which is named after the table and
// this number.
IndexDesc index(const QString &name, const QString &tag, bool primary, QList<int> fields, int id = 0)
{
    IndexDesc ix;
    ix.name = name;
    ix.tagName = tag;
    // A primary index is marked unique too; one that is not primary is marked as not unique.
    ix.primary = ix.unique = primary;
    ix.keyFields = std::move(fields);
    ix.id = id;
    return ix;
}

// Turns records into lines such as "3|深沟球轴承" for comparison. A null value and an empty text both
// come out as nothing between the bars, so a check that has to tell them apart cannot use this.
// Doubles are written with up to six significant digits, which makes 2.0 read "2", like an integer
// 2.
QStringList texts(const QList<QVariantList> &rows)
{
    QStringList out;
    for (const QVariantList &row : rows) {
        QStringList values;
        for (const QVariant &v : row)
            values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                       : v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                         : v.toString());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// The text of the Unsupported engine error a step raises; empty without one.
QString unsupportedText(const std::function<void()> &step)
{
    try {
        step();
    } catch (const EngineError &e) {
        // An engine error of another kind is returned with a prefix instead of being thrown on, so
        // the failing comparison shows its text. Exceptions of other types pass through to the
        // caller.
        return e.code() == EngineError::Unsupported ? e.text() : QStringLiteral("another error: ") + e.text();
    }
    return {};
}

// Lists the index names of one table in lower case and sorted, so that one expected list serves
// both databases: TAG1 is compared as "tag1". The table name itself is matched in its exact case.
QStringList sqlIndexNames(Database &db, const QString &table)
{
    // PostgreSQL and SQLite keep their index lists in different system tables, so the query is
    // chosen by the connection's dialect.
    const bool pg = db.dialect().name() == QLatin1String("POSTGRES");
    QStringList names = testdb::rowTexts(db, pg ? QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE tablename = ? ORDER BY 1")
                                                : QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index' AND tbl_name = ? ORDER BY 1"),
                                         {table});
    return names;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Before a slot it calls the one of
// the same name ending in _data, if there is one, and then runs the slot once for each row added
// there. Each test builds its own databases and directories, so none relies on what an earlier one
// left behind.
class TestVessmarkDataMove : public QObject
{
    Q_OBJECT

private slots:
    void sqliteRowsMoveToSqlTarget_data();
    void sqliteRowsMoveToSqlTarget();
    void primaryKeyAfterTheRowsOrWithThemWhereTwice();
    void postgresRowsOfTheSameTypesGoAsWritten();
    void badRowsInsideABatchLeaveTheRestExact_data();
    void badRowsInsideABatchLeaveTheRestExact();
    void wideRowsEndABatchByItsBytes_data();
    void wideRowsEndABatchByItsBytes();
    void datesAndTimesGoToSqliteInItsForm_data();
    void datesAndTimesGoToSqliteInItsForm();
    void cellsTakeValuesAsTheConvertedWayGivesThem();
    void desktopTablesMoveToSqlite_data();
    void desktopTablesMoveToSqlite();
    void desktopTargetCreateAppendAndKey();
    void sqliteValuesIntoDbaseAsConverted_data();
    void sqliteValuesIntoDbaseAsConverted();
    void indexDescriptorsByTarget();
    void linksAndSecondaryIndexesAreReportedNotSupported();
    void mastersMovedWaitsForCreatedMasters();
    void namesThatWouldChangeStatementsOrPathsAreRefused();
};

void TestVessmarkDataMove::sqliteRowsMoveToSqlTarget_data()
{
    // The rows name the database engines. The test sees the current one through target.engine()
    // and treats whatever is not "postgres" as SQLite.
    testdb::addEngineRows();
}

// SQLite into SQLite or PostgreSQL: texts arrive whole, also those GBK cannot
// hold (both targets store Unicode); a text too long for its column and one
// the target refuses are left out and written to "problems", a key the target
// holds to "keyviol"; the batch around a failing row keeps its other rows.
void TestVessmarkDataMove::sqliteRowsMoveToSqlTarget()
{
    TESTDB_OPEN(target);
    testdb::Scratch source(QStringLiteral("sqlite"));
    QVERIFY2(source.ready(), qPrintable(source.problem()));
    sql::exec(source.db(), QStringLiteral("CREATE TABLE orders (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(12), "
                                          "amount NUMERIC(10,2), due DATE)"));
    // Rows 1 and 2 test the characters, row 3 has 13 characters for a VARCHAR(12), row 4 has the
    // negative amount the target refuses, row 5 has a key the target already holds and no date,
    // and row 6 is an ordinary row after the failures.
    const QList<QVariantList> rows = {
        {1, gbkText, QStringLiteral("12.50"), QStringLiteral("2026-03-04")},
        {2, emoji, QStringLiteral("1"), QStringLiteral("2026-03-05")},
        {3, QStringLiteral("x").repeated(13), QStringLiteral("2"), QStringLiteral("2026-03-06")},
        {4, QStringLiteral("refused"), QStringLiteral("-5"), QStringLiteral("2026-03-07")},
        {5, QStringLiteral("held"), QStringLiteral("3"), QVariant()},
        {6, QStringLiteral("滚针"), QStringLiteral("4.25"), QStringLiteral("2026-03-09")},
    };
    // The amounts are bound as texts, but the NUMERIC column makes SQLite store them as numbers:
    // "12.50" becomes 12.5, which is why the expected rows below say 12.5. The dates do not look
    // like numbers and stay texts.
    for (const QVariantList &r : rows)
        sql::exec(source.db(), QStringLiteral("INSERT INTO orders (id, name, amount, due) VALUES (?, ?, ?, ?)"), r);

    Run run;
    const QString driver = target.engine() == QLatin1String("postgres") ? QStringLiteral("POSTGRES") : QStringLiteral("SQLITE");
    run.sourceSql(source, QStringLiteral("SQLITE"));
    run.targetSql(target, driver);
    // Mappings stand in the order of the names given here, so number 0 in the calls below is
    // orders.
    QVERIFY(run.schema.load({QStringLiteral("orders")}, nullptr, {}));
    run.createSqlTarget(target.db(), 0);
    // The table made from the mapping has no key that could be violated. This index together with
    // the row for id 5 is what turns source row 5 into a key violation instead of a second row.
    sql::exec(target.db(), QStringLiteral("CREATE UNIQUE INDEX orders_id ON orders (id)"));
    // The amount stays null. That lets the PostgreSQL check below be added although the row is
    // already there, because a check whose result is unknown counts as fulfilled.
    sql::exec(target.db(), QStringLiteral("INSERT INTO orders (id, name) VALUES (5, 'before')"));
    // The target refuses negative amounts.
    sql::exec(target.db(), target.engine() == QLatin1String("postgres")
                               ? QStringLiteral("ALTER TABLE orders ADD CONSTRAINT positive CHECK (amount >= 0)")
                               : QStringLiteral("CREATE TRIGGER positive BEFORE INSERT ON orders WHEN CAST(NEW.amount AS REAL) < 0 "
                                                "BEGIN SELECT RAISE(ABORT, 'amount must not be negative'); END"));

    // The directory is deleted with this object, so the tables of left out rows have to be read
    // before the test returns.
    QTemporaryDir problems;
    run.steps.dataMove().setProblemDirectory(problems.path());
    // Six rows at two per batch take several batches, so the counts checked below are sums over
    // batches and not the result of a single one.
    run.steps.dataMove().setBatchSize(2);
    QVERIFY(!run.steps.MoveTableData(0).complete);
    // A reference to the result of the latest move. No further move follows in this test, so it
    // stays valid for the checks below.
    const MoveResult &r = run.steps.lastMove();
    // SQLite's TEXT holds any length; PostgreSQL's VARCHAR(12) does not.
    const bool sized = target.engine() == QLatin1String("postgres");
    // PostgreSQL takes rows 1, 2 and 6; SQLite takes row 3 as well. Either way the six source rows
    // add up: 3 moved, 2 problems and 1 key violation, or 4, 1 and 1.
    QCOMPARE(r.movedRecords, sized ? 3 : 4);
    QCOMPARE(r.unencodableTexts, 0);
    QCOMPARE(r.problemRecords, sized ? 2 : 1);
    QCOMPARE(r.keyViolations, 1);
    QCOMPARE(r.changedRecords, 0);
    if (sized)
        QVERIFY2(r.problems.first().startsWith(QLatin1String("Row 3: name: the text is longer than 12")), qPrintable(r.problems.first()));
    QVERIFY2(r.problems.last().startsWith(QLatin1String("Row 4: ")), qPrintable(r.problems.last()));

    QStringList expected = {QStringLiteral("1|") + gbkText + QStringLiteral("|12.5|2026-03-04"),
                            QStringLiteral("2|") + emoji + QStringLiteral("|1|2026-03-05"), QStringLiteral("5|before|-|-"),
                            QStringLiteral("6|滚针|4.25|2026-03-09")};
    // Position 2 is right behind rows 1 and 2 and in front of the held row 5, matching the query's
    // order by id.
    if (!sized)
        expected.insert(2, QStringLiteral("3|") + QStringLiteral("x").repeated(13) + QStringLiteral("|2|2026-03-06"));
    // Nulls are shown as "-" here, which keeps them apart from empty texts. The row for id 5 must
    // still be the target's own, with the name "before" and no amount.
    QCOMPARE(testdb::rowTexts(target.db(), QStringLiteral("SELECT id, name, amount, due FROM orders ORDER BY id"), {}, QStringLiteral("-")),
             expected);

    // The rows left out are kept for the user, each with its reason.
    QCOMPARE(QFileInfo(r.problemTable).fileName(), QStringLiteral("problems.db"));
    const QStringList left = texts(desktop::readRecords(r.problemTable, {}));
    QCOMPARE(left.size(), r.problemRecords);
    // A left out row is kept with its source values in field order, and the reason follows as one
    // more column, so row 3 reads "3|", thirteen x, "|2|2026-03-06|" and then the text of the
    // refusal.
    if (sized)
        QVERIFY2(left.at(0).startsWith(QStringLiteral("3|%1|2|2026-03-06|name: the text is longer").arg(QStringLiteral("x").repeated(13))),
                 qPrintable(left.at(0)));
    QVERIFY(left.last().startsWith(QLatin1String("4|refused|-5|2026-03-07|")));
    const QStringList violated = texts(desktop::readRecords(r.keyViolationTable, {}));
    QCOMPARE(violated.size(), 1);
    // Two bars follow the 3 because the due date of row 5 is null and reads as empty; behind the
    // second bar the reason begins.
    QVERIFY(violated.at(0).startsWith(QLatin1String("5|held|3||")));

    // Indexes after the data: a primary index without name gets the table's
    // name and its id; a tag name becomes the name; the flag stays as it was.
    // (A desktop table's primary index: an SQL source's is the table's key.)
    run.schema.TableMappings[0].SrcProps.tableType = QStringLiteral("PARADOX");
    // The driver row has to change together with the table type, since the two describe the same
    // source.
    run.schema.TableMappings[0].SrcRow = drivers::find(run.schema.TableMappings[0].SrcProps.tableType);
    // A reference into the mapping, because AddTargetIndex changes the descriptors in place and
    // the checks below look at those changes.
    QList<IndexDesc> &ixs = run.schema.TableMappings[0].TgtIndexes;
    // The first has neither name nor tag, the second has both, the third has no key fields. The
    // numbers {1} and {2} are the fields id and name.
    ixs = {index({}, {}, true, {1}, 0), index(QStringLiteral("byname"), QStringLiteral("TAG1"), false, {2}, 1),
           index(QStringLiteral("nofields"), {}, false, {}, 2)};
    for (int k = 0; k < ixs.size(); ++k)
        run.steps.AddTargetIndex(0, k);
    QVERIFY(ixs.at(0).primary);
    // The table name orders followed by the descriptor's id 0.
    QCOMPARE(ixs.at(0).name, QStringLiteral("orders0"));
    QCOMPARE(ixs.at(1).name, QStringLiteral("TAG1"));
    QVERIFY(ixs.at(1).tagName.isEmpty());
    // The index without key fields is missing from the list: it was passed over without an error.
    // The one called orders_id is the test's own from before the move.
    QCOMPARE(sqlIndexNames(target.db(), QStringLiteral("orders")),
             QStringList({QStringLiteral("orders0"), QStringLiteral("orders_id"), QStringLiteral("tag1")}));
    // A failing index leaves the flag as it was and raises the engine's text.
    QVERIFY_THROWS_EXCEPTION(EngineError, run.steps.AddTargetIndex(0, 0));
    // The call above is the second for the same descriptor, so the name orders0 is already taken
    // in the database and the creation fails. The descriptor must come out of that failure still
    // marked as primary.
    QVERIFY(ixs.at(0).primary);
}

// An empty PostgreSQL table takes its rows before its primary key, which
// comes back as it was (the same name and definition, as a new constraint);
// rows that hold a key twice run the move again with the key, which leaves
// the second row out as a key violation.
void TestVessmarkDataMove::primaryKeyAfterTheRowsOrWithThemWhereTwice()
{
    TESTDB_OPEN_POSTGRES(target);
    testdb::Scratch source(QStringLiteral("sqlite"));
    QVERIFY2(source.ready(), qPrintable(source.problem()));
    // The source tables have no key of their own, as otherwise SQLite would refuse the second row
    // with k = 1 that this test needs.
    sql::exec(source.db(), QStringLiteral("CREATE TABLE once (k INTEGER, v TEXT)"));
    sql::exec(source.db(), QStringLiteral("CREATE TABLE twice (k INTEGER, v TEXT)"));
    for (const QString &table : {QStringLiteral("once"), QStringLiteral("twice")}) {
        // Both places marked %1 are filled by the one argument, giving for example once and
        // once_key. DEFERRABLE is not the default, so it shows whether the whole definition of the
        // key comes back and not just its columns.
        sql::exec(target.db(), QStringLiteral("CREATE TABLE %1 (k integer, v text, CONSTRAINT %1_key PRIMARY KEY (k) DEFERRABLE)").arg(table));
        // The keys are inserted as 3, 1, 2, out of order, so the rows do not happen to reach the
        // target sorted.
        for (int k : {3, 1, 2})
            sql::exec(source.db(), QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(table), {k, QStringLiteral("v%1").arg(k)});
    }
    // This row comes after (1, 'v1') in the source, so it is the later of the two that has to be
    // left out.
    sql::exec(source.db(), QStringLiteral("INSERT INTO twice VALUES (1, 'again')"));
    // Gives "name|definition|oid" for the primary key of a table, or an empty text if it has none.
    // PostgreSQL gives a constraint a new oid when it is created again, so the third part tells a
    // key that was put back from one that was never dropped.
    const auto key = [&](const QString &table) {
        return testdb::rowTexts(target.db(), QStringLiteral("SELECT conname, pg_get_constraintdef(oid), oid FROM pg_constraint "
                                                             "WHERE conrelid = to_regclass(?) AND contype = 'p'"), {table}).value(0);
    };
    const QString before = key(QStringLiteral("once"));

    Run run;
    run.sourceSql(source, QStringLiteral("SQLITE"));
    run.targetSql(target, QStringLiteral("POSTGRES"));
    QVERIFY(run.schema.load({QStringLiteral("once"), QStringLiteral("twice")}, nullptr, {}));
    QTemporaryDir problems;
    run.steps.dataMove().setProblemDirectory(problems.path());
    QVERIFY(run.steps.MoveTableData(0).complete);
    QCOMPARE(run.steps.lastMove().movedRecords, 3);
    const QString after = key(QStringLiteral("once"));
    // Name and definition are compared without the oid, which is expected to differ.
    QCOMPARE(after.section(QLatin1Char('|'), 0, 1), QStringLiteral("once_key|PRIMARY KEY (k) DEFERRABLE"));
    QVERIFY2(after != before, "the key was not put back after the rows");

    // A row left out for its key leaves the table short: no complete move.
    QVERIFY(!run.steps.MoveTableData(1).complete);
    // The source table has four rows: 3, 1 and 2 arrive, and the second 1 is the one key
    // violation. No row may be counted or stored twice although the table is moved a second time
    // with its key.
    const MoveResult &moved = run.steps.lastMove();
    QCOMPARE(moved.movedRecords, 3);
    QCOMPARE(moved.keyViolations, 1);
    QCOMPARE(moved.problemRecords, 0);
    QCOMPARE(texts(desktop::readRecords(moved.keyViolationTable, {})).value(0).section(QLatin1Char('|'), 0, 1), QStringLiteral("1|again"));
    QCOMPARE(testdb::rowTexts(target.db(), QStringLiteral("SELECT k, v FROM twice ORDER BY k")),
             QStringList({QStringLiteral("1|v1"), QStringLiteral("2|v2"), QStringLiteral("3|v3")}));
    // The key must be there after the repeated move too, with its old name and definition.
    QCOMPARE(key(QStringLiteral("twice")).section(QLatin1Char('|'), 0, 1), QStringLiteral("twice_key|PRIMARY KEY (k) DEFERRABLE"));
}

// Between two PostgreSQL databases, columns of the same types on both take
// the rows as the source's COPY writes them: bytes (a backslash, a zero, a
// byte above 127, none), texts with tabs, newlines and backslashes, every
// digit and microsecond arrive as they were. A row the target refuses sends
// the table the converted way, which leaves that row out and says why.
void TestVessmarkDataMove::postgresRowsOfTheSameTypesGoAsWritten()
{
    TESTDB_OPEN_POSTGRES(source);
    TESTDB_OPEN_POSTGRES(target);
    // Each column type has spellings that are easily damaged on the way through a client: bytes,
    // texts with control characters, long decimals, special doubles, and dates outside the range
    // of four digit years.
    sql::exec(source.db(), QStringLiteral("CREATE TABLE alike (id integer PRIMARY KEY, b bytea, t text, n numeric(30,10), "
                                          "f double precision, ts timestamp, tz timestamptz, d date)"));
    sql::exec(source.db(), QStringLiteral(
        "INSERT INTO alike VALUES "
        "(1, '\\x005cff0a0d09'::bytea, E'tab\\there\\nline \\\\ 深沟球\\r', 12345678901234567890.0123456789, 0.1, "
        "'2020-01-02 03:04:05.123456', '2020-01-02 03:04:05.123456+08', '0044-03-15 BC'), "
        "(2, ''::bytea, '', -0.0000000001, 'NaN', 'infinity', '-infinity', 'infinity'), "
        "(3, NULL, NULL, NULL, 5e-324, NULL, NULL, NULL), "
        "(4, decode(repeat('5c00ff7f', 500), 'hex'), repeat('轴承', 2000), 0, '-Infinity', '294276-12-31 23:59:59.999999', "
        "'4713-01-01 00:00:00+00 BC', '5874897-12-31')"));
    // The server itself writes the values as texts, so the comparison does not depend on how a
    // client library rounds a double or cuts a time stamp to milliseconds. The length of the bytes
    // is checked beside their hex form.
    const QString select = QStringLiteral("SELECT id, encode(b, 'hex'), length(b), t, n::text, f::text, ts::text, tz::text, d::text "
                                          "FROM alike ORDER BY id");
    // Read before the move with nulls as "-", so the empty bytes and text of row 2 stay distinct
    // from the nulls of row 3.
    const QStringList written = testdb::rowTexts(source.db(), select, {}, QStringLiteral("-"));

    Run run;
    run.sourceSql(source, QStringLiteral("POSTGRES"));
    run.targetSql(target, QStringLiteral("POSTGRES"));
    QVERIFY(run.schema.load({QStringLiteral("alike")}, nullptr, {}));
    run.createSqlTarget(target.db(), 0);
    // The comparison relies on both tables having the same types. format_type includes precision
    // and scale, as in numeric(30,10), and attnum > 0 leaves out the system columns.
    const QString types = QStringLiteral("SELECT string_agg(format_type(atttypid, atttypmod), ', ' ORDER BY attnum) FROM pg_attribute "
                                         "WHERE attrelid = 'alike'::regclass AND attnum > 0");
    QCOMPARE(testdb::rowTexts(target.db(), types), testdb::rowTexts(source.db(), types));
    QTemporaryDir problems;
    run.steps.dataMove().setProblemDirectory(problems.path());
    QVERIFY(run.steps.MoveTableData(0).complete);
    QCOMPARE(run.steps.lastMove().movedRecords, 4);
    QCOMPARE(testdb::rowTexts(target.db(), select, {}, QStringLiteral("-")), written);

    // Refused as written: converted, the refused row left out with its reason.
    sql::exec(target.db(), QStringLiteral("TRUNCATE alike"));
    sql::exec(target.db(), QStringLiteral("ALTER TABLE alike ADD CONSTRAINT not_two CHECK (id <> 2)"));
    // The first attempt fails at row 2 and the table is moved again the converted way. Rows left
    // over from the failed attempt would show in the count and in the comparison below, as the
    // emptied table must end with exactly three rows.
    QVERIFY(!run.steps.MoveTableData(0).complete);
    const MoveResult &r = run.steps.lastMove();
    QCOMPARE(r.movedRecords, 3);
    QCOMPARE(r.problemRecords, 1);
    QVERIFY2(r.problems.value(0).startsWith(QLatin1String("Row 2: ")) && r.problems.value(0).contains(QLatin1String("not_two")),
             qPrintable(r.problems.value(0)));
    // Row 2 is taken out on the source side, so what remains must be equal row by row. This query
    // covers fewer columns than the first comparison: id, text, number, time stamp and date.
    QCOMPARE(testdb::rowTexts(target.db(), QStringLiteral("SELECT id, t, n::text, ts::text, d::text FROM alike ORDER BY id"), {}, QStringLiteral("-")),
             testdb::rowTexts(source.db(), QStringLiteral("SELECT id, t, n::text, ts::text, d::text FROM alike WHERE id <> 2 ORDER BY id"), {},
                              QStringLiteral("-")));
}

// Runs the test below with each of the engine rows as its target.
void TestVessmarkDataMove::badRowsInsideABatchLeaveTheRestExact_data()
{
    testdb::addEngineRows();
}

// Rows go in batches by the target's bulk path (COPY on PostgreSQL). A row
// the target refuses and a key it holds, both inside a batch, go to
// "problems" and "keyviol" with their reasons; every other row arrives with
// each value exactly as in the source: NULL apart from an empty text,
// characters that loaders escape, doubles to the last bit, bytes, dates and
// times of day with milliseconds.
void TestVessmarkDataMove::badRowsInsideABatchLeaveTheRestExact()
{
    TESTDB_OPEN(target);
    const bool pg = target.engine() == QLatin1String("postgres");
    testdb::Scratch source(QStringLiteral("sqlite"));
    QVERIFY2(source.ready(), qPrintable(source.problem()));
    sql::exec(source.db(), QStringLiteral("CREATE TABLE lines (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20), memo TEXT, "
                                          "price REAL, amount NUMERIC(12,2), due DATE, stamped TIMESTAMP, paid BOOLEAN, pic BLOB)"));
    // Row 2 has a tab, \N, a backslash, line ends and quotes; \N is how COPY writes a null. Row 5
    // has the text \. which COPY's text form uses as its end mark, and a name containing the word
    // NULL. Row 4 has \x41 as a text and as bytes, which must not turn into the letter A. The
    // bytes of row 1 are given with their length, as they begin with a zero.
    const QList<QVariantList> rows = {
        {1, QStringLiteral("深沟球"), QStringLiteral(""), 0.1, QStringLiteral("12.50"), QStringLiteral("2026-03-04"),
         QStringLiteral("2026-03-04 08:09:10.123"), 1, QByteArray("\x00\x5c\xff\x0a", 4)},
        {2, QVariant(), QStringLiteral("tab\there\\N \\ back\nline\r\"q\","), 1.0 / 3.0, QStringLiteral("-0.01"), QVariant(),
         QStringLiteral("1999-12-31 23:59:59"), 0, QByteArray("")},
        {3, QStringLiteral("refused"), QVariant(), 2.5, QStringLiteral("-5"), QStringLiteral("2026-03-07"), QVariant(), QVariant(), QVariant()},
        {4, QStringLiteral(""), QStringLiteral("\\x41"), 1.7976931348623157e308, QStringLiteral("0"), QStringLiteral("0001-01-01"),
         QStringLiteral("2026-01-01 00:00:00.001"), 1, QByteArray("\\x41")},
        {5, QStringLiteral("滚针 NULL"), QStringLiteral("\\."), 4.9406564584124654e-324, QStringLiteral("9999999999.99"),
         QStringLiteral("9999-12-31"), QStringLiteral("2026-03-09 12:00:00"), 0, QVariant()},
        {6, QStringLiteral("held"), QStringLiteral("x"), -2.2250738585072014e-308, QStringLiteral("3"), QStringLiteral("2026-03-10"),
         QVariant(), 1, QVariant()},
        {7, QStringLiteral("last"), QStringLiteral("y"), 123456789.123456789, QStringLiteral("4.25"), QStringLiteral("2026-03-11"),
         QVariant(), 0, QByteArray(1, '\x7f')},
    };
    // The list stands in the order of the ids from 1 to 7, which the comparison below relies on
    // when it looks up a row by its id.
    for (const QVariantList &r : rows)
        sql::exec(source.db(), QStringLiteral("INSERT INTO lines VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"), r);

    Run run;
    run.sourceSql(source, QStringLiteral("SQLITE"));
    run.targetSql(target, pg ? QStringLiteral("POSTGRES") : QStringLiteral("SQLITE"));
    QVERIFY(run.schema.load({QStringLiteral("lines")}, nullptr, {}));
    run.createSqlTarget(target.db(), 0);
    sql::exec(target.db(), QStringLiteral("CREATE UNIQUE INDEX lines_id ON lines (id)"));
    sql::exec(target.db(), QStringLiteral("INSERT INTO lines (id, name) VALUES (6, 'before')"));
    // The condition names id 3 so that row 3 alone is refused. Row 2 has the amount -0.01 and
    // passes because its id is not 3; for row 3 with -5 both halves of the check are false.
    sql::exec(target.db(), pg ? QStringLiteral("ALTER TABLE lines ADD CONSTRAINT positive CHECK (amount >= 0 OR id <> 3)")
                              : QStringLiteral("CREATE TRIGGER positive BEFORE INSERT ON lines WHEN NEW.id = 3 "
                                               "BEGIN SELECT RAISE(ABORT, 'amount must not be negative'); END"));

    QTemporaryDir problems;
    run.steps.dataMove().setProblemDirectory(problems.path());
    // Rows 1 to 4 and 5 to 7: the refused row and the held key are inside.
    run.steps.dataMove().setBatchSize(4);
    QList<qint64> progress;
    // The callback gets the rows read so far and the number expected in total, which has to be 7
    // at each call.
    QVERIFY(!run.steps.MoveTableData(0, [&](qint64 read, qint64 expected) { progress << read; QCOMPARE(expected, 7); }).complete);
    const MoveResult &r = run.steps.lastMove();
    // Rows 1, 2, 4, 5 and 7 arrive. Row 3 is the problem and row 6 the key violation, although
    // both stand in batches whose other rows are good.
    QCOMPARE(r.movedRecords, 5);
    QCOMPARE(r.problemRecords, 1);
    QCOMPARE(r.keyViolations, 1);
    // Progress counts the rows read and not those stored: the first batch of four reports 4
    // although its row 3 is refused, and the second ends at 7.
    QCOMPARE(progress, (QList<qint64>{4, 7}));
    QVERIFY2(r.problems.value(0).startsWith(QLatin1String("Row 3: ")), qPrintable(r.problems.join(QLatin1Char('\n'))));
    QCOMPARE(texts(desktop::readRecords(r.problemTable, {})).value(0).section(QLatin1Char('|'), 0, 1), QStringLiteral("3|refused"));
    QCOMPARE(texts(desktop::readRecords(r.keyViolationTable, {})).value(0).section(QLatin1Char('|'), 0, 1), QStringLiteral("6|held"));
    // The report row says how many rows were left out and where they are.
    const MoveSummary summary = summaryOf(r);
    QVERIFY(!summary.complete);
    QCOMPARE(summary.leftOut, QStringLiteral("Rows left out: 1 in problems.db, 1 in keyviol.db. Folder: ") + QDir::toNativeSeparators(problems.path()));

    QSqlQuery q = sql::exec(target.db(), QStringLiteral("SELECT id, name, memo, price, amount, due, stamped, paid, pic FROM lines ORDER BY id"));
    QList<int> arrived;
    while (q.next()) {
        const int id = q.value(0).toInt();
        arrived << id;
        // This row was in the target before the move. The source's row 6, named "held", must not
        // have replaced it.
        if (id == 6) {
            QCOMPARE(q.value(1).toString(), QStringLiteral("before"));
            continue;
        }
        // Ids begin at 1 and list positions at 0, so id 4 is compared with rows.at(3).
        const QVariantList &want = rows.at(id - 1);
        // A null is written out as a word before comparing, because toString() gives an empty text
        // for it and row 1's empty memo could otherwise not be told from row 3's missing one.
        for (int c : {1, 2})
            QCOMPARE(q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString(),
                     want.at(c).isNull() ? QStringLiteral("NULL") : want.at(c).toString());
        QCOMPARE(q.value(3).toDouble(), want.at(3).toDouble());
        // Read through its text, since a driver may hand over a NUMERIC as a number or as a text.
        // The value counts here and not the spelling, so 12.50 and 12.5 are equal.
        QCOMPARE(q.value(4).toString().toDouble(), want.at(4).toString().toDouble());
        QCOMPARE(q.value(5).isNull() ? QString() : q.value(5).toDate().toString(QStringLiteral("yyyy-MM-dd")), want.at(5).toString());
        // The stamp arrives as a QDateTime or as a text, depending on the driver. A text has its
        // blank replaced by T, the form the ISO parser reads.
        const QDateTime stamped = q.value(6).typeId() == QMetaType::QDateTime
                                      ? q.value(6).toDateTime()
                                      : QDateTime::fromString(q.value(6).toString().replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
        // Both sides are written with three digits of milliseconds, so "23:59:59" in the source
        // equals "23:59:59.000" from the target, while a lost .123 would show. Null becomes an
        // empty text on both sides.
        QCOMPARE(stamped.isValid() ? stamped.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QString(),
                 want.at(6).isNull() ? QString() : QDateTime::fromString(want.at(6).toString().replace(QLatin1Char(' '), QLatin1Char('T')),
                                                                          Qt::ISODateWithMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        // The value -1 stands for null, which keeps an unknown flag apart from false.
        QCOMPARE(q.value(7).isNull() ? -1 : int(q.value(7).toBool()), want.at(7).isNull() ? -1 : want.at(7).toInt());
        // Needed beside the comparison of the bytes: a null and an empty value both give an empty
        // byte array, and row 2 has empty bytes where row 5 has null.
        QCOMPARE(q.value(8).isNull(), want.at(8).isNull());
        QCOMPARE(q.value(8).toByteArray(), want.at(8).toByteArray());
    }
    // Row 3 is missing, and 6 is the target's own row. The ids also show that no good row was
    // stored twice when its batch was repeated.
    QCOMPARE(arrived, (QList<int>{1, 2, 4, 5, 6, 7}));
}

// The limits on a batch are tested with each of the engine rows as the target.
void TestVessmarkDataMove::wideRowsEndABatchByItsBytes_data()
{
    testdb::addEngineRows();
}

// A batch ends at its bytes before its rows: wide rows go a few at a time,
// narrow ones by the number of rows; every row arrives whole.
void TestVessmarkDataMove::wideRowsEndABatchByItsBytes()
{
    TESTDB_OPEN(target);
    const bool pg = target.engine() == QLatin1String("postgres");
    testdb::Scratch source(QStringLiteral("sqlite"));
    QVERIFY2(source.ready(), qPrintable(source.problem()));
    // Row i is filled with the character numbered 19968 + i, so a row that arrives in the wrong
    // place or with another row's text is noticed.
    sql::exec(source.db(), QStringLiteral("CREATE TABLE notes (id INTEGER NOT NULL PRIMARY KEY, body TEXT)"));
    // Rows 1 to 30 hold 2,000 characters each, rows 31 to 60 one.
    sql::exec(source.db(), QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                                          "INSERT INTO notes SELECT i, CASE WHEN i <= 30 THEN printf('%.2000c', char(19968 + i)) "
                                          "ELSE char(19968 + i) END FROM n"));
    Run run;
    run.sourceSql(source, QStringLiteral("SQLITE"));
    run.targetSql(target, pg ? QStringLiteral("POSTGRES") : QStringLiteral("SQLITE"));
    QVERIFY(run.schema.load({QStringLiteral("notes")}, nullptr, {}));
    run.createSqlTarget(target.db(), 0);
    // With this limit alone the 60 rows would go in three batches of 20; the limit on bytes below
    // has to end the batches of wide rows sooner.
    run.steps.dataMove().setBatchSize(20);
    // About five wide rows.
    run.steps.dataMove().setBatchBytes(20000);
    QList<qint64> progress;
    QVERIFY(run.steps.MoveTableData(0, [&](qint64 read, qint64) { progress << read; }).complete);

    QList<qint64> batches;
    // The callback reports running totals, so each batch is the difference to the total before it:
    // 5, 10, 15 gives three batches of 5.
    for (qsizetype i = 0; i < progress.size(); ++i)
        batches << progress.at(i) - (i > 0 ? progress.at(i - 1) : 0);
    // The wide rows a few at a time (some 4 kB each), then the narrow rows twenty at a time.
    QCOMPARE(batches.mid(batches.size() - 2), (QList<qint64>{20, 10}));
    const QList<qint64> wide = batches.mid(0, batches.size() - 2);
    // The sum is exactly 30 if a batch ends at the last wide row. With five rows a batch that
    // gives six batches of 5, followed by 20 and 10 narrow ones.
    QCOMPARE(std::accumulate(wide.cbegin(), wide.cend(), qint64(0)), 30);
    // The band leaves room for how the bytes are counted. At two bytes a character a wide row
    // takes 4,000 bytes and five reach 20,000; at three bytes it takes 6,000 and the fourth row
    // passes the limit.
    for (qint64 rows : wide)
        QVERIFY2(rows >= 3 && rows <= 7, qPrintable(QString::number(rows)));
    QCOMPARE(run.steps.lastMove().movedRecords, 60);
    QCOMPARE(testdb::rowTexts(target.db(), QStringLiteral("SELECT id, length(body), substr(body, 1, 1) FROM notes ORDER BY id")),
             testdb::rowTexts(source.db(), QStringLiteral("SELECT id, length(body), substr(body, 1, 1) FROM notes ORDER BY id")));
    // One wide row is compared in full, as the query above looks at the length and the first
    // character and would miss damage further in.
    QCOMPARE(testdb::rowTexts(target.db(), QStringLiteral("SELECT body FROM notes WHERE id = 17")),
             QStringList{QString(2000, QChar(19968 + 17))});
}

void TestVessmarkDataMove::datesAndTimesGoToSqliteInItsForm_data()
{
    // The kind of column is passed as an int and cast back to Logical in the test.
    QTest::addColumn<int>("logical");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");   // null: refused
    const auto date = int(Logical::Date);
    const auto stamp = int(Logical::Timestamp);
    QTest::newRow("date as stored") << date << QVariant("2026-03-04") << QVariant("2026-03-04");
    QTest::newRow("date with blanks") << date << QVariant(" 2026-03-04 ") << QVariant("2026-03-04");
    // Dates stored as text keep a time of day the column holds.
    QTest::newRow("date of a time stamp") << date << QVariant("2026-03-04 08:09:10") << QVariant("2026-03-04 08:09:10");
    QTest::newRow("date of year 1") << date << QVariant("0001-01-01") << QVariant("0001-01-01");
    QTest::newRow("date value") << date << QVariant(QDate(2026, 3, 4)) << QVariant("2026-03-04");
    // The form is right but the day does not exist, so the value has to be checked against the
    // calendar and not just by its pattern.
    QTest::newRow("no such day") << date << QVariant("2026-02-30") << QVariant();
    // Month and day need two digits; a date in a looser spelling is refused and not repaired.
    QTest::newRow("not a date") << date << QVariant("2026-3-4") << QVariant();
    QTest::newRow("stamp as stored") << stamp << QVariant("2026-03-04 08:09:10") << QVariant("2026-03-04 08:09:10");
    QTest::newRow("stamp with ms") << stamp << QVariant("2026-03-04 08:09:10.123") << QVariant("2026-03-04 08:09:10.123");
    // A fraction of nothing but zeros is dropped, while .123 above keeps its digits.
    QTest::newRow("stamp with no ms") << stamp << QVariant("2026-03-04 08:09:10.000") << QVariant("2026-03-04 08:09:10");
    // QTime holds no more than milliseconds, so six digits can survive only if the text itself
    // goes on and is not rebuilt from a QDateTime.
    QTest::newRow("stamp with microseconds") << stamp << QVariant("9999-12-31 23:59:59.999999") << QVariant("9999-12-31 23:59:59.999999");
    QTest::newRow("time with microseconds") << int(Logical::Time) << QVariant("23:59:59.999999") << QVariant("23:59:59.999999");
    QTest::newRow("stamp with T") << stamp << QVariant("2026-03-04T08:09:10") << QVariant("2026-03-04 08:09:10");
    QTest::newRow("stamp of a date") << stamp << QVariant("2026-03-04") << QVariant("2026-03-04 00:00:00");
    // Five milliseconds are written as .005; without the leading zeros the stamp would mean half a
    // second.
    QTest::newRow("stamp value") << stamp << QVariant(QDateTime(QDate(2026, 3, 4), QTime(8, 9, 10, 5))) << QVariant("2026-03-04 08:09:10.005");
    // The end of a day is the next day's start, not the start of the same day.
    QTest::newRow("end of day") << stamp << QVariant("2026-03-04 24:00:00") << QVariant("2026-03-05 00:00:00");
    // Seconds may be missing at the end of a day, and the step to the next day carries over into
    // month and year.
    QTest::newRow("end of year") << stamp << QVariant("2026-12-31 24:00") << QVariant("2027-01-01 00:00:00");
    // 24:00:00 is the last moment accepted; one second more belongs to no day and is refused.
    QTest::newRow("after the end of day") << stamp << QVariant("2026-03-04 24:00:01") << QVariant();
    QTest::newRow("minute 60") << stamp << QVariant("2026-03-04 08:60:00") << QVariant();
    QTest::newRow("no such day stamp") << stamp << QVariant("2026-02-30 08:09:10") << QVariant();
}

// SQLite keeps dates and time stamps as text: a value already in that form
// goes on as it is, any other valid one is written in it, an invalid one is
// refused.
void TestVessmarkDataMove::datesAndTimesGoToSqliteInItsForm()
{
    QFETCH(int, logical);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    const LanguageDriver language = LanguageDriver::defaultDriver();
    // The third argument asks for dates as texts, the form SQLite stores; the cell test below
    // passes its textDates flag in the same place.
    const ValueConverter converter(language, false, true);
    TargetColumn column;
    column.logical = Logical(logical);
    ValueConverter::Refusal refusal;
    const std::optional<QVariant> converted = converter.convert(value, column, &refusal);
    // The converter gives no value when it refuses, and a null in the expected column stands for
    // that case. A refusal also has to come with a reason, since that text is what the user gets
    // to see beside the row.
    QCOMPARE(converted.has_value(), !expected.isNull());
    if (converted)
        QCOMPARE(converted->toString(), expected.toString());
    else
        QVERIFY(!refusal.why.isEmpty());
}

namespace {

// A value as an SQL target stores it, alike for a cell and a QVariant: its
// kind and its value (a double to the bit, a flag as 0 or 1, a date as
// COPY writes it).
QString stored(const QVariant &v)
{
    // The letter in front keeps kinds apart that would look alike as plain text: the integer 1 is
    // "i:1", the text "1" is "t:1". Flags share the "i:" of integers and dates the "t:" of texts,
    // because they are stored that way.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("null");
    case QMetaType::Bool:
        return QStringLiteral("i:%1").arg(v.toBool() ? 1 : 0);
    case QMetaType::Int: case QMetaType::LongLong:
        return QStringLiteral("i:%1").arg(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        quint64 bits = 0;
        // Comparing the bits tells -0.0 from 0.0, which == calls equal. Copying them is the
        // defined way to read a double's bits in C++. As an example, 1.0 gives
        // "r:3ff0000000000000".
        std::memcpy(&bits, &d, sizeof bits);
        return QStringLiteral("r:%1").arg(bits, 16, 16, QLatin1Char('0'));
    }
    case QMetaType::QString:
        return QStringLiteral("t:") + v.toString();
    case QMetaType::QByteArray:
        return QStringLiteral("b:") + QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::QDate:
        return QStringLiteral("t:") + v.toDate().toString(Qt::ISODate);
    // A type that is not expected is marked with a question mark, so it cannot pass for one of the
    // known kinds.
    default:
        return QStringLiteral("?") + v.toString();
    }
}

} // namespace

// A value the cell conversion takes arrives exactly as the converted way
// gives it, on SQLite and on PostgreSQL, from SQLite's stored values and
// from PostgreSQL's texts: values at the edges of each kind of column, and
// values the converted way changes or refuses (which the cells must leave
// to it).
void TestVessmarkDataMove::cellsTakeValuesAsTheConvertedWayGivesThem()
{
    using L = Logical;
    QList<TargetColumn> columns;
    // Sixteen columns, given as kind, width, digits and decimals, where 0 sets no limit. The
    // String of width 3 takes "abc" but has no room for a date, and the Bcd with 5 digits and 2
    // decimals tests rounding and overflow beside one without limits.
    for (const auto &[logical, width, digits, decimals] : QList<std::tuple<L, int, int, int>>{
             {L::String, 0, 0, 0}, {L::String, 3, 0, 0}, {L::Memo, 0, 0, 0}, {L::Int16, 0, 0, 0}, {L::Int32, 0, 0, 0},
             {L::Int64, 0, 0, 0}, {L::AutoInc, 0, 0, 0}, {L::Float, 0, 0, 0}, {L::Money, 0, 0, 0}, {L::Bcd, 0, 0, 0},
             {L::Bcd, 0, 5, 2}, {L::Bool, 0, 0, 0}, {L::Date, 0, 0, 0}, {L::Time, 0, 0, 0}, {L::Timestamp, 0, 0, 0},
             {L::Blob, 0, 0, 0}}) {
        TargetColumn c;
        c.name = logicalName(logical);
        c.logical = logical;
        c.width = width;
        c.digits = digits;
        c.decimals = decimals;
        columns << c;
    }
    // SQLite's values as it stores them, whatever the column.
    const QList<QByteArray> texts = {"", "0", "1", "2", "no", "Yes", "t", "f", "abc", "深沟球", "\xff", "12.50", "-0.500", "1e3", " 12",
                                     "0012", "-0", "9223372036854775808", "2024-01-01", "2024-01-01 10:30:00", "2024-01-01 00:00:00",
                                     "2024-01-01T10:30:00", "2024-02-30", "24:00:00", "12:34:56", "12:34:56.5000", "12:34:56.1234567",
                                     "2024-01-01 12:34:56.1234567", "infinity", "\\x00ff"};
    // Starts with a null cell; integers, doubles, texts and bytes follow, because a SQLite column
    // can hold a value of any of these kinds whatever its declared type.
    QList<Cell> sqlite = {Cell::null()};
    // The integers lie just past the limits of narrower types: 32768 for 16 bits, 2147483648 for
    // 32 bits, and 2^53 + 1, the first whole number a double cannot hold.
    for (qint64 n : {qint64(0), qint64(1), qint64(2), qint64(-1), qint64(32768), qint64(2147483648), qint64(1) << 53,
                     (qint64(1) << 53) + 1, std::numeric_limits<qint64>::min()})
        sqlite << Cell::ofInteger(n);
    for (double d : {0.0, -0.0, 0.5, 1.0, 0.1, 1e-7, 1e22, 5e-324, 123456789.125, std::numeric_limits<double>::infinity()})
        sqlite << Cell::ofReal(d);
    for (const QByteArray &t : texts)
        sqlite << Cell::ofText(t.constData(), t.size());
    // The length is given because the second value begins with a zero byte, and because an empty
    // value of bytes is not the same as null.
    sqlite << Cell::ofBytes("", 0) << Cell::ofBytes("\x00\x01", 2);
    // PostgreSQL's texts by the kind of their column.
    const QList<std::pair<L, QByteArray>> postgres = {
        {L::Int64, "0"}, {L::Int64, "-5"}, {L::Int64, "9223372036854775807"}, {L::Int32, "40000"}, {L::Float, "NaN"},
        {L::Float, "Infinity"}, {L::Float, "-0"}, {L::Float, "0.1"}, {L::Float, "1e+100"}, {L::Float, "9007199254740993"},
        {L::Bool, "t"}, {L::Bool, "f"}, {L::Bcd, "-0.500"}, {L::Bcd, "12345678901234567890.1234567891"}, {L::Bcd, "NaN"},
        {L::Bcd, "123.45"}, {L::Date, "2024-02-29"}, {L::Date, "infinity"}, {L::Date, "0044-03-15 BC"}, {L::Date, "10000-01-01"},
        {L::Time, "24:00:00"}, {L::Time, "12:34:56.789012"}, {L::Time, "12:00:00"}, {L::Timestamp, "2024-01-01 10:00:00"},
        {L::Timestamp, "2024-01-01 10:00:00.5"}, {L::Timestamp, "infinity"}, {L::Blob, "\\x"}, {L::Blob, "\\x00ff"},
        {L::Memo, "abc"}, {L::Memo, "t"}, {L::Memo, "12"}, {L::Memo, "2024-01-01"}, {L::Memo, "\\x00"}, {L::TimestampTz, "2024-01-01 10:00:00+08"}};

    struct Target {
        const char *name;
        bool textDates;
        ValueForms forms;
    };
    // The two targets accept different forms of a value. SQLite stores whatever kind it is given
    // and has no NaN, which it would turn into null; PostgreSQL takes fractions as texts here, so
    // their digits are not changed by a double.
    ValueForms onSqlite, onPostgres;
    onSqlite.unicode = onPostgres.unicode = true;
    onSqlite.anyValue = onSqlite.noNaN = true;
    onPostgres.fractionsAsText = true;
    const LanguageDriver language = LanguageDriver::defaultDriver();
    QStringList differ;
    // There are 52 SQLite cells and 34 PostgreSQL texts, each tried on 16 columns and 2 targets:
    // 86 × 16 × 2 = 2752 conversions. The two counters split that number, and the last check makes
    // sure neither way is tested by just a few values.
    int taken = 0, left = 0;
    for (const Target &target : {Target{"sqlite", true, onSqlite}, Target{"postgres", false, onPostgres}}) {
        const ValueConverter converter(language, false, target.textDates, target.forms);
        // Tries one value on every column in both ways. The same value comes in twice, as the cell
        // for the direct conversion and as the QVariant a reader would give for the converted way.
        const auto check = [&](CellSource source, L kind, const Cell &in, const QVariant &read) {
            for (const TargetColumn &column : columns) {
                CellConversion cells(source, {kind}, {column}, target.textDates, target.forms);
                Cell out;
                // A false result means the cell conversion leaves this value to the converted way.
                // That is allowed for whatever value, so it is counted and not compared.
                if (!cells.convert(&in, &out)) {
                    ++left;
                    continue;
                }
                ++taken;
                ValueConverter::Refusal refusal;
                const std::optional<QVariant> converted = converter.convert(read, column, &refusal);
                const QString got = stored(variantOf(out));
                // If the converter refuses, the wanted text begins with "refused", which no result
                // of stored() does. A cell taken where the converter refuses therefore shows up as
                // a difference.
                const QString want = converted ? stored(*converted) : QStringLiteral("refused: ") + refusal.why;
                // Differences are collected and compared with an empty list at the end, so one run
                // shows the complete list and not just the first.
                if (got != want)
                    differ << QStringLiteral("%1 %2 → %3 %4: %5, converted %6")
                                  .arg(source == CellSource::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres"),
                                       stored(read), QString::fromLatin1(target.name), column.name, got, want);
            }
        };
        // The kind is Unknown because a SQLite value brings its own type with it. A PostgreSQL
        // text does not, so the loop below passes the kind of its column.
        for (const Cell &in : sqlite)
            check(CellSource::Sqlite, L::Unknown, in, variantOf(in));
        for (const auto &[kind, text] : postgres) {
            const Cell in = Cell::ofText(text.constData(), text.size());
            check(CellSource::PostgresText, kind, in, PostgresRowReader::variant(kind, in));
        }
    }
    QCOMPARE(differ, QStringList());
    // Both ways are taken by many values.
    QVERIFY2(taken > 300 && left > 300, qPrintable(QStringLiteral("%1 taken, %2 left").arg(taken).arg(left)));
}

// The same two goods are written once as a Paradox and once as a dBASE table, and the expected
// rows in SQLite are the same for both.
void TestVessmarkDataMove::desktopTablesMoveToSqlite_data()
{
    QTest::addColumn<QString>("tableType");
    QTest::newRow("paradox") << QStringLiteral("PARADOX");
    QTest::newRow("dbase") << QStringLiteral("DBASE");
}

// Paradox and dBASE tables in GBK arrive in SQLite with their texts, numbers
// and dates.
void TestVessmarkDataMove::desktopTablesMoveToSqlite()
{
    QFETCH(QString, tableType);
    QTemporaryDir dir;
    const bool dbase = tableType == QLatin1String("DBASE");
    // The two formats describe the same four columns differently: dBASE numbers have a width and
    // decimals in digits, while the Paradox Long, Number and Date have a fixed size and are given
    // 0.
    const QList<DesktopField> fields = dbase
        ? QList<DesktopField>{{QStringLiteral("ID"), drivers::dbf::Numeric, 6, 0}, {QStringLiteral("NAME"), drivers::dbf::Character, 20, 0},
                              {QStringLiteral("AMOUNT"), drivers::dbf::Numeric, 10, 2}, {QStringLiteral("DUE"), drivers::dbf::Date, 8, 0}}
        : QList<DesktopField>{{QStringLiteral("ID"), drivers::px::Long, 0, 0}, {QStringLiteral("NAME"), drivers::px::Alpha, 20, 0},
                              {QStringLiteral("AMOUNT"), drivers::px::Number, 0, 0}, {QStringLiteral("DUE"), drivers::px::Date, 0, 0}};
    const QString file = dir.filePath(dbase ? QStringLiteral("GOODS.DBF") : QStringLiteral("GOODS.DB"));
    {
        // The writer lives in its own block and is closed there, so the file is finished and let
        // go before the move opens it as a source.
        auto writer = dbase ? DesktopTableWriter::createDbase(file, fields, LanguageDriver::defaultDriver())
                            : DesktopTableWriter::createParadox(file, fields, LanguageDriver::defaultDriver());
        writer->append({1, gbkText, 12.5, QDate(2026, 3, 4)});
        writer->append({2, QStringLiteral("滚针轴承"), 0.25, QVariant()});
        writer->close();
    }
    TESTDB_OPEN_SQLITE(target);
    Run run;
    run.sourceDirectory(dir.path());
    run.targetSql(target, QStringLiteral("SQLITE"));
    // The source is named by its file, GOODS.DBF or GOODS.DB, while the table created from the
    // mapping is called GOODS without the extension, as the query below shows.
    QVERIFY(run.schema.load({QFileInfo(file).fileName()}, nullptr, {}));
    run.createSqlTarget(target.db(), 0);
    QVERIFY2(run.steps.MoveTableData(0).complete, qPrintable(run.steps.lastMove().problems.join(QLatin1Char('\n'))));
    QCOMPARE(run.steps.lastMove().movedRecords, 2);
    // Without a left out row no table for them is reported.
    QVERIFY(run.steps.lastMove().problemTable.isEmpty());
    QCOMPARE(testdb::rowTexts(target.db(), QStringLiteral("SELECT ID, NAME, AMOUNT, DUE FROM GOODS ORDER BY ID"), {}, QStringLiteral("-")),
             QStringList({QStringLiteral("1|") + gbkText + QStringLiteral("|12.5|2026-03-04"), QStringLiteral("2|滚针轴承|0.25|-")}));
}

// SQLite into a Paradox directory: the table is created empty, filled with
// the rows in GBK, keyed by its primary index afterwards; an existing table
// asks first, and appending the same rows again puts them into "keyviol".
void TestVessmarkDataMove::desktopTargetCreateAppendAndKey()
{
    TESTDB_OPEN_SQLITE(source);
    sql::exec(source.db(), QStringLiteral("CREATE TABLE customer (id INTEGER NOT NULL, name VARCHAR(20))"));
    // Eleven GBK characters take 22 bytes, more than the 20 of the Alpha field.
    for (const QVariantList &r : QList<QVariantList>{{3, gbkText}, {1, QStringLiteral("滚针")}, {2, emoji},
                                                     {4, QStringLiteral("滚").repeated(11)}})
        sql::exec(source.db(), QStringLiteral("INSERT INTO customer (id, name) VALUES (?, ?)"), r);
    // The directory holds the target and, as no other directory is set for this run, the tables of
    // left out rows too.
    QTemporaryDir dir;
    Run run;
    run.sourceSql(source, QStringLiteral("SQLITE"));
    run.targetDirectory(dir.path(), QStringLiteral("PARADOX"));
    QVERIFY(run.schema.load({QStringLiteral("customer")}, nullptr, {}));
    QStringList asked;
    OverwriteAnswer answer = OverwriteAnswer::Cancel;
    // The prompt reads answer through a reference, so assigning to it later in the test changes
    // the reply. The list of names shows when the user would have been asked.
    run.steps.setOverwritePrompt([&](const QString &name) { asked << name; return answer; });

    // The table does not exist yet, so it is created without a question.
    QVERIFY(run.steps.CreateDesktopTable(0));
    QVERIFY(asked.isEmpty());
    const QString table = dir.filePath(QStringLiteral("customer.db"));
    QVERIFY(QFileInfo::exists(table));
    QVERIFY(!run.steps.MoveTableData(0).complete);
    // Row 2 has a character GBK lacks and counts as unencodable. It is one of the 2 problem
    // records as well; the other is row 4, which is too long. Rows 3 and 1 make up the two moved.
    QCOMPARE(run.steps.lastMove().unencodableTexts, 1);
    QCOMPARE(run.steps.lastMove().movedRecords, 2);
    QCOMPARE(run.steps.lastMove().problemRecords, 2);
    QVERIFY(run.steps.lastMove().problems.last().startsWith(QLatin1String("Row 4: name: the text is longer than 20 bytes")));
    QCOMPARE(QFileInfo(run.steps.lastMove().problemTable).absolutePath(), QFileInfo(table).absolutePath());

    run.schema.TableMappings[0].TgtIndexes = {index({}, {}, true, {1}, 0)};
    run.steps.AddTargetIndex(0, 0);
    QCOMPARE(run.schema.TableMappings[0].TgtIndexes.at(0).name, QStringLiteral("customer0"));
    const TableSchema keyed = desktop::readParadox(table, {});
    QCOMPARE(keyed.indexes.size(), 1);
    QVERIFY(keyed.indexes.at(0).primary);
    // The rows were moved as 3, 1 and now read 1, 3: adding the primary index puts the records in
    // key order.
    QCOMPARE(texts(desktop::readRecords(table, {})), QStringList({QStringLiteral("1|滚针"), QStringLiteral("3|") + gbkText}));

    // The existing table: Cancel leaves it, Append adds to it.
    QVERIFY(!run.steps.CreateDesktopTable(0));
    QCOMPARE(asked, QStringList({QStringLiteral("customer")}));
    answer = OverwriteAnswer::Append;
    QVERIFY(run.steps.CreateDesktopTable(0));
    // The two rows the table could not take are removed so that they do not disturb the counts.
    // The source then holds 3 and 1, which the target already has, and the new 0.
    sql::exec(source.db(), QStringLiteral("DELETE FROM customer WHERE id IN (2, 4)"));
    sql::exec(source.db(), QStringLiteral("INSERT INTO customer (id, name) VALUES (0, '新')"));
    QVERIFY(!run.steps.MoveTableData(0).complete);
    QCOMPARE(run.steps.lastMove().keyViolations, 2);
    // The table kept its key while appending, so the new row 0 is found at the front and not at
    // the end.
    QCOMPARE(texts(desktop::readRecords(table, {})),
             QStringList({QStringLiteral("0|新"), QStringLiteral("1|滚针"), QStringLiteral("3|") + gbkText}));
    QCOMPARE(texts(desktop::readRecords(run.steps.lastMove().keyViolationTable, {})).size(), 2);

    // Overwrite starts the table afresh, once its new rows are in: until
    // then it keeps its rows and its key.
    answer = OverwriteAnswer::Overwrite;
    QVERIFY(run.steps.CreateDesktopTable(0));
    // Between the answer and the move the old table has to be untouched, with its three rows and
    // its index; if the move failed now, nothing would be lost.
    QCOMPARE(desktop::readRecords(table, {}).size(), 3);
    QCOMPARE(desktop::readParadox(table, {}).indexes.size(), 1);
    QVERIFY(run.steps.MoveTableData(0).complete);
    // The order is the source's again, 3, 1, 0, because the fresh table has no key that would sort
    // it.
    QCOMPARE(texts(desktop::readRecords(table, {})),
             QStringList({QStringLiteral("3|") + gbkText, QStringLiteral("1|滚针"), QStringLiteral("0|新")}));
    QVERIFY(desktop::readParadox(table, {}).indexes.isEmpty());

    // A key held twice refuses the primary index and leaves the table as it was.
    QVERIFY(run.steps.MoveTableData(0).complete);
    // The overwriting ended with the first move, so the second one added the same three rows
    // again. Without a key nothing stopped them, and the table now has 6 rows with the ids 3, 1
    // and 0 twice each.
    QVERIFY_THROWS_EXCEPTION(EngineError, run.steps.AddTargetIndex(0, 0));
    QVERIFY(run.schema.TableMappings.at(0).TgtIndexes.at(0).primary);
    QVERIFY(desktop::readParadox(table, {}).indexes.isEmpty());
    QCOMPARE(desktop::readRecords(table, {}).size(), 6);
}

// Run once in each character set, because it decides which texts can be written and how many bytes
// they take in a field.
void TestVessmarkDataMove::sqliteValuesIntoDbaseAsConverted_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("GBK") << QStringLiteral("GBK");
    QTest::newRow("UTF8") << QStringLiteral("UTF8");
}

// A SQLite source's values go into a dBASE table byte for byte as converted
// values written by the table writer would, and every refusal is the same,
// in the same order: each kind of value (SQLite keeps them as given) in each
// kind of field, the rest of its row values the field takes.
void TestVessmarkDataMove::sqliteValuesIntoDbaseAsConverted()
{
    QFETCH(QString, language);
    const LanguageDriver charset = *LanguageDriver::load(language);
    using namespace drivers::dbf;
    // Eleven fields with different widths and decimals, so a number can fit one and be too long
    // for another. Logical is written with its namespace because vess has a type of the same name.
    const QList<DesktopField> fields = {{QStringLiteral("NAME"), Character, 8}, {QStringLiteral("NOTE"), Memo},
                                        {QStringLiteral("SMALL"), Numeric, 4}, {QStringLiteral("MID"), Numeric, 9},
                                        {QStringLiteral("BIG"), Numeric, 18}, {QStringLiteral("WIDE"), Numeric, 20},
                                        {QStringLiteral("AMOUNT"), Numeric, 12, 2}, {QStringLiteral("PRICE"), Float, 20, 4},
                                        {QStringLiteral("TINY"), Float, 6, 3}, {QStringLiteral("DAY"), Date},
                                        {QStringLiteral("OK"), drivers::dbf::Logical}};
    using L = qlonglong;
    // One list per field, in the order of the fields above, of values that field accepts. A list
    // may have its own length, since the rows below go round in it.
    const QList<QVariantList> taken = {
        {QStringLiteral("abc"), QStringLiteral("深沟"), QString(""), QVariant(), QStringLiteral("12345678")},
        {QStringLiteral("长备注 ").repeated(40), QStringLiteral("x"), QString(""), QVariant(), QStringLiteral("a\\tb\\n").repeated(300)},
        {L(0), L(-999), L(9999), L(12)},
        {L(999999999), L(-5), QVariant()},
        {L(123456789012345), L(-1)},
        // Values each field holds exactly; those it cannot hold are among anyValues.
        {L(9007199254740992), 2.0, -25.0, 0.0},
        {12.5, 0.12, -0.13, L(1234), 0.05, -0.01, 1e8},
        {3.1416, 1e-4, 0.0005, -0.0, 123456789.1234, L(-42)},
        {1.5, -0.001, 9.999, 99.99},
        {QStringLiteral("2024-02-29"), QStringLiteral("1999-12-31"), QStringLiteral("0001-01-01")},
        {L(1), L(0)}};
    const QVariantList anyValues = {
        QVariant(), L(0), L(-1), L(32768), L(-32769), L(2147483648), L(9007199254740993), L(-123456789012), 0.125, -0.125, 2.5,
        -0.0, 1e-300, 12345.675, 1e15, 1e20, std::numeric_limits<double>::infinity(), 0.1, 3.0, QString(""),
        QStringLiteral("abc"), QStringLiteral("abcdefghi"), QStringLiteral("深沟"), gbkText, emoji, QStringLiteral("2024-02-29"),
        QStringLiteral("2023-02-29"), QStringLiteral(" 2024-01-05"), QStringLiteral("2024-01-05 10:11:12"), QStringLiteral("0000-01-01"),
        QStringLiteral("true"), QStringLiteral("0"), QStringLiteral("no"), QStringLiteral("Yes"), 1.0, QStringLiteral("12.50"),
        QStringLiteral("1e3"),
        QByteArray("\x01\x02", 2), QByteArray("")};
    // Row r: field r % fields of any kind, the others taken.
    QList<QVariantList> rows;
    // 39 values times 11 fields give 429 rows. In row 24, for example, 24 % 11 = 2 picks the field
    // SMALL and 24 / 11 = 2 picks the value -1; NAME then gets its value number 24 % 5 = 4,
    // "12345678". With one doubtful value a row, a refusal can be traced to its cause.
    for (int r = 0; r < anyValues.size() * fields.size(); ++r) {
        QVariantList row;
        for (int c = 0; c < fields.size(); ++c)
            row << (c == r % fields.size() ? anyValues.at(r / fields.size()) : taken.at(c).at(r % taken.at(c).size()));
        rows << row;
    }

    TESTDB_OPEN_SQLITE(source);
    QStringList columns, marks;
    for (const DesktopField &f : fields) {
        columns << f.name + QStringLiteral(" BLOB");   // no affinity: each value stays as given
        marks << QStringLiteral("?");
    }
    sql::exec(source.db(), QStringLiteral("CREATE TABLE t (%1)").arg(columns.join(QStringLiteral(", "))));
    for (const QVariantList &row : rows)
        sql::exec(source.db(), QStringLiteral("INSERT INTO t VALUES (%1)").arg(marks.join(QStringLiteral(", "))), row);

    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("t.dbf"));
    // The empty table is made and closed beforehand, so the move fills an existing one and
    // CreateDesktopTable is not needed here.
    DesktopTableWriter::createDbase(table, fields, charset)->close();
    Run run;
    run.sourceSql(source, QStringLiteral("SQLITE"));
    run.targetDirectory(dir.path(), QStringLiteral("DBASE"));
    // Has to follow targetDirectory, which sets the default language.
    run.engine.state().TargetLangDriver = charset;
    QVERIFY(run.schema.load({QStringLiteral("t")}, nullptr, {}));
    // The same number is used for the expected table below, because it affects the order of the
    // messages. A value refused in conversion is reported when its row is read, one refused by the
    // writer when its batch is written; so the writer's message for row 2 can come after the
    // converter's for row 5.
    constexpr int batchRows = 7;
    run.steps.dataMove().setBatchSize(batchRows);
    run.steps.dataMove().setProblemDirectory(dir.filePath(QStringLiteral("problems")));
    // The directory has to exist before the move writes the left out rows into it.
    QDir().mkpath(dir.filePath(QStringLiteral("problems")));
    run.steps.MoveTableData(0);
    // A copy and not a reference, because the messages are edited below before they are compared.
    MoveResult moved = run.steps.lastMove();

    // The same rows converted and written batch by batch, as the rows of any
    // other source are.
    const QString expectedTable = dir.filePath(QStringLiteral("expected/t.dbf"));
    // A directory of its own lets the expected table have the same file name as the moved one.
    QDir().mkpath(QFileInfo(expectedTable).path());
    // The layout is read back from the table on disk, so the expected rows are built on the fields
    // and the language as the file records them.
    const desktopfiles::Layout layout = desktopfiles::layoutOf(table);
    const QList<TargetColumn> targets = targetColumns(*drivers::find(QStringLiteral("DBASE")), [&] {
        QList<FieldDesc> descs;
        // Field numbers count from 1, and the size is passed a second time as the last value.
        for (const DesktopField &f : layout.fields)
            descs << FieldDesc{int(descs.size()) + 1, f.name, f.type, f.size, f.decimals, f.size};
        return descs;
    }(), true);
    const ValueConverter converter(charset, true, false);
    // The values are checked in the run's character set and written in the table's.
    auto writer = DesktopTableWriter::createDbase(expectedTable, fields, layout.language);
    QStringList problems;
    int movedRows = 0, unencodable = 0;
    QList<std::pair<int, QVariantList>> batch;
    // Writes the waiting rows one by one. A row the writer refuses is reported under its number in
    // the source, and the rows after it are still written.
    const auto writeBatch = [&] {
        for (const auto &[number, values] : std::as_const(batch)) {
            try {
                writer->append(values);
                ++movedRows;
            } catch (const EngineError &e) {
                problems << QStringLiteral("Row %1: %2").arg(number).arg(e.text());
            }
        }
        batch.clear();
    };
    for (int r = 0; r < rows.size(); ++r) {
        QVariantList values;
        for (int c = 0; c < fields.size(); ++c) {
            ValueConverter::Refusal refusal;
            // The first refused value ends the row, so a row yields one message at most even if a
            // later field would be refused too.
            const std::optional<QVariant> v = converter.convert(rows.at(r).at(c), targets.at(c), &refusal);
            if (!v) {
                unencodable += refusal.unencodable ? 1 : 0;
                problems << QStringLiteral("Row %1: %2: %3").arg(r + 1).arg(targets.at(c).name, refusal.why);
                break;
            }
            values << *v;
        }
        // A row cut short by a refusal has fewer values than fields and is not queued. It keeps
        // its number all the same: the next good row is still numbered by its place in the source.
        if (values.size() == fields.size()) {
            batch << std::make_pair(r + 1, values);
            if (batch.size() == batchRows)
                writeBatch();
        }
    }
    // Writes what is left after the last full batch; without it up to six rows would be missing
    // from the expected table.
    writeBatch();
    writer->close();

    // The writer names the file it writes: the move's is a fresh copy beside the table.
    static const QRegularExpression file(QStringLiteral("/\\S*/t\\.dbf"));
    QCOMPARE(moved.problems.replaceInStrings(file, QStringLiteral("t.dbf")), problems.replaceInStrings(file, QStringLiteral("t.dbf")));
    QCOMPARE(moved.movedRecords, movedRows);
    QCOMPARE(moved.unencodableTexts, unencodable);
    // Both ways are taken by many rows.
    QVERIFY(movedRows > 150);
    QVERIFY(problems.size() > 150);
    // Reads a file whole. The comparison of the tables starts at byte 4, which leaves out the day
    // of writing and with it byte 0 as well.
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Bytes 1-3 are the day the file was written.
    QCOMPARE(bytes(table).mid(4), bytes(expectedTable).mid(4));
    // The memo texts of the field NOTE lie in this second file, which has to be equal from its
    // first byte.
    QCOMPARE(bytes(dir.filePath(QStringLiteral("t.dbt"))), bytes(dir.filePath(QStringLiteral("expected/t.dbt"))));
}

// What each target makes of an index before it is created.
void TestVessmarkDataMove::indexDescriptorsByTarget()
{
    QTemporaryDir dir;
    Run run;
    run.targetDirectory(dir.path(), QStringLiteral("DBASE"));
    TTableMapping &m = run.addDesktopTable(QStringLiteral("DUES"), QStringLiteral("DBASE"));
    // A number, a date and a text are the three kinds of field that enter a dBASE key expression
    // differently.
    m.TgtFields = {{1, QStringLiteral("AMOUNT"), drivers::dbf::Numeric, 10, 2, 10},
                   {2, QStringLiteral("DUE"), drivers::dbf::Date, 0, 0, 8},
                   {3, QStringLiteral("NOTE"), drivers::dbf::Character, 20, 0, 20}};
    m.TgtIndexes = {index(QStringLiteral("A").repeated(40), {}, false, {1, 2, 3}), index(QStringLiteral("ONE"), {}, false, {3}),
                    index(QStringLiteral("GONE"), {}, false, {})};
    // The descriptor is rewritten before the step reports that it cannot create the index, so its
    // changes can be checked after the error.
    const QString refused = unsupportedText([&] { run.steps.AddTargetIndex(0, 0); });
    QVERIFY2(refused.endsWith(QLatin1String(": not supported")), qPrintable(refused));
    const IndexDesc two = run.schema.TableMappings.at(0).TgtIndexes.at(0);
    // The name has 40 letters and no tag is given: the tag is taken from the name and cut to 31.
    QCOMPARE(two.tagName, QStringLiteral("A").repeated(31));
    QVERIFY(two.expression);
    // The three fields are replaced by one key, which is the expression.
    QCOMPARE(two.keyFields.size(), 1);
    // The expression turns each field into text that sorts like its value. str(AMOUNT,10,2) fills
    // up with blanks on the left, so 12.5 becomes five blanks and "12.50", and dtos writes a date
    // as year, month and day. A text field is used as it is.
    QCOMPARE(two.keyExpression, QStringLiteral("str(AMOUNT,10,2)+dtos(DUE)+NOTE"));
    // A key on a single field needs no expression, whatever the field's type.
    run.steps.MakeDbaseKeyExpression(0, 1);
    QVERIFY(!run.schema.TableMappings.at(0).TgtIndexes.at(1).expression);
    // An index without key fields is passed over.
    run.steps.AddTargetIndex(0, 2);
}

// The desktop libraries write no links and no secondary indexes: the step says so.
void TestVessmarkDataMove::linksAndSecondaryIndexesAreReportedNotSupported()
{
    QTemporaryDir dir;
    Run run;
    run.targetDirectory(dir.path(), QStringLiteral("PARADOX"));
    TTableMapping &m = run.addDesktopTable(QStringLiteral("ITEMS"), QStringLiteral("PARADOX"));
    LinkDesc link;
    link.name = QStringLiteral("ITEMORDER");
    // The link holds the other table's full path, and the message has to name that table as well
    // as the link.
    link.otherTable = dir.filePath(QStringLiteral("ORDERS.db"));
    m.Links = {link};
    const QString refused = unsupportedText([&] { run.steps.AddReferentialIntegrity(0, 0); });
    QVERIFY2(refused.contains(QLatin1String("ITEMORDER")) && refused.contains(QLatin1String("ORDERS"))
                 && refused.endsWith(QLatin1String(": not supported")), qPrintable(refused));
    // A secondary index is not written either; a primary one is.
    run.schema.TableMappings[0].TgtIndexes = {index(QStringLiteral("BYNAME"), {}, false, {1})};
    QVERIFY(!unsupportedText([&] { run.steps.AddTargetIndex(0, 0); }).isEmpty());
    // The mapping has one link, number 0. Asking for number 1 raises an engine error instead of
    // reading past the end of the list.
    QVERIFY_THROWS_EXCEPTION(EngineError, run.steps.AddReferentialIntegrity(0, 1));
}

// Checks the order in which tables may be moved: a table waits while a master it depends on is
// among the created tables and has not had its data moved.
void TestVessmarkDataMove::mastersMovedWaitsForCreatedMasters()
{
    Run run;
    // Builds a mapping with one Dependent link for each master it refers to, plus a Master link
    // that points the other way.
    const auto table = [](const QString &name, const QStringList &masters) {
        TTableMapping m;
        m.SrcProps.name = name;
        m.SrcProps.tableType = QStringLiteral("SQLITE");
        m.SrcRow = drivers::find(m.SrcProps.tableType);
        m.TgtDisplayName = name;
        for (const QString &master : masters) {
            LinkDesc l;
            l.type = LinkType::Dependent;
            l.otherTable = master;
            m.Links << l;
        }
        // The link to "nowhere" is there to be ignored. If links of this type were waited for,
        // table A, which has no masters, could not pass the first check.
        LinkDesc back;
        back.type = LinkType::Master;
        back.otherTable = QStringLiteral("nowhere");
        m.Links << back;
        return m;
    };
    // C refers to B, B to A; D refers to itself; E to a table not selected.
    run.schema.TableMappings = {table(QStringLiteral("A"), {}), table(QStringLiteral("B"), {QStringLiteral("a")}),
                                table(QStringLiteral("C"), {QStringLiteral("B")}), table(QStringLiteral("D"), {QStringLiteral("D")}),
                                table(QStringLiteral("E"), {QStringLiteral("X")})};
    // The list is assigned directly here, so the count beside it has to be set by hand.
    run.schema.TableCount = 5;
    const QList<bool> created = {true, true, true, true, true};
    QVERIFY(run.steps.MastersMoved(0, created));
    // B names its master as "a" and has to find the table A, so names are matched without regard
    // to case.
    QVERIFY(!run.steps.MastersMoved(1, created));
    // A was not created in this run, so there is no point in waiting for it. The list is also
    // shorter than the five tables.
    QVERIFY(run.steps.MastersMoved(1, {false, true, true}));
    run.schema.TableMappings[0].TableDataMoved = true;
    QVERIFY(run.steps.MastersMoved(1, created));
    // A has been moved by now but B has not, and C depends on B.
    QVERIFY(!run.steps.MastersMoved(2, created));
    // A table that refers to itself must not wait for itself, or it could not be moved at all.
    QVERIFY(run.steps.MastersMoved(3, created));
    // E's master X is not among the selected tables, so nothing shows its data as moved and E is
    // held back.
    QVERIFY(!run.steps.MastersMoved(4, created));
}

// A target name edited into something else than a name changes no statement
// and leads to no other directory.
void TestVessmarkDataMove::namesThatWouldChangeStatementsOrPathsAreRefused()
{
    TESTDB_OPEN_SQLITE(source);
    sql::exec(source.db(), QStringLiteral("CREATE TABLE parts (id INTEGER)"));
    sql::exec(source.db(), QStringLiteral("INSERT INTO parts (id) VALUES (1)"));
    TESTDB_OPEN_SQLITE(target);
    sql::exec(target.db(), QStringLiteral("CREATE TABLE parts (id INTEGER)"));
    Run run;
    run.sourceSql(source, QStringLiteral("SQLITE"));
    run.targetSql(target, QStringLiteral("SQLITE"));
    QVERIFY(run.schema.load({QStringLiteral("parts")}, nullptr, {}));
    // Placed unchecked into an INSERT, this name would close the column list and start statements
    // of its own.
    run.schema.TableMappings[0].TgtFields[0].name = QStringLiteral("id) SELECT 1; DROP TABLE parts; --");
    QVERIFY_THROWS_EXCEPTION(EngineError, run.steps.MoveTableData(0).complete);
    // The table still exists and is empty, so neither the DROP nor the insertion of the source's
    // row took place.
    QCOMPARE(testdb::rowTexts(target.db(), QStringLiteral("SELECT COUNT(*) FROM parts")), QStringList{QStringLiteral("0")});

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("inner")));
    // The same run now gets a desktop target. The mapping was loaded for SQLite, so its table type
    // has to be changed as well.
    run.targetDirectory(dir.filePath(QStringLiteral("inner")), QStringLiteral("PARADOX"));
    run.schema.TableMappings[0].TgtTableType = QStringLiteral("PARADOX");
    // Seen from the directory inner, this name leads to a file in its parent, which is the
    // directory checked below.
    run.schema.TableMappings[0].TgtDisplayName = QStringLiteral("../parts");
    QVERIFY_THROWS_EXCEPTION(EngineError, run.steps.CreateDesktopTable(0));
    // Only files are listed, so the directory inner itself does not count; a table written one
    // level too high would.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// Starts the tests with a QCoreApplication and no GUI, which the Qt SQL drivers need to be loaded.
// The .moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestVessmarkDataMove)
#include "tst_vessmark_datamove.moc"
