/*
 * Checks in what order a transfer run takes its steps, what it writes into the report and how far
 * its gauge goes, first with fake steps and then on real databases. RunFixture builds the table
 * mappings by hand and gives TransferRun fakes that note each call. A test fills the behaviour
 * table before run() and afterwards compares the calls, the report rows and the gauge positions.
 * Whether a table's masters are done is still decided by the real TableSteps. The last tests copy
 * between scratch databases, one by calling the engine, schema loader, report and steps in turn,
 * two by pressing the wizard's buttons.
 */
#include "Aliases.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TestWidgets.h"
#include "core/EngineConfig.h"
#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "move/TableSteps.h"
#include "move/TransferRun.h"
#include "report/TransferReport.h"
#include "wizard/Frm_Upsizing.h"
#include "wizard/Frm_dialogs.h"
#include "wizard/UpsizeRun.h"
#include "wizard/WizardPages.h"

#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

using namespace vess;

namespace {

// Short form of a table, which RunFixture expands. For example {"B", {"A"}, {true, false}, 2}
// gives the fields F1 and F2, a primary index B_I0, a second index B_I1 and a link B_A to the
// table A.
struct TableSpec {
    QString name;
    QStringList masters;   // tables this one refers to
    QList<bool> indexes;   // primary flag per index
    int fields = 1;
};

// A schema built by hand, a report and a run whose steps are fakes that
// record what was called.
struct RunFixture {
    // The members are built in the order they are declared, and each of the next three takes the
    // ones before it, so this order must stay. The path names no real file: the constructor sets
    // the drivers by hand and opens no database.
    TransferEngine engine{EngineConfig::load(QStringLiteral("/nonexistent/aliases.ini"))};
    SchemaLoader schema{engine};
    TransferReport report{engine.state(), schema};
    // The real steps, kept only to answer MastersMoved for the fakes.
    TableSteps tableSteps{engine, schema};
    QStringList calls;
    QStringList stepTexts;
    // The gauge positions in the order they were reported, so a test can check both that they
    // never go back and where they end.
    QList<int> positions;
    QStringList messages;
    // Stays -1 until the run reports its gauge maximum.
    int maximum = -1;
    // Per call name ("create B", "move C", "index A 1"): what the fake does.
    QHash<QString, std::function<bool()>> behaviour;

    // The target's category decides which steps a run has: an SQL target gets a foreign-key step
    // per table, a desktop target gets one referential-integrity step per link instead.
    explicit RunFixture(const QList<TableSpec> &tables, bool sqlTarget = true)
    {
        EngineState &s = engine.state();
        s.SourceDriver = QStringLiteral("STANDARD");
        s.TargetDriver = sqlTarget ? QStringLiteral("POSTGRES") : QStringLiteral("STANDARD");
        s.TargetRow = drivers::find(s.TargetDriver);
        s.TargetCategory = sqlTarget ? DriverCategory::SqlServer : DriverCategory::Desktop;
        s.TargetTableType = sqlTarget ? QString() : QStringLiteral("PARADOX");
        for (const TableSpec &spec : tables) {
            TTableMapping m;
            m.SrcProps = {spec.name + QStringLiteral(".db"), QStringLiteral("PARADOX"), {}};
            m.SrcRow = drivers::find(m.SrcProps.tableType);
            m.TgtDisplayName = spec.name;
            m.TgtTableType = s.TargetTableType;
            for (int f = 0; f < spec.fields; ++f) {
                // Fields and links are numbered from 1, while tables and indexes are addressed by
                // their place in the list, from 0. The key fields below are always field 1, so a
                // spec needs at least one field.
                const FieldDesc field{f + 1, QStringLiteral("F%1").arg(f + 1), 1, 10, 0, 10};
                m.SrcFields << field;
                m.TgtFields << field;
            }
            for (int k = 0; k < spec.indexes.size(); ++k) {
                IndexDesc index;
                index.name = QStringLiteral("%1_I%2").arg(spec.name).arg(k);
                index.primary = spec.indexes.at(k);
                index.keyFields = {1};
                m.SrcIndexes << index;
                m.TgtIndexes << index;
            }
            for (int l = 0; l < spec.masters.size(); ++l) {
                LinkDesc link;
                link.number = l + 1;
                // Two links to the same master get the same name: masters {"M", "M"} of N give N_M
                // twice, told apart only by their number.
                link.name = QStringLiteral("%1_%2").arg(spec.name, spec.masters.at(l));
                link.otherTable = spec.masters.at(l);
                link.thisFields = link.otherFields = {1};
                m.Links << link;
            }
            schema.TableMappings << m;
        }
        // The count is a field of its own beside the list and has to be set to match it.
        schema.TableCount = int(tables.size());
        report.CreateReportTable();
    }

