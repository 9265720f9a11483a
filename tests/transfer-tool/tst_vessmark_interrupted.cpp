#include "AliasTransfer.h"
#include "DatabaseReaders.h"
#include "DbTransaction.h"
#include "PythonReader.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace vess;
using namespace vesstest;

namespace {

// A scratch database of the row's engine, or why there is none.
std::unique_ptr<testdb::Scratch> scratchOf(const QString &engine, QString *problem)
{
    auto scratch = std::make_unique<testdb::Scratch>(engine == QLatin1String("postgres") ? engine : QStringLiteral("sqlite"));
    if (!scratch->ready()) {
        *problem = scratch->problem();
        return nullptr;
    }
    return scratch;
}

#define OPEN_SCRATCH(var, engine)                                                                  \
    QString var##Problem;                                                                          \
    const std::unique_ptr<testdb::Scratch> var = scratchOf(engine, &var##Problem);                 \
    if (!var) {                                                                                    \
        if (engine != QLatin1String("postgres") || testdb::postgresRequired())                     \
            QFAIL(qPrintable(var##Problem));                                                       \
        QSKIP(qPrintable(var##Problem));                                                           \
    }

// A run from the alias "Source" into "Target" as the Upsize button runs it,
// every table of the source, an existing table overwritten; progress as given.
struct Backup {
    QString failure;
    QList<ReportRow> rows;
    int workers = 0;
};

Backup runBackup(const QString &aliases, const RunProgress &progress, const QString &problems, int batchRows = 0,
                 int workers = 0)
{
    Backup result;
    TransferEngine engine(EngineConfig::load(aliases));
    engine.ReadDefaultDriver();
    try {
        engine.openSource(QStringLiteral("Source"), false);
        engine.openTarget(QStringLiteral("Target"));
        SchemaLoader schema(engine);
        if (!schema.load(engine.state().SourceDatabase->tableNames(), nullptr, {})) {
            result.failure = QStringLiteral("the schema did not load");
            return result;
        }
        TransferReport report(engine.state(), schema);
        report.CreateReportTable();
        TableSteps steps(engine, schema);
        steps.setOverwritePrompt([](const QString &) { return OverwriteAnswer::Overwrite; });
        steps.dataMove().setProblemDirectory(problems);
        if (batchRows > 0)
            steps.dataMove().setBatchSize(batchRows);
        TransferRun run(engine.state(), schema, report, steps);
        run.setWorkers(workers > 0 ? workers : steps.parallelWorkers(), [&steps] { return steps.openWorker(); });
        run.setProgress(progress);
        const RunOutcome outcome = run.run();
        result.failure = outcome.stoppedBy;
        result.workers = outcome.workers;
        result.rows = report.rows();
    } catch (const EngineError &e) {
        result.failure = e.text();
    }
    return result;
}

QString moveStatus(const Backup &b, const QString &table)
{
    for (const ReportRow &row : b.rows)
        if (row.Operation == QLatin1String("Move Data") && row.OldName.startsWith(table))
            return row.Status;
    return QStringLiteral("no row");
}

// A workstation that posts a sale: one receivable and its sales line in one
// transaction, on a connection of its own opened where it posts.
class Workstation
{
public:
    Workstation(const testdb::Scratch &db, bool sqlite) : m_db(db), m_sqlite(sqlite) {}
    void setBusyLimit(int milliseconds) { m_busyLimit = milliseconds; }

    // False when the database held the posting off beyond the workstation's
    // busy limit (a SQLite file in rollback-journal mode while it is read).
    bool post()
    {
        const int id = ++m_next;
        const QVariantList receivable{id, id * 10};
        const QVariantList line{id, id, id % 7};
        static const QString first = QStringLiteral("INSERT INTO receivable (id, total) VALUES (?, ?)");
        static const QString second = QStringLiteral("INSERT INTO saleline (id, receivable, quantity) VALUES (?, ?, ?)");
        const QString name = QStringLiteral("workstation-%1").arg(id);
        bool posted = false;
        QString why;
        if (m_sqlite) {
            // Not through our own connection, which would turn the file to WAL.
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(m_db.params().databaseName);
                db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyLimit));
                QSqlQuery q(db);
                QString failed;
                const auto run = [&](const QString &statement, const QVariantList &values = {}) {
                    q.prepare(statement);
                    for (int i = 0; i < values.size(); ++i)
                        q.bindValue(i, values.at(i));
                    const bool ok = q.exec();
                    if (!ok && failed.isEmpty())
                        failed = statement + QLatin1Char(' ') + q.lastError().nativeErrorCode();
                    return ok;
                };
                posted = db.open() && run(QStringLiteral("BEGIN IMMEDIATE")) && run(first, receivable) && run(second, line)
                         && run(QStringLiteral("COMMIT"));
                if (!posted) {
                    why = failed + QLatin1String(": ") + (db.isOpen() ? q.lastError().text() : db.lastError().text());
                    run(QStringLiteral("ROLLBACK"));
                }
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        } else {
            const std::unique_ptr<Database> db = m_db.connectAgain(name);
            try {
                DbTransaction transaction(*db);
                sql::exec(*db, first, receivable);
                sql::exec(*db, second, line);
                transaction.commit();
                posted = true;
            } catch (const DbError &e) {
                why = e.text();
            }
        }
        const std::lock_guard lock(m_lock);
        (posted ? m_posted : m_heldOff) += 1;
        if (!posted)
            m_lastRefusal = why;
        return posted;
    }

    int posted() const { return m_posted; }
    int heldOff() const { return m_heldOff; }
    QString lastRefusal() const { return m_lastRefusal; }

private:
    const testdb::Scratch &m_db;
    bool m_sqlite;
    // Long enough for a busy file system's flushes.
    int m_busyLimit = 30000;
    std::atomic<int> m_next{0};
    std::mutex m_lock;
    int m_posted = 0;
    int m_heldOff = 0;
    QString m_lastRefusal;
};

// The aliases "Source" and "Target" on two scratch databases, or a target folder.
QString aliasesOn(const QTemporaryDir &dir, const testdb::Scratch &source, const AliasDef &target)
{
    AliasDef renamed = target;
    renamed.name = QStringLiteral("Target");
    return writeAliases(dir.filePath(QStringLiteral("aliases.ini")), {aliasOn(QStringLiteral("Source"), source), renamed});
}

// The number of records and each record's first field of a dBASE or Paradox
// table, as the file format gives them: read by a few lines of Python.
QStringList desktopRecords(const QString &path)
{
    static const QString script = QStringLiteral(
        "import struct, sys\n"
        "p = sys.argv[1]\n"
        "d = open(p, 'rb').read()\n"
        "if p.lower().endswith('.dbf'):\n"
        "    n, hl, rl = struct.unpack('<IHH', d[4:12])\n"
        "    w = d[32 + 16]\n"
        "    ids = [d[hl + r * rl + 1:hl + r * rl + 1 + w].strip().decode() for r in range(n)]\n"
        "else:\n"
        "    rl, hl = struct.unpack('<HH', d[0:4])\n"
        "    n = struct.unpack('<I', d[6:10])[0]\n"
        "    ids = []\n"
        "print(n)\n"
        "for i in ids:\n"
        "    print(i)\n");
    QStringList rows = pythonreader::rows(script, path, QStringLiteral("python could not read ") + path);
    rows.removeAll(QString());
    return rows;
}

// The rows of a query on a target, read by the engine's own client: psql,
// or Python's sqlite3 (each value as it prints, without its type).
QStringList clientRows(const testdb::Scratch &db, const QString &select)
{
    if (db.engine() == QLatin1String("postgres"))
        return databasereaders::psqlRows(db, select);
    static const QRegularExpression typed(QStringLiteral("(^|\\|)[a-z]+:'?([^|']*)'?"));
    QStringList rows = databasereaders::sqliteRows(db.params().databaseName, select);
    for (QString &row : rows)
        row.replace(typed, QStringLiteral("\\1\\2"));
    return rows;
}

// Each table's rows, its indexes by name and the tables its keys refer to,
// as the target's client reads them.
QStringList tablesAndIndexes(const testdb::Scratch &db, const QStringList &tables)
{
    QStringList state;
    for (const QString &table : tables) {
        const QString indexes = db.engine() == QLatin1String("postgres")
            ? QStringLiteral("SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes "
                             "WHERE schemaname = current_schema() AND tablename = '%1'").arg(table)
            : QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                             "WHERE type = 'index' AND tbl_name = '%1' ORDER BY name)").arg(table);
        const QString keys = db.engine() == QLatin1String("postgres")
            ? QStringLiteral("SELECT string_agg(confrelid::regclass::text, ',') FROM pg_constraint "
                             "WHERE contype = 'f' AND conrelid = '%1'::regclass").arg(table)
            : QStringLiteral("SELECT group_concat(\"table\", ',') FROM pragma_foreign_key_list('%1')").arg(table);
        state << table + QLatin1Char(' ') + clientRows(db, QStringLiteral("SELECT count(*) FROM %1").arg(table)).join(QLatin1Char(','))
                     + QLatin1Char(' ') + clientRows(db, indexes).join(QLatin1Char(',')) + QStringLiteral(" keys:")
                     + clientRows(db, keys).join(QLatin1Char(','));
    }
    return state;
}

QString fileIn(const QString &directory, const QString &name)
{
    for (const QString &file : QDir(directory).entryList(QDir::Files))
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(directory).filePath(file);
    return {};
}

} // namespace

// A backup is one moment of the source, and a run cut off midway leaves each
// table of the target with its old rows or all its new ones.
class TestVessmarkInterrupted : public QObject
{
    Q_OBJECT

private slots:
    void backupIsOneMomentWhileWorkstationsPost_data();
    void backupIsOneMomentWhileWorkstationsPost();
    void interruptedRunKeepsEachTableWhole_data();
    void interruptedRunKeepsEachTableWhole();
    void replacedTableLeavesWhatRefersToItAlone();
    void killedRunLeavesEachTableWithItsIndexes_data();
    void killedRunLeavesEachTableWithItsIndexes();
    void linkedTablesAreReplacedTogether_data();
    void linkedTablesAreReplacedTogether();
};

void TestVessmarkInterrupted::backupIsOneMomentWhileWorkstationsPost_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("target");
    for (const QString &target : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
        QTest::addRow("SQLite WAL to %s", qPrintable(target)) << "sqlite" << "wal" << target;
        QTest::addRow("SQLite rollback journal to %s", qPrintable(target)) << "sqlite" << "delete" << target;
        QTest::addRow("PostgreSQL to %s", qPrintable(target)) << "postgres" << "" << target;
    }
}

// Workstations post sales (a receivable and its sales line in one
// transaction): one posts again and again while the backup runs, another
// whenever a table's move begins, also on the tables moved side by side. The
// lines move after the receivables they refer to, so a read of each table at
// its own time finds lines whose receivables are not in the copy. The copy
// holds the pairs of one moment: every receivable with its line. Where
// writers may go on while the source is read (WAL, PostgreSQL) every posting
// went in and the source holds more than the copy; a file in rollback-journal
// mode holds the postings at the moves off, within their busy limit.
void TestVessmarkInterrupted::backupIsOneMomentWhileWorkstationsPost()
{
    QFETCH(QString, source);
    QFETCH(QString, journal);
    QFETCH(QString, target);
    OPEN_SCRATCH(from, source);
    OPEN_SCRATCH(to, target);
    Database &db = from->db();
    sql::exec(db, QStringLiteral("CREATE TABLE receivable (id INTEGER NOT NULL PRIMARY KEY, total INTEGER)"));
    sql::exec(db, QStringLiteral("CREATE TABLE saleline (id INTEGER NOT NULL PRIMARY KEY, "
                                 "receivable INTEGER NOT NULL REFERENCES receivable (id), quantity INTEGER)"));
    for (const char *other : {"goods", "client", "supplier", "depot"}) {
        sql::exec(db, QStringLiteral("CREATE TABLE %1 (id INTEGER, name VARCHAR(20))").arg(QLatin1String(other)));
        for (int i = 0; i < 50; ++i)
            sql::exec(db, QStringLiteral("INSERT INTO %1 (id, name) VALUES (?, ?)").arg(QLatin1String(other)), {i, QString::number(i)});
    }
    const bool sqlite = source == QLatin1String("sqlite");
    const bool rollbackJournal = journal == QLatin1String("delete");
    Workstation workstation(*from, sqlite);
    for (int i = 0; i < 20; ++i)
        QVERIFY(workstation.post());
    if (!journal.isEmpty())
        QCOMPARE(sql::scalar(db, QStringLiteral("PRAGMA journal_mode=") + journal).toString(), journal);
    if (rollbackJournal)
        workstation.setBusyLimit(300);
    std::atomic<bool> backingUp{true};
    std::thread busyWorkstation([&] {
        while (backingUp) {
            workstation.post();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });

    QTemporaryDir dir;
    const QString aliases = aliasesOn(dir, *from, aliasOn(QString(), *to));
    RunProgress progress;
    int moves = 0;
    progress.step = [&](const QString &text) {
        if (text.startsWith(QLatin1String("Copying data to "))) {
            ++moves;
            workstation.post();
        }
    };
    const Backup backup = runBackup(aliases, progress, dir.path());
    backingUp = false;
    busyWorkstation.join();
    QVERIFY2(backup.failure.isEmpty(), qPrintable(backup.failure));
    QCOMPARE(moves, 6);
    // Into PostgreSQL the tables move side by side, every worker at the moment.
    QCOMPARE(backup.workers > 1, target == QLatin1String("postgres"));
    QCOMPARE(moveStatus(backup, QStringLiteral("saleline")), QStringLiteral("Success"));

    const QStringList receivables = testdb::rowTexts(to->db(), QStringLiteral("SELECT id FROM receivable ORDER BY id"));
    const QStringList lines = testdb::rowTexts(to->db(), QStringLiteral("SELECT receivable FROM saleline ORDER BY receivable"));
    QCOMPARE(lines, receivables);
    QVERIFY(receivables.size() >= 20);
    const int held = sql::scalar(db, QStringLiteral("SELECT count(*) FROM saleline")).toInt();
    QCOMPARE(held, workstation.posted());
    if (rollbackJournal) {
        QVERIFY(workstation.heldOff() >= 6);
    } else {
        QVERIFY2(workstation.heldOff() == 0, qPrintable(workstation.lastRefusal()));
        QVERIFY2(held >= receivables.size() + 6, qPrintable(QStringLiteral("%1 in the source, %2 copied").arg(held).arg(receivables.size())));
    }
}

void TestVessmarkInterrupted::interruptedRunKeepsEachTableWhole_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("SQLite") << "sqlite";
    QTest::newRow("PostgreSQL") << "postgres";
    QTest::newRow("dBASE") << "DBASE";
    QTest::newRow("Paradox") << "PARADOX";
}

// A complete backup, then more rows in the source and a second backup that
// stops in the middle of its second table. The first table holds its new
// rows, the other two their old ones: none is left empty or half written. A
// restore from a folder whose backup was cut off says so on every table; once
// a backup into it got to its end, the restore is a success again.
void TestVessmarkInterrupted::interruptedRunKeepsEachTableWhole()
{
    QFETCH(QString, target);
    const bool folder = target == target.toUpper();
    OPEN_SCRATCH(from, QStringLiteral("sqlite"));
    Database &db = from->db();
    const QStringList tables = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
    const auto addRows = [&](int count) {
        for (const QString &table : tables) {
            const int held = sql::scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
            for (int i = held; i < held + count; ++i)
                sql::exec(db, QStringLiteral("INSERT INTO %1 (id, name) VALUES (?, ?)").arg(table), {i, table + QString::number(i)});
        }
    };
    for (const QString &table : tables)
        sql::exec(db, QStringLiteral("CREATE TABLE %1 (id INTEGER, name VARCHAR(20))").arg(table));
    addRows(5);

    QTemporaryDir dir;
    const QString directory = dir.filePath(QStringLiteral("backup"));
    QVERIFY(QDir().mkpath(directory));
    QString toProblem;
    const std::unique_ptr<testdb::Scratch> to = folder ? nullptr : scratchOf(target, &toProblem);
    if (!folder && !to) {
        if (target != QLatin1String("postgres") || testdb::postgresRequired())
            QFAIL(qPrintable(toProblem));
        QSKIP(qPrintable(toProblem));
    }
    const QString aliases = aliasesOn(dir, *from, folder ? directoryAlias({}, directory, target) : aliasOn({}, *to));
    const auto countsInTarget = [&] {
        QStringList counts;
        for (const QString &table : tables) {
            if (folder) {
                const QString file = fileIn(directory, table + (target == QLatin1String("DBASE") ? QStringLiteral(".dbf") : QStringLiteral(".db")));
                counts << (file.isEmpty() ? QStringLiteral("missing") : desktopRecords(file).value(0));
            } else {
                counts << testdb::rowTexts(to->db(), QStringLiteral("SELECT count(*) FROM %1").arg(table)).value(0);
            }
        }
        return counts;
    };

    const Backup older = runBackup(aliases, {}, dir.path());
    QVERIFY2(older.failure.isEmpty(), qPrintable(older.failure));
    QCOMPARE(countsInTarget(), (QStringList{"5", "5", "5"}));
    addRows(4);

    // Cut off after beta's first batch of two rows, one table at a time.
    RunProgress cutOff;
    QString current;
    cutOff.step = [&](const QString &text) { current = text; };
    cutOff.advanced = [&](int) {
        if (current == QLatin1String("Copying data to beta"))
            throw std::runtime_error("the machine went down");
    };
    const Backup cut = runBackup(aliases, cutOff, dir.path(), 2, 1);
    QCOMPARE(cut.failure, QStringLiteral("the machine went down"));
    QCOMPARE(countsInTarget(), (QStringList{"9", "5", "5"}));
    if (folder) {
        // Every record whole: alpha's new ones in order.
        if (target == QLatin1String("DBASE"))
            QCOMPARE(desktopRecords(fileIn(directory, QStringLiteral("beta.dbf"))),
                     (QStringList{"5", "0", "1", "2", "3", "4"}));
        QStringList names = QDir(directory).entryList(QDir::Files);
        names.sort(Qt::CaseInsensitive);
        QCOMPARE(names.filter(QRegularExpression(QStringLiteral("^(alpha|beta|gamma)\\."), QRegularExpression::CaseInsensitiveOption)).size(),
                 3);
    }
    if (!folder)
        return;

    // A restore from the folder tells that its backup was cut off.
    OPEN_SCRATCH(restored, QStringLiteral("sqlite"));
    const QString back = writeAliases(dir.filePath(QStringLiteral("back.ini")),
                                      {directoryAlias(QStringLiteral("Source"), directory, target),
                                       aliasOn(QStringLiteral("Target"), *restored)});
    const Backup restore = runBackup(back, {}, dir.path());
    QVERIFY2(restore.failure.isEmpty(), qPrintable(restore.failure));
    for (const QString &table : tables)
        QVERIFY2(moveStatus(restore, table).contains(QLatin1String("incomplete")), qPrintable(table + QLatin1String(": ") + moveStatus(restore, table)));

    const Backup whole = runBackup(aliases, {}, dir.path());
    QVERIFY2(whole.failure.isEmpty(), qPrintable(whole.failure));
    QCOMPARE(countsInTarget(), (QStringList{"9", "9", "9"}));
    const Backup again = runBackup(back, {}, dir.path());
    for (const QString &table : tables)
        QCOMPARE(moveStatus(again, table), QStringLiteral("Success"));
}

// The target's older backup holds sales lines whose key refers to the
// receivables with ON DELETE CASCADE. A backup cut off once the new
// receivables are in, before the lines are, leaves the old lines where they
// were: replacing a table deletes nothing that refers to it.
void TestVessmarkInterrupted::replacedTableLeavesWhatRefersToItAlone()
{
    OPEN_SCRATCH(from, QStringLiteral("sqlite"));
    OPEN_SCRATCH(to, QStringLiteral("sqlite"));
    for (Database *db : {&from->db(), &to->db()}) {
        sql::exec(*db, QStringLiteral("CREATE TABLE receivable (id INTEGER NOT NULL PRIMARY KEY, total INTEGER)"));
        sql::exec(*db, QStringLiteral("CREATE TABLE saleline (id INTEGER NOT NULL PRIMARY KEY, receivable INTEGER NOT NULL "
                                      "REFERENCES receivable (id) ON DELETE CASCADE, quantity INTEGER)"));
        for (int id = 1; id <= (db == &to->db() ? 2 : 5); ++id) {
            sql::exec(*db, QStringLiteral("INSERT INTO receivable (id, total) VALUES (?, ?)"), {id, id * 10});
            sql::exec(*db, QStringLiteral("INSERT INTO saleline (id, receivable, quantity) VALUES (?, ?, 1)"), {id, id});
        }
    }
    QTemporaryDir dir;
    const QString aliases = aliasesOn(dir, *from, aliasOn({}, *to));
    RunProgress cutOff;
    QString current;
    cutOff.step = [&](const QString &text) { current = text; };
    cutOff.advanced = [&](int) {
        if (current == QLatin1String("Copying data to saleline"))
            throw std::runtime_error("the machine went down");
    };
    QCOMPARE(runBackup(aliases, cutOff, dir.path(), 2, 1).failure, QStringLiteral("the machine went down"));
    QCOMPARE(testdb::rowTexts(to->db(), QStringLiteral("SELECT count(*) FROM receivable")), QStringList{"5"});
    QCOMPARE(testdb::rowTexts(to->db(), QStringLiteral("SELECT id, receivable FROM saleline ORDER BY id")), (QStringList{"1|1", "2|2"}));
}

void TestVessmarkInterrupted::killedRunLeavesEachTableWithItsIndexes_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("workers");
    QTest::newRow("SQLite") << "sqlite" << 1;
    QTest::newRow("PostgreSQL") << "postgres" << 1;
    QTest::newRow("PostgreSQL, tables side by side") << "postgres" << 0;
}

