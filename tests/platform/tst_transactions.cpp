#include "DraftFiling.h"
#include "DraftStore.h"
#include "MessageService.h"
#include "NoteDrafts.h"
#include "OutcomeMessage.h"
#include "PythonReader.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TotalsRunner.h"
#include "TransactionRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <memory>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

const QDate kDay(2024, 3, 5);

using notedrafts::draftTable;
using notedrafts::noteTables;

using notedrafts::filing;
const DraftFiling::Texts &kTexts = notedrafts::kFilingTexts;

QString saveNote(Database &db, int lines = 1)
{
    const QList<sql::ColumnValues> rows(lines, {{QStringLiteral("model"), QStringLiteral("6204-2RS1/C3 深沟球轴承")}});
    return DraftStore(db, draftTable()).save({}, rows, kDay).number;
}

int draftRows(Database &db)
{
    return sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM notetable")).toInt();
}

// Writes to regular files beyond a size fail (EFBIG) while it lives, as a
// disk that takes no more would.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = SIG_DFL;
};

int ledgerRows(Database &db)
{
    return sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM noteledger")).toInt();
}

bool isPostgres(Database &db)
{
    return db.dialect().name() == QLatin1String("POSTGRES");
}

// Puts a copy of a SQLite file in its place when the engine calls back in
// the middle of a posting, as a restore run meanwhile would. The copy is
// made beforehand: a file opened and closed again inside the posting would
// drop the engine's locks on it.
class FileSwap
{
public:
    explicit FileSwap(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_copy(m_path + ".restored")
    {
        m_ready = QFile::copy(path, QFile::decodeName(m_copy));
    }
    bool ready() const { return m_ready; }
    bool done() const { return m_done; }

    static int onCommit(void *self)
    {
        static_cast<FileSwap *>(self)->swap();
        return 0; // the commit goes on
    }
    static void onRowChange(void *self, int, const char *, const char *, sqlite3_int64)
    {
        static_cast<FileSwap *>(self)->swap();
    }

private:
    void swap()
    {
        if (!m_done)
            m_done = std::rename(m_copy.constData(), m_path.constData()) == 0;
    }

    QByteArray m_path;
    QByteArray m_copy;
    bool m_ready = false;
    bool m_done = false;
};

sqlite3 *sqliteHandle(Database &db)
{
    const QVariant handle = db.handle().driver()->handle();
    return qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
}

// The rows of the notes and of their ledger in the file at the path, as
// Python's sqlite3 counts them.
QStringList notesAndLedgerRows(const QString &path)
{
    return pythonreader::rows(QStringLiteral("import sqlite3, sys\n"
                                             "c = sqlite3.connect(sys.argv[1])\n"
                                             "for t in ('notetable', 'noteledger'):\n"
                                             "    print(c.execute('SELECT COUNT(*) FROM ' + t).fetchone()[0])\n"),
                              path, QStringLiteral("unreadable"));
}

} // namespace