    QString name(int t) const { return schema.TableMappings.at(t).TgtDisplayName; }

    // Notes the call, then does what the behaviour says; a call without a behaviour succeeds. The
    // entry marks the start of a step, not its end, so comparing two places in calls compares when
    // the steps began.
    bool call(const QString &what)
    {
        {
            // The lock is given up before the behaviour runs. A behaviour may call waitFor, which
            // takes the same lock, and other workers must be able to note their calls while it
            // waits.
            const std::lock_guard lock(callLock);
            calls << what;
        }
        called.notify_all();
        // The behaviour table is read without the lock, by several workers at once, so a test must
        // fill it before run() and leave it alone until the run is over.
        const auto found = behaviour.constFind(what);
        return found == behaviour.cend() || (*found)();
    }

    // For steps that run side by side: whether another step was called
    // within a few seconds.
    bool waitFor(const QString &what)
    {
        // A call noted before the wait began counts too, since the condition looks through the
        // whole list. When the time runs out the answer is false: a move waiting here then counts
        // as incomplete and the test fails on its row instead of hanging.
        std::unique_lock lock(callLock);
        return called.wait_for(lock, std::chrono::seconds(10), [&] { return calls.contains(what); });
    }
    // Guards calls and nothing else. The tests read calls without it once run() has returned.
    std::mutex callLock;
    std::condition_variable called;

    // Steps that record each call and do what the behaviour says.
    struct FakeSteps final : TransferSteps {
        RunFixture &f;
        explicit FakeSteps(RunFixture &fixture) : f(fixture) {}
        bool CreateTable(int t) override { return f.call(QStringLiteral("create ") + f.name(t)); }
        QStringList CreateForeignKeys(int t) override { f.call(QStringLiteral("fk ") + f.name(t)); return {}; }
        // A behaviour that answers false makes the move incomplete; one that throws gives the row
        // its own text. For the foreign key, index and link fakes the answer is dropped, so those
        // can fail only by throwing.
        MoveSummary MoveTableData(int t, const MoveCalls &) override { return MoveSummary{f.call(QStringLiteral("move ") + f.name(t)), {}}; }
        void AddTargetIndex(int t, int k) override { f.call(QStringLiteral("index %1 %2").arg(f.name(t)).arg(k)); }
        void AddReferentialIntegrity(int t, int p) override { f.call(QStringLiteral("link %1 %2").arg(f.name(t)).arg(p)); }
        // Passed on to the real steps, so the tests of the move order check the real rule and not
        // a copy of it.
        bool MastersMoved(int t, const QList<bool> &created) const override { return f.tableSteps.MastersMoved(t, created); }
        QList<QList<int>> movedTogether(const QList<int> &) override { return f.together; }
        QList<MoveSummary> MoveTablesTogether(const QList<int> &tables, const std::function<MoveCalls(int)> &callsOf) override
        {
            QStringList names;
            for (int t : tables)
                names << f.name(t);
            // A behaviour that throws here leaves before a single "move" of the set is noted,
            // which is how a test tells a refused set from a moved one.
            if (!f.call(QStringLiteral("together ") + names.join(QLatin1Char(' '))))
                return {};
            QList<MoveSummary> summaries;
            for (int t : tables) {
                callsOf(t);
                summaries << MoveSummary{f.call(QStringLiteral("move ") + f.name(t)), {}};
            }
            return summaries;
        }
    };
    // Sets of tables the steps move as one.
    QList<QList<int>> together;

    // With workers, each worker has fake steps of its own.
    RunOutcome run(int workers = 1)
    {
        // These steps serve the run itself; the factory below makes further ones for the workers.
        // They all point to this fixture, so their calls end up in one list.
        FakeSteps steps(*this);
        TransferRun run(engine.state(), schema, report, steps);
        run.setWorkers(workers, [this] { return std::make_unique<FakeSteps>(*this); });
        run.setProgress({[this](int m) { maximum = m; }, [this](const QString &s) { stepTexts << s; },
                         [this](int p) { positions << p; }, [this](const QString &m) { messages << m; }});
        return run.run();
    }

    // The prefix goes into a regular expression as it stands, so characters with a meaning there
    // are not taken literally. The space at the end of "move " keeps the match to the whole word.
    QStringList callsStartingWith(const QString &prefix) const { return calls.filter(QRegularExpression(QLatin1Char('^') + prefix)); }