// Backups of an older and a newer source, the newer with more rows and one
// more index a table, among them UNIQUE ones; beta refers to alpha. A backup
// of the newer source over the older one, killed at each moment it tells of
// in turn (every step and every move of the gauge, indexes included): each
// table is then wholly old, with its old indexes, or wholly new with all its
// indexes, and its key is in place. On PostgreSQL alpha and beta, linked,
// are both old or both new.
void TestVessmarkInterrupted::killedRunLeavesEachTableWithItsIndexes()
{
    QFETCH(QString, target);
    QFETCH(int, workers);
    OPEN_SCRATCH(older, QStringLiteral("sqlite"));
    OPEN_SCRATCH(newer, QStringLiteral("sqlite"));
    OPEN_SCRATCH(to, target);
    const QStringList tables = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
    for (Database *db : {&older->db(), &newer->db()}) {
        const int rows = db == &older->db() ? 5 : 9;
        for (const QString &table : tables) {
            sql::exec(*db, QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY%2, code VARCHAR(10), name VARCHAR(20))")
                               .arg(table, table == QLatin1String("beta") ? QStringLiteral(" REFERENCES alpha (id)") : QString()));
            sql::exec(*db, QStringLiteral("CREATE UNIQUE INDEX %1_code ON %1 (code)").arg(table));
            sql::exec(*db, QStringLiteral("CREATE INDEX %1_name ON %1 (name)").arg(table));
            if (db == &newer->db())
                sql::exec(*db, QStringLiteral("CREATE UNIQUE INDEX %1_both ON %1 (name, code)").arg(table));
            for (int i = 0; i < rows; ++i)
                sql::exec(*db, QStringLiteral("INSERT INTO %1 (id, code, name) VALUES (?, ?, ?)").arg(table),
                          {i, table + QString::number(i), QStringLiteral("n%1").arg(i)});
        }
    }
    QTemporaryDir dir;
    const QString fromOlder = writeAliases(dir.filePath(QStringLiteral("older.ini")),
                                           {aliasOn(QStringLiteral("Source"), *older), aliasOn(QStringLiteral("Target"), *to)});
    const QString fromNewer = writeAliases(dir.filePath(QStringLiteral("newer.ini")),
                                           {aliasOn(QStringLiteral("Source"), *newer), aliasOn(QStringLiteral("Target"), *to)});
    const auto backUp = [&](const QString &aliases) {
        const Backup b = runBackup(aliases, {}, dir.path());
        QStringList failed;
        for (const ReportRow &row : b.rows)
            if (row.Object != QLatin1String("Field") && row.Status != QLatin1String("Success"))
                failed << row.Operation + QLatin1Char(' ') + row.NewName + QLatin1Char(' ') + row.Status;
        return b.failure + failed.join(QLatin1Char('\n'));
    };
    QCOMPARE(backUp(fromOlder), QString());
    const QStringList old = tablesAndIndexes(*to, tables);
    QCOMPARE(backUp(fromNewer), QString());
    const QStringList fresh = tablesAndIndexes(*to, tables);
    for (int i = 0; i < tables.size(); ++i) {
        QVERIFY2(old.at(i).contains(QLatin1String(" 5 ")) && fresh.at(i).contains(QLatin1String(" 9 ")), qPrintable(old.at(i) + QLatin1String(" / ") + fresh.at(i)));
        QVERIFY2(fresh.at(i).contains(tables.at(i) + QLatin1String("_both")) && !old.at(i).contains(QLatin1String("_both")), qPrintable(fresh.at(i)));
    }

    QVERIFY2(fresh.at(1).endsWith(QLatin1String("keys:alpha")), qPrintable(fresh.at(1)));

    // Every moment the run tells of; with one worker they come in one order.
    // The callbacks come from the thread of the step they tell, one at a time.
    int moments = 0;
    RunProgress counting;
    counting.step = [&](const QString &) { ++moments; };
    counting.advanced = [&](int) { ++moments; };
    QCOMPARE(backUp(fromOlder), QString());
    QCOMPARE(runBackup(fromNewer, counting, dir.path(), 2, workers).failure, QString());
    QVERIFY(moments > 20);
    for (int kill = 1; kill <= moments; ++kill) {
        QCOMPARE(backUp(fromOlder), QString());
        int told = 0;
        QString last;
        RunProgress cutOff;
        const auto tell = [&](const QString &what) {
            last = what;
            if (++told == kill)
                throw std::runtime_error("the machine went down");
        };
        cutOff.step = [&](const QString &text) { tell(text); };
        cutOff.advanced = [&](int position) { tell(QString::number(position)); };
        const QString failure = runBackup(fromNewer, cutOff, dir.path(), 2, workers).failure;
        // Side by side, the run may have ended before the moment came.
        if (workers == 1 || told >= kill)
            QCOMPARE(failure, QStringLiteral("the machine went down"));
        const QStringList now = tablesAndIndexes(*to, tables);
        for (int i = 0; i < tables.size(); ++i)
            QVERIFY2(now.at(i) == old.at(i) || now.at(i) == fresh.at(i),
                     qPrintable(QStringLiteral("killed at moment %1 (%2): %3").arg(kill).arg(last, now.at(i))));
        if (target == QLatin1String("postgres"))
            QVERIFY2((now.at(0) == old.at(0)) == (now.at(1) == old.at(1)),
                     qPrintable(QStringLiteral("killed at moment %1 (%2): %3; %4").arg(kill).arg(last, now.at(0), now.at(1))));
    }
}