class TestTransactions : public QObject
{
    Q_OBJECT
private slots:
    // A body the server aborted for a deadlock or a serialization failure
    // runs again from its start; what the failed runs wrote is gone.
    void abortedBodyRunsAgain_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("cause");
        for (const char *engine : {"sqlite", "postgres"}) {
            QTest::addRow("%s deadlock", engine) << QString::fromLatin1(engine) << int(DbCause::Deadlock);
            QTest::addRow("%s serialization", engine) << QString::fromLatin1(engine) << int(DbCause::Serialization);
        }
    }
    void abortedBodyRunsAgain()
    {
        QFETCH(int, cause);
        TESTDB_OPEN_SCHEMA(scratch, noteTables());
        int runs = 0;
        const int written = dbtx::runTransaction(db, [&](DbTransaction &transaction) {
            ++runs;
            sql::exec(db, QStringLiteral("INSERT INTO noteledger (model, noteid, mno) VALUES (?, ?, ?)"),
                      {QStringLiteral("6204"), QStringLiteral("N1"), runs});
            if (runs < 3)
                throw DbError(QStringLiteral("forced"), DbCause(cause), QStringLiteral("40P01"));
            transaction.commit();
            return runs;
        });
        QCOMPARE(written, 3);
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno FROM noteledger")), QStringList{QStringLiteral("3")});
    }

    // After the bound the failure reaches the window with its cause; other
    // failures are not run again.
    void failureAfterTheBoundShowsItsCause_data() { testdb::addEngineRows(); }
    void failureAfterTheBoundShowsItsCause()
    {
        TESTDB_OPEN_SCHEMA(scratch, noteTables());
        struct Case {
            DbCause cause;
            int runs;
        };
        for (const Case &c : {Case{DbCause::Deadlock, dbtx::maxRuns}, Case{DbCause::Other, 1}}) {
            int runs = 0;
            try {
                dbtx::runTransaction(db, [&](DbTransaction &) -> bool {
                    ++runs;
                    throw DbError(QStringLiteral("forced"), c.cause);
                });
                QFAIL("no failure");
            } catch (const DbError &e) {
                QCOMPARE(runs, c.runs);
                const DocumentOutcome outcome = DocumentOutcome::failure(kTexts.failure, e);
                QCOMPARE(outcome.text, kTexts.failure);
                msgbox::ScriptedResponder boxes;
                showOutcome(nullptr, outcome);
                QCOMPARE(boxes.shown().size(), 1);
                QCOMPARE(boxes.shown()[0].text, c.cause == DbCause::Other
                                                    ? kTexts.failure
                                                    : kTexts.failure + QLatin1Char('\n')
                                                          + failureCauseText(DbCause::Busy));
            }
        }
    }

    // A real deadlock report of the server, once: the filing goes through.
    void serverDeadlockIsRetriedOnPostgres()
    {
        TESTDB_OPEN_POSTGRES(scratch);
        Database &db = scratch.db();
        ensureSchema(db, noteTables());
        const QString number = saveNote(db);
        // A sequence survives the rollback, so only the first insert fails.
        sql::exec(db, QStringLiteral("CREATE SEQUENCE forced_runs"));
        sql::exec(db, QStringLiteral("CREATE FUNCTION forced_deadlock() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                     "IF nextval('forced_runs') = 1 THEN "
                                     "RAISE EXCEPTION 'forced deadlock' USING ERRCODE = 'deadlock_detected'; END IF; "
                                     "RETURN NEW; END $$"));
        sql::exec(db, QStringLiteral("CREATE TRIGGER forced_deadlock BEFORE INSERT ON noteledger FOR EACH ROW "
                                     "EXECUTE FUNCTION forced_deadlock()"));
        const DocumentOutcome outcome = filing(db).file(number);
        QVERIFY2(outcome.ok, qPrintable(outcome.detail));
        QCOMPARE(ledgerRows(db), 1);
        QCOMPARE(sql::scalar(db, QStringLiteral("SELECT last_value FROM forced_runs")).toInt(), 2);
    }

    // A filing behind another workstation's open transaction gives up at the
    // lock limit (SQLite: its busy timeout) with the window's text and the
    // cause, and files nothing.
    void filingWaitingForALockEndsWithTheTimeout_data() { testdb::addEngineRows(); }
    void filingWaitingForALockEndsWithTheTimeout()
    {
        TESTDB_OPEN_SCHEMA(scratch, noteTables());
        const QString number = saveNote(db);
        SessionLimits shortWait;
        shortWait.lockSeconds = 1;
        shortWait.busySeconds = 1;
        auto waiting = scratch.connectAgain(QStringLiteral("waiting"), shortWait);
        QVERIFY2(waiting->isConnected(), qPrintable(waiting->lastError()));
        {
            DbTransaction holder(db);
            sql::exec(db, QStringLiteral("UPDATE notetable SET model = model WHERE noteid = ?"), {number});
            const DocumentOutcome outcome = filing(*waiting).file(number);
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.text, kTexts.failure);
            QCOMPARE(outcome.cause, failureCauseText(DbCause::Busy));
        }
        QCOMPARE(ledgerRows(db), 0);
        QVERIFY(filing(*waiting).file(number).ok);
    }

    // The causes a failure names, from the engines' own codes.
    void causesFromTheEngines_data() { testdb::addEngineRows(); }
    void causesFromTheEngines()
    {
        TESTDB_OPEN_SCHEMA(scratch, noteTables());
        const auto causeOf = [](Database &target, const QString &statement) {
            try {
                dbtx::runTransaction(target, [&](DbTransaction &transaction) {
                    sql::exec(target, statement);
                    transaction.commit();
                });
            } catch (const DbError &e) {
                return e.cause();
            }
            return DbCause(-1);
        };
        const QString insert = QStringLiteral("INSERT INTO noteledger (model, noteid, mno) VALUES ('6204', 'N1', 1)");

        // A database that accepts no changes.
        auto readOnly = scratch.connectAgain(QStringLiteral("readonly"));
        sql::exec(*readOnly, isPostgres(db) ? QStringLiteral("SET default_transaction_read_only = on")
                                            : QStringLiteral("PRAGMA query_only = 1"));
        QCOMPARE(causeOf(*readOnly, insert), DbCause::ReadOnly);
        QCOMPARE(ledgerRows(db), 0);
        if (!isPostgres(db))
            return;

        // A statement past its limit.
        SessionLimits shortStatements;
        shortStatements.statementSeconds = 1;
        auto slow = scratch.connectAgain(QStringLiteral("slow"), shortStatements);
        QCOMPARE(causeOf(*slow, QStringLiteral("SELECT pg_sleep(30)")), DbCause::StatementTimeout);

        // A session the server ended inside a transaction: the transaction
        // fails; the next statement outside one connects again.
        auto dropped = scratch.connectAgain(QStringLiteral("dropped"));
        const int pid = sql::scalar(*dropped, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        try {
            dbtx::runTransaction(*dropped, [&](DbTransaction &transaction) {
                sql::exec(db, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
                QTRY_VERIFY(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                                        {pid})
                                .toInt()
                            == 0);
                sql::exec(*dropped, insert);
                transaction.commit();
            });
            QFAIL("the dropped session wrote");
        } catch (const DbError &e) {
            QCOMPARE(e.cause(), DbCause::ConnectionLost);
            QCOMPARE(failureCauseText(e.cause()), QStringLiteral("原因：与数据库服务器的连接已断开。"));
        }
        QCOMPARE(ledgerRows(db), 0);
        QCOMPARE(sql::scalar(*dropped, QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // A server restarted since the last action (here: the session ended
    // from another one): the first posting connects again when its
    // transaction begins, before anything of it was sent, and goes through.
    void sessionEndedBetweenActionsIsOpenedAgainAtBegin()
    {
        TESTDB_OPEN_POSTGRES(scratch);
        Database &db = scratch.db();
        ensureSchema(db, noteTables());
        const QString number = saveNote(db);
        auto other = scratch.connectAgain(QStringLiteral("other"));
        const int pid = sql::scalar(db, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        sql::exec(*other, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        QTRY_VERIFY(
            sql::scalar(*other, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt()
            == 0);

        const DocumentOutcome outcome = filing(db).file(number);
        QVERIFY2(outcome.ok, qPrintable(outcome.text + QLatin1Char(' ') + outcome.detail));
        QCOMPARE(ledgerRows(*other), 1);
        QVERIFY(sql::scalar(db, QStringLiteral("SELECT pg_backend_pid()")).toInt() != pid);
    }

    // A network that goes away is found by TCP within its limits: every
    // connection hands the driver keepalives and a user timeout.
    void connectionsCarryTcpLimits()
    {
        TESTDB_OPEN_POSTGRES(scratch);
        const QVariant handle = scratch.db().handle().driver()->handle();
        QVERIFY(qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0);
        PQconninfoOption *options = PQconninfo(*static_cast<PGconn *const *>(handle.data()));
        QVERIFY(options);
        QMap<QString, QString> inUse;
        for (const PQconninfoOption *o = options; o->keyword; ++o)
            inUse.insert(QString::fromLatin1(o->keyword), QString::fromLatin1(o->val ? o->val : ""));
        PQconninfoFree(options);
        const QMap<QString, QString> expected{{QStringLiteral("keepalives"), QStringLiteral("1")},
                                              {QStringLiteral("keepalives_idle"), QStringLiteral("10")},
                                              {QStringLiteral("keepalives_interval"), QStringLiteral("5")},
                                              {QStringLiteral("keepalives_count"), QStringLiteral("3")},
                                              {QStringLiteral("tcp_user_timeout"), QStringLiteral("25000")}};
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(inUse.value(it.key()), it.value());
    }

    // SQLite refusing a write names the cause under the window's text, and
    // nothing is written: a save when the database can grow no more, and a
    // posting whose journal the disk refuses at commit.
    void sqliteWriteFailuresNameTheirCause()
    {
        TESTDB_OPEN_SQLITE_SCHEMA(scratch, noteTables());
        const QString number = saveNote(db, 300);
        sql::exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));

        {
            FileSizeLimit full(8192);
            const DocumentOutcome posted = filing(db).file(number);
            QVERIFY(!posted.ok);
            QCOMPARE(posted.text, kTexts.failure);
            QCOMPARE(posted.cause, QStringLiteral("原因：读写数据库文件时出错。"));
        }
        QCOMPARE(ledgerRows(db), 0);
        QCOMPARE(draftRows(db), 300);

        const int pages = sql::scalar(db, QStringLiteral("PRAGMA page_count")).toInt();
        sql::exec(db, QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        try {
            saveNote(db, 300);
            QFAIL("saved beyond the size limit");
        } catch (const DbError &e) {
            QCOMPARE(DocumentOutcome::failure(kTexts.failure, e).cause, QStringLiteral("原因：磁盘已满，数据无法写入。"));
        }
        QCOMPARE(draftRows(db), 300);
    }

    // The SQLite file deleted or replaced while the program has it open: a
    // posting and a save are refused with the cause, and the file now at the
    // path keeps what it held.
    void replacedSqliteFileIsRefused_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("deleted") << false;
        QTest::newRow("replaced by a copy") << true;
    }
    void replacedSqliteFileIsRefused()
    {
        QFETCH(bool, replaced);
        TESTDB_OPEN_SQLITE_SCHEMA(scratch, noteTables());
        const QString number = saveNote(db);
        sql::exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QString path = scratch.params().databaseName;
        if (replaced) {
            QVERIFY(QFile::copy(path, path + QStringLiteral(".restored")));
            QCOMPARE(std::rename(QFile::encodeName(path + QStringLiteral(".restored")).constData(),
                                 QFile::encodeName(path).constData()),
                     0);
        } else {
            QVERIFY(QFile::remove(path));
        }

        const DocumentOutcome posted = filing(db).file(number);
        QVERIFY(!posted.ok);
        QCOMPARE(posted.text, kTexts.failure);
        QCOMPARE(posted.cause, QStringLiteral("原因：数据库文件已被删除或替换，请重新启动程序。"));
        try {
            saveNote(db);
            QFAIL("saved into a file no longer at its path");
        } catch (const DbError &e) {
            QCOMPARE(e.cause(), DbCause::FileReplaced);
        }
        if (replaced)
            QCOMPARE(notesAndLedgerRows(path), (QStringList{QStringLiteral("1"), QStringLiteral("0"), QString()}));
        else
            QVERIFY(!QFile::exists(path));
    }

    // The file replaced while a posting runs, after its first statement:
    // found before the commit, which rolls back, so the file at the path
    // still holds the draft and no filed line; or replaced while committing,
    // found after the commit, which went into the old file. Either way the
    // posting is told it was not saved.
    void sqliteFileReplacedDuringAPosting_data()
    {
        QTest::addColumn<bool>("whileCommitting");
        QTest::newRow("after the first statement") << false;
        QTest::newRow("while committing") << true;
    }
    void sqliteFileReplacedDuringAPosting()
    {
        QFETCH(bool, whileCommitting);
        TESTDB_OPEN_SQLITE_SCHEMA(scratch, noteTables());
        const QString number = saveNote(db);
        sql::exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QString path = scratch.params().databaseName;
        FileSwap swap(path);
        QVERIFY(swap.ready());
        sqlite3 *connection = sqliteHandle(db);
        QVERIFY(connection);
        if (whileCommitting)
            sqlite3_commit_hook(connection, FileSwap::onCommit, &swap);
        else
            sqlite3_update_hook(connection, FileSwap::onRowChange, &swap);

        const DocumentOutcome posted = filing(db).file(number);
        sqlite3_commit_hook(connection, nullptr, nullptr);
        sqlite3_update_hook(connection, nullptr, nullptr);
        QVERIFY(swap.done());
        QVERIFY(!posted.ok);
        QCOMPARE(posted.text, kTexts.failure);
        QCOMPARE(posted.cause, QStringLiteral("原因：数据库文件已被删除或替换，请重新启动程序。"));

        if (whileCommitting)
            return;
        db.disconnect();
        QCOMPARE(notesAndLedgerRows(path), (QStringList{QStringLiteral("1"), QStringLiteral("0"), QString()}));
    }

    // A file named relative to the working folder is still the file opened
    // after the folder changed: nothing is refused.
    void relativeSqliteNameOutlivesAChangeOfFolder()
    {
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        QVERIFY(QDir::setCurrent(dir.path()));
        Database db(QStringLiteral("relative"));
        ConnectionParams p;
        p.driver = QStringLiteral("SQLITE");
        p.databaseName = QStringLiteral("relative.db");
        db.configure(p);
        QVERIFY2(db.connect(), qPrintable(db.lastError()));
        ensureSchema(db, noteTables());
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(filing(db).file(saveNote(db)).ok);
        QCOMPARE(ledgerRows(db), 1);
    }

    // A server that is not there: a cause of its own, within the connect limit.
    void unreachableServer()
    {
        Database db(QStringLiteral("unreachable"));
        ConnectionParams p;
        p.driver = QStringLiteral("POSTGRES");
        p.serverName = QStringLiteral("/nonexistent-socket-dir");
        p.databaseName = QStringLiteral("x");
        p.limits.connectSeconds = 1;
        db.configure(p);
        QVERIFY(!db.connect());
        QCOMPARE(db.lastErrorCause(), DbCause::Unreachable);
        try {
            sql::exec(db, QStringLiteral("SELECT 1"));
            QFAIL("no failure");
        } catch (const DbError &e) {
            QCOMPARE(e.cause(), DbCause::Unreachable);
        }
    }

    // A server turning a connection away says why only in its text, in its
    // own language: the words of each refusal, in English and as a server
    // set to Chinese words them, and what the user is told.
    void refusedConnectionsNameTheirCause_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("driverText");
        QTest::addColumn<int>("cause");
        const QString server = QStringLiteral("connection to server at \"db\" (10.0.0.5), port 5432 failed: ");
        const QString serverZh = QStringLiteral("连接到\"db\" (10.0.0.5)上的服务器，端口5432失败：");
        const QString qt = QStringLiteral("\n QPSQL: Unable to connect");
        const QList<std::tuple<const char *, QString, DbCause>> rows{
            {"no password", server + QStringLiteral("fe_sendauth: no password supplied") + qt, DbCause::PasswordMissing},
            {"password refused", server + QStringLiteral("FATAL:  password authentication failed for user \"dealer\"") + qt,
             DbCause::PasswordRefused},
            {"password refused, Chinese server",
             serverZh + QStringLiteral("致命错误:  用户 \"dealer\" Password 认证失败") + qt, DbCause::PasswordRefused},
            {"server full", server + QStringLiteral("FATAL:  sorry, too many clients already") + qt, DbCause::ServerFull},
            {"server full, Chinese server", serverZh + QStringLiteral("致命错误:  对不起, 已经有太多的客户") + qt,
             DbCause::ServerFull},
            {"slots reserved",
             server + QStringLiteral("FATAL:  remaining connection slots are reserved for non-replication superuser "
                                     "connections") + qt,
             DbCause::ServerFull},
            {"role limit", server + QStringLiteral("FATAL:  too many connections for role \"dealer\"") + qt,
             DbCause::ServerFull},
            {"database limit, Chinese server",
             serverZh + QStringLiteral("致命错误:  到数据库 \"pelodrin\"的连接太多了") + qt, DbCause::ServerFull},
            {"refused",
             server + QStringLiteral("Connection refused\n\tIs the server running on that host and accepting TCP/IP "
                                     "connections?") + qt,
             DbCause::Unreachable},
            {"timeout", server + QStringLiteral("timeout expired") + qt, DbCause::Unreachable},
        };
        for (const auto &[name, text, cause] : rows)
            QTest::newRow(name) << QStringLiteral("POSTGRES") << text << int(cause);
        QTest::newRow("sqlite") << QStringLiteral("SQLITE") << QStringLiteral("unable to open database file")
                                << int(DbCause::CannotOpen);
    }
    void refusedConnectionsNameTheirCause()
    {
        QFETCH(QString, engine);
        QFETCH(QString, driverText);
        QFETCH(int, cause);
        QCOMPARE(int(sql::openFailureCause(engine, driverText)), cause);
    }

    // A full server is named by every connection that opens: one opened
    // again after the server dropped it between two actions, and the
    // totals connection, opened when a window first asks for a total.
    void fullServerIsNamedByEveryOpener()
    {
        TESTDB_OPEN_POSTGRES(scratch);
        Database &db = scratch.db();
        const QString role = QStringLiteral("busy_%1").arg(QCoreApplication::applicationPid());
        sql::exec(db, QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
        const auto dropRole = qScopeGuard([&] { sql::exec(db, QStringLiteral("DROP ROLE %1").arg(role)); });
        ConnectionParams params = scratch.params();
        params.userName = role;
        Database window(QStringLiteral("window"));
        window.configure(params);
        const int pid = sql::scalar(window, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        sql::exec(db, QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT 0").arg(role));
        sql::exec(db, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        QTRY_VERIFY(
            sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() == 0);
        try {
            sql::exec(window, QStringLiteral("SELECT 1"));
            QFAIL("connected beyond the limit");
        } catch (const DbError &e) {
            QCOMPARE(e.cause(), DbCause::ServerFull);
        }

        QWidget owner;
        msgbox::ScriptedResponder boxes;
        {
            TotalsRunner totals(window, &owner);
            totals.start<int>([](Database &own) { return sql::scalar(own, QStringLiteral("SELECT 1")).toInt(); },
                              [](const int &) {});
            QTRY_VERIFY(!totals.pending());
        }
        QCOMPARE(boxes.texts(),
                 QStringList{msgbox::databaseFailureText() + QStringLiteral("\n原因：数据库服务器的连接数已满。")});
    }

    // Native codes the engines report, and what they mean.
    void nativeCodes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("cause");
        const QList<std::tuple<const char *, const char *, DbCause>> rows{
            {"POSTGRES", "40P01", DbCause::Deadlock},       {"POSTGRES", "40001", DbCause::Serialization},
            {"POSTGRES", "55P03", DbCause::Busy},           {"POSTGRES", "57014", DbCause::StatementTimeout},
            {"POSTGRES", "25006", DbCause::ReadOnly},       {"POSTGRES", "08006", DbCause::ConnectionLost},
            {"POSTGRES", "57P01", DbCause::ConnectionLost}, {"POSTGRES", "23505", DbCause::Other},
            {"POSTGRES", "53100", DbCause::DiskFull},       {"POSTGRES", "XX001", DbCause::Corrupt},
            {"SQLITE", "5", DbCause::Busy},                 {"SQLITE", "517", DbCause::Busy},
            {"SQLITE", "6", DbCause::Busy},                 {"SQLITE", "8", DbCause::ReadOnly},
            {"SQLITE", "3", DbCause::Permission},           {"SQLITE", "7", DbCause::OutOfMemory},
            {"SQLITE", "10", DbCause::IoError},             {"SQLITE", "778", DbCause::IoError},
            {"SQLITE", "1032", DbCause::FileReplaced},      {"SQLITE", "264", DbCause::ReadOnly},
            {"SQLITE", "11", DbCause::Corrupt},             {"SQLITE", "13", DbCause::DiskFull},
            {"SQLITE", "14", DbCause::CannotOpen},          {"SQLITE", "26", DbCause::NotADatabase},
            {"SQLITE", "19", DbCause::Other},               {"SQLITE", "", DbCause::Other},
            {"ODBC", "1205", DbCause::Other},
        };
        for (const auto &[engine, code, cause] : rows)
            QTest::addRow("%s %s", engine, code) << QString::fromLatin1(engine) << QString::fromLatin1(code) << int(cause);
    }
    void nativeCodes()
    {
        QFETCH(QString, engine);
        QFETCH(QString, code);
        QFETCH(int, cause);
        QCOMPARE(sql::causeOf(engine, code), DbCause(cause));
        // Every cause a user can meet is told in the user's words.
        if (DbCause(cause) != DbCause::Other)
            QVERIFY(failureCauseText(DbCause(cause)).startsWith(QStringLiteral("原因：")));
    }
};

QTEST_MAIN(TestTransactions)
#include "tst_transactions.moc"