    // "Operation NewName Status" of every row but the field rows.
    QStringList stepRows() const
    {
        QStringList out;
        for (const ReportRow &r : report.rows())
            if (r.Object != QLatin1String("Field"))
                out << r.Operation + QLatin1Char('|') + r.NewName + QLatin1Char('|') + r.Status;
        return out;
    }
};

// Declared ahead because linkedTablesAndAliases calls it before its definition.
QString aliasesOf(testdb::Scratch &from, testdb::Scratch &to, const QTemporaryDir &dir);

// Two linked tables with rows in the source, an order table with one order
// in the target; the aliases "Pelodrin" (source) and "Target". Answers the
// aliases file's path.
QString linkedTablesAndAliases(testdb::Scratch &from, testdb::Scratch &to, const QTemporaryDir &dir)
{
    sql::exec(from.db(), QStringLiteral("CREATE TABLE orders (orderno INTEGER NOT NULL PRIMARY KEY, 客户 VARCHAR(40), total NUMERIC(12,2))"));
    sql::exec(from.db(), QStringLiteral("CREATE TABLE items (orderno INTEGER NOT NULL REFERENCES orders (orderno), line INTEGER NOT NULL, "
                                        "note VARCHAR(20), PRIMARY KEY (orderno, line))"));
    sql::exec(from.db(), QStringLiteral("CREATE INDEX items_note ON items (note)"));
    // Order 1 has the key of the row already in the target, so an append has to leave it out;
    // order 2 is new and goes in. The names bring in characters outside ASCII and a quote.
    for (const QVariantList &row : {QVariantList{1, QStringLiteral("权限"), 10.5}, QVariantList{2, QStringLiteral("O'Neil"), 7.25}})
        sql::exec(from.db(), QStringLiteral("INSERT INTO orders (orderno, 客户, total) VALUES (?, ?, ?)"), row);
    // The lines of order 1 find their master in the target although the source's order 1 is left
    // out, because the target's own order 1 is there. The second line carries a null note.
    for (const QVariantList &row : {QVariantList{1, 1, QStringLiteral("a")}, QVariantList{1, 2, QVariant()}, QVariantList{2, 1, QStringLiteral("c")}})
        sql::exec(from.db(), QStringLiteral("INSERT INTO items (orderno, line, note) VALUES (?, ?, ?)"), row);
    sql::exec(to.db(), QStringLiteral("CREATE TABLE orders (orderno INTEGER NOT NULL PRIMARY KEY, 客户 VARCHAR(40), total NUMERIC(12,2))"));
    sql::exec(to.db(), QStringLiteral("INSERT INTO orders (orderno, 客户, total) VALUES (1, 'kept', 1)"));
    return aliasesOf(from, to, dir);
}

// The aliases "Pelodrin" (from) and "Target" (to); answers the file's path.
QString aliasesOf(testdb::Scratch &from, testdb::Scratch &to, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("aliases.ini"));
    const QString targetPath = dir.filePath(QStringLiteral("target.ini"));
    from.writeAliasesFile(path);
    // Both databases write themselves under the main alias, so one file for both would not hold
    // the two. The target goes into a file of its own, is read back, renamed and put beside the
    // source. The files lie in dir, which must live as long as the path is used.
    to.writeAliasesFile(targetPath);
    AliasRegistry aliases = AliasRegistry::load(path);
    AliasDef target = AliasRegistry::load(targetPath).alias(AliasRegistry::mainAlias);
    target.name = QStringLiteral("Target");
    aliases.put(target);
    aliases.save(path);
    return path;
}

// The wizard with its overwrite dialog, from "Pelodrin" into "Target" with
// every table selected, on the page whose Upsize button starts the run.
struct WizardAtUpsize {
    TUpsizingForm form;
    // Takes the form's address, so the form comes first. Members are destroyed in reverse order,
    // so the dialog is gone before the form it was given.
    TOverWriteDlg overwrite{&form};

    explicit WizardAtUpsize(TransferEngine &engine) : form(engine)
    {
        form.setUpsizeHandler(upsizeHandler(overwrite));
        const auto choose = [&](const char *list, const QString &item) {
            auto *box = testui::child<QListWidget>(&form, list);
            // The name has to match exactly; without a match value(0) is null and no item is
            // current when Next is pressed.
            box->setCurrentItem(box->findItems(item, Qt::MatchExactly).value(0));
            testui::press(&form, "NextBtn");
        };
        choose("SrcAliasLBox", AliasRegistry::mainAlias);
        choose("TgtAliasLBox", QStringLiteral("Target"));
        testui::press(&form, "TblIncAllBtn");
        testui::press(&form, "NextBtn");
    }
};

// A behaviour that fails as a step of the engine does: the text ends up as the status of the
// step's row and the run goes on. The return type is written out because a lambda that only throws
// would return void, which does not fit the bool expected here.
std::function<bool()> engineError(const QString &text)
{
    return [text]() -> bool { throw EngineError(text); };
}