void TestVessmarkInterrupted::linkedTablesAreReplacedTogether_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("keyFromOutside");
    QTest::newRow("PostgreSQL to PostgreSQL") << "postgres" << "postgres" << false;
    QTest::newRow("SQLite to PostgreSQL") << "sqlite" << "postgres" << false;
    QTest::newRow("PostgreSQL to SQLite") << "postgres" << "sqlite" << false;
    QTest::newRow("a key from outside the run to PostgreSQL") << "sqlite" << "postgres" << true;
}

// customer <- orders <- order_line by foreign keys, in the backup and in the
// target that a restore overwrites. Every table becomes new, with every key
// of the backup and no line without its order. Where a table outside the run
// refers to an order the backup does not hold, the set cannot be replaced:
// all three keep their old rows and keys, and each table's rows say so.
void TestVessmarkInterrupted::linkedTablesAreReplacedTogether()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, keyFromOutside);
    OPEN_SCRATCH(from, source);
    OPEN_SCRATCH(to, target);
    for (Database *db : {&from->db(), &to->db()}) {
        sql::exec(*db, QStringLiteral("CREATE TABLE customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20))"));
        sql::exec(*db, QStringLiteral("CREATE TABLE orders (id INTEGER NOT NULL PRIMARY KEY, "
                                      "customer INTEGER NOT NULL REFERENCES customer (id), total INTEGER)"));
        sql::exec(*db, QStringLiteral("CREATE TABLE order_line (id INTEGER NOT NULL PRIMARY KEY, "
                                      "orders INTEGER NOT NULL REFERENCES orders (id) ON DELETE CASCADE, quantity INTEGER)"));
        sql::exec(*db, QStringLiteral("CREATE INDEX order_line_orders ON order_line (orders)"));
        // The target's old rows, the backup's new ones: no id in common.
        const int first = db == &to->db() ? 1 : 100;
        const int count = db == &to->db() ? 2 : 30;
        for (int i = first; i < first + count; ++i) {
            sql::exec(*db, QStringLiteral("INSERT INTO customer (id, name) VALUES (?, ?)"), {i, QStringLiteral("c%1").arg(i)});
            sql::exec(*db, QStringLiteral("INSERT INTO orders (id, customer, total) VALUES (?, ?, ?)"), {i, i, i * 10});
            for (int line = 0; line < 3; ++line)
                sql::exec(*db, QStringLiteral("INSERT INTO order_line (id, orders, quantity) VALUES (?, ?, ?)"), {i * 10 + line, i, line});
        }
    }
    if (keyFromOutside) {
        sql::exec(to->db(), QStringLiteral("CREATE TABLE delivery (id INTEGER NOT NULL PRIMARY KEY, orders INTEGER REFERENCES orders (id))"));
        sql::exec(to->db(), QStringLiteral("INSERT INTO delivery (id, orders) VALUES (1, 1)"));
    }
    const QStringList tables = {QStringLiteral("customer"), QStringLiteral("orders"), QStringLiteral("order_line")};
    const QString keys = target == QLatin1String("postgres")
        ? QStringLiteral("SELECT conrelid::regclass || '>' || confrelid::regclass FROM pg_constraint WHERE contype = 'f' ORDER BY 1")
        : QStringLiteral("SELECT m.name || '>' || k.\"table\" FROM sqlite_master m, pragma_foreign_key_list(m.name) k "
                         "WHERE m.type = 'table' ORDER BY 1");
    const QStringList keysBefore = clientRows(*to, keys);
    const QStringList before = tablesAndIndexes(*to, tables);

    QTemporaryDir dir;
    const Backup restore = runBackup(aliasesOn(dir, *from, aliasOn({}, *to)), {}, dir.path());
    QVERIFY2(restore.failure.isEmpty(), qPrintable(restore.failure));
    if (keyFromOutside) {
        QCOMPARE(tablesAndIndexes(*to, tables), before);
        QCOMPARE(clientRows(*to, keys), keysBefore);
        for (const QString &table : tables)
            QVERIFY2(moveStatus(restore, table).contains(QLatin1String("keep their old rows"))
                         && moveStatus(restore, table).contains(QLatin1String("delivery")),
                     qPrintable(table + QLatin1String(": ") + moveStatus(restore, table)));
        return;
    }
    QStringList failed;
    for (const ReportRow &row : restore.rows)
        if (row.Object != QLatin1String("Field") && row.Status != QLatin1String("Success"))
            failed << row.Operation + QLatin1Char(' ') + row.NewName + QLatin1Char(' ') + row.Status;
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
    QCOMPARE(clientRows(*to, QStringLiteral("SELECT count(*), min(id) FROM customer")), QStringList{"30|100"});
    QCOMPARE(clientRows(*to, QStringLiteral("SELECT count(*), min(id) FROM orders")), QStringList{"30|100"});
    QCOMPARE(clientRows(*to, QStringLiteral("SELECT count(*) FROM order_line l JOIN orders o ON o.id = l.orders "
                                            "JOIN customer c ON c.id = o.customer")), QStringList{"90"});
    QCOMPARE(clientRows(*to, QStringLiteral("SELECT count(*) FROM order_line")), QStringList{"90"});
    QCOMPARE(clientRows(*to, keys), (QStringList{"order_line>orders", "orders>customer"}));
}

QTEST_MAIN(TestVessmarkInterrupted)
#include "tst_vessmark_interrupted.moc"