// Only false makes a difference, as a step without a behaviour already succeeds. For "create" it
// means that the user did not allow the overwrite, for "move" that rows were left out.
std::function<bool()> answer(bool value)
{
    return [value] { return value; };
}

} // namespace

class TestVessmarkRun : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added.
    void dataMovesAfterMasters_data();
    void dataMovesAfterMasters();
    void circularTablesGetNoData();
    void reportRowsProgressAndTexts();
    void failingStepsAreReportedAndPassedOver();
    void indexesPrimaryFirstAndLinksOnDesktopTargets();
    void otherErrorStopsTheRun();
    void tablesMoveSideBySide();
    void linkedSetMovesAsOne();
    void linkedTablesMoveFromSqliteToTarget_data();
    void linkedTablesMoveFromSqliteToTarget();
    void upsizeButtonRunsIntoTheReport();
    void windowAnswersWhileTheRunMoves();
};

void TestVessmarkRun::dataMovesAfterMasters_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QStringList>("failingCreate");
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<int>("passes");
    // C refers to B, B to A.
    QTest::newRow("selected in order") << QStringList{"A", "B", "C"} << QStringList{}
                                       << QStringList{"move A", "move B", "move C"} << 1;
    // Each pass goes through the tables as selected and moves those whose masters are done. In the
    // first, C waits for B, B waits for A, and A moves; the second moves B, the third C.
    QTest::newRow("selected backwards") << QStringList{"C", "B", "A"} << QStringList{}
                                        << QStringList{"move A", "move B", "move C"} << 3;
    // A master that was not created is not waited for. B therefore moves in the first pass, and C,
    // which was looked at before B, in the second.
    QTest::newRow("master not created") << QStringList{"C", "B", "A"} << QStringList{"A"}
                                        << QStringList{"move B", "move C"} << 2;
    // With B missing, C has nothing to wait for and moves at once, before A, because the selection
    // names it first.
    QTest::newRow("middle not created") << QStringList{"C", "B", "A"} << QStringList{"B"}
                                        << QStringList{"move C", "move A"} << 1;
}

void TestVessmarkRun::dataMovesAfterMasters()
{
    QFETCH(QStringList, selection);
    QFETCH(QStringList, failingCreate);
    QFETCH(QStringList, moves);
    QFETCH(int, passes);
    const QHash<QString, QStringList> masters{{"A", {}}, {"B", {"A"}}, {"C", {"B"}}};
    QList<TableSpec> tables;
    for (const QString &t : selection)
        tables << TableSpec{t, masters.value(t), {}};
    RunFixture f(tables);
    for (const QString &t : failingCreate)
        f.behaviour.insert(QStringLiteral("create ") + t, engineError(QStringLiteral("cannot create")));

    const RunOutcome outcome = f.run();
    QVERIFY(outcome.completed());
    QCOMPARE(f.callsStartingWith(QStringLiteral("move ")), moves);
    QCOMPARE(outcome.passes, passes);
    QVERIFY(outcome.circularTables.isEmpty());
    QVERIFY(f.messages.isEmpty());
}

void TestVessmarkRun::circularTablesGetNoData()
{
    // X and Y wait for each other and neither can start, while Z has no master. The rows of X and
    // Y come after Z's, and circularTables names them by their place in the selection.
    RunFixture f({{"X", {"Y"}, {}, 2}, {"Y", {"X"}, {}, 1}, {"Z", {}, {}, 1}});
    const RunOutcome outcome = f.run();

    QCOMPARE(f.callsStartingWith(QStringLiteral("move ")), QStringList{"move Z"});
    QCOMPARE(f.messages, QStringList{"2 tables contain circular referential integrity constraints"});
    QCOMPARE(outcome.circularTables, (QList<int>{0, 1}));
    QCOMPARE(f.stepRows(), (QStringList{
        "Create Table|X|Success", "Create Table|Y|Success", "Create Table|Z|Success",
        "Create Foreign Key|X|Success", "Create Foreign Key|Y|Success", "Create Foreign Key|Z|Success",
        "Move Data|Z|Success",
        "Move Data|X|Table contains circular referential integrity constraints",
        "Move Data|Y|Table contains circular referential integrity constraints"}));
    // The tables keep their structure: their field rows are written.
    QCOMPARE(f.report.rows().size(), 9 + 4);
    // Every move is counted: the gauge ends full.
    QCOMPARE(f.positions.last(), f.maximum);
}

void TestVessmarkRun::reportRowsProgressAndTexts()
{
    RunFixture f({{"ORDERS", {}, {true}, 2}, {"ITEMS", {"ORDERS"}, {true, false, false}, 1}});
    f.run();

    // A table counts 5 for its creation, 20 for its data and 1 for its foreign keys, and each
    // index counts 5. ORDERS with one index gives 5 + 25 + 1 = 31, ITEMS with three gives 15 + 25
    // + 1 = 41, together 72.
    QCOMPARE(f.maximum, 5 + 25 + 1 + 15 + 25 + 1);
    QCOMPARE(TransferRun::gaugeMaximum(f.engine.state(), f.schema), 72);
    QVERIFY(std::is_sorted(f.positions.cbegin(), f.positions.cend()));
    QCOMPARE(f.positions.last(), 72);
    // The foreign keys come after all data; the report keeps their rows after the tables'.
    QCOMPARE(f.stepTexts, (QStringList{
        "Creating ORDERS", "Creating ITEMS", "Copying data to ORDERS", "Copying data to ITEMS",
        "Creating index #1 for table ORDERS", "Creating index #1 for table ITEMS", "Creating index #2 for table ITEMS",
        "Creating index #3 for table ITEMS", "Altering ORDERS", "Altering ITEMS"}));

    // The rows stand by kind of step: 0 and 1 create the tables, 2 and 3 are the foreign keys, 4
    // and 5 the moves, 6 to 9 the indexes, and from 10 on comes one row per field.
    const QList<ReportRow> &rows = f.report.rows();
    QCOMPARE(rows.size(), 10 + 3);
    QCOMPARE(rows.at(0).values(), (QStringList{"Table", "Create Table", "ORDERS", "STANDARD", "ORDERS", "POSTGRES", "Success"}));
    QCOMPARE(rows.at(2).Operation, QStringLiteral("Create Foreign Key"));
    QCOMPARE(rows.at(6).values().mid(0, 3), (QStringList{"Index", "Create Index", "ORDERS_I0"}));
    QCOMPARE(rows.at(10).values().mid(0, 3), (QStringList{"Field", "N/A", "ORDERS:F1"}));
    QCOMPARE(rows.at(10).Status, QStringLiteral("N/A"));
    QCOMPARE(rows.at(12).OldName, QStringLiteral("ITEMS:F1"));
}

void TestVessmarkRun::failingStepsAreReportedAndPassedOver()
{
    RunFixture f({{"A", {}, {false, false}, 1}, {"B", {}, {false}, 1}, {"C", {}, {false}, 1}, {"D", {}, {}, 1}});
    // Long enough to show that the report keeps an error text whole.
    const QString longMessage = QString(140, QLatin1Char('e'));
    f.behaviour.insert(QStringLiteral("create B"), answer(false));  // overwrite cancelled
    f.behaviour.insert(QStringLiteral("create C"), engineError(QStringLiteral("C is locked")));
    f.behaviour.insert(QStringLiteral("fk A"), engineError(longMessage));
    // An incomplete move does not hold back the indexes of its table: both of A's are still tried,
    // and the second succeeds after the first has failed.
    f.behaviour.insert(QStringLiteral("move A"), answer(false));
    f.behaviour.insert(QStringLiteral("move D"), engineError(QStringLiteral("disk full")));
    f.behaviour.insert(QStringLiteral("index A 0"), engineError(QStringLiteral("duplicate key")));
    const RunOutcome outcome = f.run();

    QVERIFY(outcome.completed());
    QCOMPARE(f.stepRows(), (QStringList{
        "Create Table|A|Success",
        "Create Table|B|Table by this name already exists, overwrite not specified",
        "Create Table|C|C is locked",
        "Create Table|D|Success",
        "Create Foreign Key|A|" + longMessage,
        "Create Foreign Key|D|Success",
        "Move Data|A|Not all data could be moved.",
        "Move Data|D|disk full",
        "Create Index|A_I0|duplicate key",
        "Create Index|A_I1|Success"}));
    // Nothing else is done to the tables that were not created.
    QCOMPARE(f.calls.filter(QRegularExpression(QStringLiteral("^(fk|move|index|link) [BC]"))), QStringList{});
    // Field rows are written only for tables that were created, here one each for A and D.
    QCOMPARE(f.report.rows().size(), 10 + 2);
    QCOMPARE(f.positions.last(), outcome.gaugePosition);
    // B and C's own moves and indexes never ran: the gauge stops short.
    QCOMPARE(outcome.gaugePosition, outcome.gaugeMaximum - 2 * (1 + 20 + 5));
}

void TestVessmarkRun::indexesPrimaryFirstAndLinksOnDesktopTargets()
{
    // The first index flagged primary, number 1, is built before the others, which keep their
    // order. Number 3 is flagged too but is not built as a second primary, though the gauge's
    // maximum counts all four.
    RunFixture f({{"M", {}, {}, 1}, {"N", {"M", "M"}, {false, true, false, true}, 1}}, false);
    f.run();

    QCOMPARE(f.calls, (QStringList{"create M", "create N", "move M", "move N", "index N 1", "index N 0",
                                   "index N 2", "link N 0", "link N 1"}));
    QVERIFY(f.stepTexts.contains(QStringLiteral("Creating referential integrity #2 for table N")));
    // Two creations, two moves and three indexes fill the rows 0 to 6, so row 8 is the second
    // link. The step text calls it #2, the call "link N 1", since calls count from 0.
    const ReportRow link = f.report.rows().at(8);
    QCOMPARE(link.values(), (QStringList{"Referential Integrity", "Create Referential Integrity", "N_M", "Normal",
                                         "N_M", "Normal", "Success"}));
    // No foreign-key step on a desktop target; link steps beyond the gauge stop at its maximum.
    QCOMPARE(f.maximum, 25 + 25 + 4 * 5);
    QCOMPARE(f.positions.last(), f.maximum);
}

void TestVessmarkRun::otherErrorStopsTheRun()
{
    RunFixture f({{"A", {}, {false}, 1}, {"B", {}, {}, 1}});
    // Not an EngineError, so it ends the run instead of becoming the status of a row. After it
    // there is no move of B, no index and no foreign key, and the report keeps just the two
    // creation rows.
    f.behaviour.insert(QStringLiteral("move A"), [] () -> bool { throw std::runtime_error("out of memory"); });
    const RunOutcome outcome = f.run();

    QVERIFY(!outcome.completed());
    QCOMPARE(outcome.stoppedBy, QStringLiteral("out of memory"));
    QCOMPARE(f.calls, (QStringList{"create A", "create B", "move A"}));
    QCOMPARE(f.report.rows().size(), 2);
}

// Three workers: B's move waits until A's index is being built, which
// happens only when A moved beside B and its index was built while B still
// moved. C's failing move is C's alone; the report lists every row as a run
// of one step at a time does.
void TestVessmarkRun::tablesMoveSideBySide()
{
    RunFixture f({{"A", {}, {false}, 1}, {"B", {}, {false}, 1}, {"C", {}, {}, 1}, {"D", {"A"}, {}, 1}});
    // With a single worker this wait could not be met: A's index would have to be built while the
    // only worker sits in B's move. It would run out and B's row would say that not all data could
    // be moved.
    f.behaviour.insert(QStringLiteral("move B"), [&f] { return f.waitFor(QStringLiteral("index A 0")); });
    f.behaviour.insert(QStringLiteral("move C"), engineError(QStringLiteral("disk full")));
    const RunOutcome outcome = f.run(3);

    QVERIFY(outcome.completed());
    QCOMPARE(f.stepRows(), (QStringList{
        "Create Table|A|Success", "Create Table|B|Success", "Create Table|C|Success", "Create Table|D|Success",
        "Create Foreign Key|A|Success", "Create Foreign Key|B|Success", "Create Foreign Key|C|Success",
        "Create Foreign Key|D|Success",
        "Move Data|A|Success", "Move Data|B|Success", "Move Data|C|disk full", "Move Data|D|Success",
        "Create Index|A_I0|Success", "Create Index|B_I0|Success"}));
    // A master's rows are in before its dependant's move starts; the foreign
    // keys come after all data.
    QVERIFY(f.calls.indexOf(QStringLiteral("move D")) > f.calls.indexOf(QStringLiteral("move A")));
    // indexOf compares the expression with the whole entry, hence the ".*"; filter looks for it
    // anywhere in the entry, hence the "^" below. If no foreign key had been made, the place would
    // be -1 and the loop would fail.
    const qsizetype firstKey = f.calls.indexOf(QRegularExpression(QStringLiteral("fk .*")));
    for (const QString &step : f.calls.filter(QRegularExpression(QStringLiteral("^(move|index) "))))
        QVERIFY2(f.calls.indexOf(step) < firstKey, qPrintable(step));
    QCOMPARE(f.positions.last(), f.maximum);
    QVERIFY(std::is_sorted(f.positions.cbegin(), f.positions.cend()));
}

// A and B, which the target's keys join, move as one set; C refers to B and
// waits for the whole set, D waits for no one. A set that cannot be moved
// leaves each of its tables with the reason on its row.
void TestVessmarkRun::linkedSetMovesAsOne()
{
    for (const bool kept : {false, true}) {
        RunFixture f({{"A", {}, {}, 1}, {"B", {"A"}, {}, 1}, {"C", {"B"}, {}, 1}, {"D", {}, {}, 1}});
        // Places in the selection: 0 is A, 1 is B.
        f.together = {{0, 1}};
        if (kept)
            f.behaviour.insert(QStringLiteral("together A B"), engineError(QStringLiteral("kept old")));
        const RunOutcome outcome = f.run(3);
        QVERIFY(outcome.completed());
        QCOMPARE(f.callsStartingWith(QStringLiteral("together ")), QStringList{"together A B"});
        QVERIFY(f.calls.indexOf(QStringLiteral("move C")) > f.calls.indexOf(QStringLiteral("together A B")));
        // Checked only when the set moved. In the other case no "move B" is noted, its place is
        // -1, and the comparison would hold without proving anything.
        if (!kept)
            QVERIFY(f.calls.indexOf(QStringLiteral("move C")) > f.calls.indexOf(QStringLiteral("move B")));
        const QString status = kept ? QStringLiteral("kept old") : QStringLiteral("Success");
        // C moves successfully even when the set was refused: it waits until its master has been
        // dealt with, not until that has succeeded. The refused tables count on the gauge as well,
        // so it ends full either way.
        QCOMPARE(f.stepRows().filter(QStringLiteral("Move Data")),
                 (QStringList{"Move Data|A|" + status, "Move Data|B|" + status, "Move Data|C|Success", "Move Data|D|Success"}));
        QCOMPARE(f.positions.last(), f.maximum);
    }
}

void TestVessmarkRun::linkedTablesMoveFromSqliteToTarget_data()
{
    testdb::addEngineRows();
}

// Two linked tables with rows, selected detail first, from SQLite into each
// engine; the target already holds one order and the user appends to it.
void TestVessmarkRun::linkedTablesMoveFromSqliteToTarget()
{
    TESTDB_OPEN_SQLITE(from);
    TESTDB_OPEN(to);
    QTemporaryDir dir;
    const QString path = linkedTablesAndAliases(from, to, dir);
    TransferEngine transfer(EngineConfig::load(path));
    transfer.ReadDefaultDriver();
    transfer.setOpener([](const AliasDef &alias, OpenFor purpose) { return TransferEngine::openAlias(alias, {}, purpose); });
    QVERIFY(transfer.OpenSourceDatabase(AliasRegistry::mainAlias, false));
    QVERIFY(transfer.OpenTargetDatabase(QStringLiteral("Target")));
    // The foreign-key rows expected below exist only for targets of this category.
    QCOMPARE(transfer.state().TargetCategory, DriverCategory::SqlServer);
    SchemaLoader schema(transfer);
    QStringList typeItems;
    // The detail table is selected first, so items is table 0 and orders table 1. The expected
    // move order {1, 0} thus means master before detail.
    QVERIFY(schema.load({QStringLiteral("items"), QStringLiteral("orders")}, &typeItems, {}));
    TransferReport report(transfer.state(), schema);
    report.CreateReportTable();
    QStringList asked;
    TableSteps steps(transfer, schema);
    // Asked for orders alone, as the target has no table items yet.
    steps.setOverwritePrompt([&](const QString &table) {
        asked << table;
        return OverwriteAnswer::Append;
    });
    // Set before the run, because the rows left out are written to this folder and the status of
    // the orders row names it.
    steps.dataMove().setProblemDirectory(dir.path());
    TransferRun run(transfer.state(), schema, report, steps);
    const RunOutcome outcome = run.run();

    QVERIFY2(outcome.completed(), qPrintable(outcome.stoppedBy));
    QCOMPARE(asked, QStringList{"orders"});
    QCOMPARE(outcome.moveOrder, (QList<int>{1, 0}));
    QStringList steps_;
    for (const ReportRow &r : report.rows())
        if (r.Object != QLatin1String("Field"))
            steps_ << r.Operation + QLatin1Char('|') + r.NewName + QLatin1Char('|') + r.Status;
    QCOMPARE(steps_.mid(0, 6), (QStringList{
        "Create Table|items|Success", "Create Table|orders|Success",
        "Create Foreign Key|items|Success", "Create Foreign Key|orders|Success",
        // The order already in the appended table is a key violation: left
        // out, the other kept, and the step no success: it says how many
        // rows were left out and where they are.
        "Move Data|orders|Not all data could be moved. Rows left out: 1 in keyviol.db. Folder: " + QDir::toNativeSeparators(dir.path()),
        "Move Data|items|Success"}));
    // The rows after the moves are checked for their status only, not for their names or number.
    for (const QString &row : steps_.mid(6))
        QVERIFY2(row.endsWith(QLatin1String("|Success")), qPrintable(row));
    QCOMPARE(testdb::rowTexts(to.db(), QStringLiteral("SELECT orderno, 客户, total FROM orders ORDER BY orderno")),
             (QStringList{"1|kept|1", "2|O'Neil|7.25"}));
    // The null note is shown as NULL, so that it cannot pass for an empty text.
    QCOMPARE(testdb::rowTexts(to.db(), QStringLiteral("SELECT orderno, line, note FROM items ORDER BY orderno, line"), {}, QStringLiteral("NULL")),
             (QStringList{"1|1|a", "1|2|NULL", "2|1|c"}));
    // The foreign key holds in the target.
    QVERIFY_THROWS_EXCEPTION(DbError, sql::exec(to.db(), QStringLiteral("INSERT INTO items (orderno, line) VALUES (99, 1)")));
    // The last move was that of items, with its three lines.
    QCOMPARE(steps.lastMove().movedRecords, 3);
}

// The wizard's Upsize button runs the transfer on the open databases and
// ends on the report page; the overwrite dialog answers for the target's table.
void TestVessmarkRun::upsizeButtonRunsIntoTheReport()
{
    TESTDB_OPEN_SQLITE(from);
    TESTDB_OPEN_SQLITE(to);
    QTemporaryDir dir;
    TransferEngine transfer(EngineConfig::load(linkedTablesAndAliases(from, to, dir)));
    WizardAtUpsize wizard(transfer);
    TUpsizingForm &form = wizard.form;
    QCOMPARE(form.currentPage(), int(InspectPage));

    QString question;
    // The press on Upsize comes back only when the run is over, so the answer to the dialog must
    // be in place before it. The question is copied out while the dialog is still there.
    modal::Script script;
    script.then([&](QDialog &d) {
        question = d.findChild<QLabel *>(QStringLiteral("Label1"))->text();
        testui::press(&d, "Button2"); // Append
        return d.result();
    });
    // Collects the message boxes, so that the test can check afterwards that none came up.
    msgbox::ScriptedResponder boxes;
    testui::press(&form, "UpsizeBtn");

    QCOMPARE(form.currentPage(), int(ReportPage));
    QCOMPARE(question, QStringLiteral("Table exists, overwrite?"));
    QVERIFY(boxes.shown().isEmpty());
    // The gauge ends full although one order was left out: an incomplete move counts like a
    // complete one.
    QCOMPARE(form.progress(), TransferRun::gaugeMaximum(transfer.state(), form.schema()));
    auto *grid = testui::child<QTableWidget>(&form, "RptReportGrid");
    QCOMPARE(grid->rowCount(), int(form.report()->rows().size()));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Create Table"));
    QCOMPARE(testdb::rowTexts(to.db(), QStringLiteral("SELECT orderno, line FROM items ORDER BY orderno, line")),
             (QStringList{"1|1", "1|2", "2|1"}));
}

// The run goes on a thread of its own: while the rows move, the window's
// event loop goes on (a timer keeps firing) and the gauge and the current
// step change on the window's thread.
void TestVessmarkRun::windowAnswersWhileTheRunMoves()
{
    TESTDB_OPEN_SQLITE(from);
    TESTDB_OPEN_SQLITE(to);
    // Enough rows for the copying to last over several ticks of the timer; with a handful it could
    // be over before the first one.
    constexpr int rows = 60000;
    sql::exec(from.db(), QStringLiteral("CREATE TABLE lots (id INTEGER NOT NULL PRIMARY KEY, model VARCHAR(30), note TEXT)"));
    // Counts from 1 up to the number of rows within a single statement; the recursion stops once i
    // has reached it.
    sql::exec(from.db(), QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                        "INSERT INTO lots SELECT i, 'M-' || i, printf('%0100d', i) FROM n").arg(rows));
    QTemporaryDir dir;
    TransferEngine transfer(EngineConfig::load(aliasesOf(from, to, dir)));
    WizardAtUpsize wizard(transfer);
    TUpsizingForm &form = wizard.form;
    const int maximum = TransferRun::gaugeMaximum(transfer.state(), form.schema());
    auto *step = testui::child<QLabel>(&form, "PrgInfoLbl");

    // Counts the ticks of the whole run for the failure text, which so tells a window that never
    // answered from one that answered only before or after the copying.
    int ticks = 0;
    int ticksWhileCopying = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // The label alone would not do: the gauge must also have left zero and not yet be full, so
        // the tick falls between the creation of the table and the end of the run.
        if (step->text() == QLatin1String("Copying data to lots") && form.progress() > 0 && form.progress() < maximum)
            ++ticksWhileCopying;
    });
    timer.start();
    msgbox::ScriptedResponder boxes;
    testui::press(&form, "UpsizeBtn");
    timer.stop();

    QVERIFY2(ticksWhileCopying > 0, qPrintable(QStringLiteral("%1 ticks, none while the rows moved").arg(ticks)));
    QCOMPARE(form.currentPage(), int(ReportPage));
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(form.progress(), maximum);
    QCOMPARE(sql::scalar(to.db(), QStringLiteral("SELECT count(*) FROM lots")).toInt(), rows);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// makes for it has to be included here, after the class.
QTEST_MAIN(TestVessmarkRun)
#include "tst_vessmark_run.moc"
