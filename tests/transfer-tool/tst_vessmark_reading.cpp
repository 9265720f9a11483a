#include "AliasTransfer.h"
#include "ConnectionSettings.h"
#include "PythonReader.h"
#include "Sql.h"
#include "TestFiles.h"
#include "core/VessmarkTexts.h"
#include "engines/HostMachines.h"
#include "engines/StoreIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vess;
using namespace vesstest;

// How a source is reached and read: a statement limit meant for postings,
// one database under two spellings, names PostgreSQL keeps in upper case,
// a WAL file in a folder its reader cannot write, an engine's own search
// structures beside a table.
namespace {

#define REQUIRE_READY(scratch)                                                                     \
    if (!(scratch).ready()) {                                                                      \
        if (testdb::postgresRequired())                                                            \
            QFAIL(qPrintable((scratch).problem()));                                                \
        QSKIP(qPrintable((scratch).problem()));                                                    \
    }

QStringList sqliteRows(const QString &path, const QString &select)
{
    const QString script = QStringLiteral("import sqlite3, sys\n"
                                          "c = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
                                          "for r in c.execute(\"%1\"): print('|'.join('NULL' if v is None else str(v) for v in r))\n")
                               .arg(select);
    QStringList rows = pythonreader::rows(script, path, QStringLiteral("python could not read ") + path);
    rows.removeAll(QString());
    return rows;
}

// A SQLite file of our own, made as Pelodrin makes its database (WAL mode).
std::unique_ptr<Database> sqliteFile(const QString &path)
{
    static int made = 0;
    auto db = std::make_unique<Database>(QStringLiteral("made-%1").arg(++made));
    ConnectionParams p;
    p.driver = QStringLiteral("SQLITE");
    p.databaseName = path;
    db->configure(p);
    return db->connect() ? std::move(db) : nullptr;
}

QMap<QString, QByteArray> hashes(const QString &dir)
{
    QMap<QString, QByteArray> out;
    for (const QString &name : QDir(dir).entryList(QDir::Files))
        out.insert(name, testfiles::sha256(QDir(dir).filePath(name)));
    return out;
}

// A whole transfer run by a user who cannot write the source's folder: in
// a child process, as "nobody" when the test runs as root (root writes
// anywhere). Answers the run's failure, else its failed steps.
QString transferAsReader(const QString &aliases, const QString &from, const QString &to, const QString &problems)
{
    int channel[2];
    if (pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        if (geteuid() == 0) {
            const passwd *nobody = getpwnam("nobody");
            if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                _exit(2);
        }
        const TransferResult r = transferAll(aliases, from, to, problems);
        const QByteArray out = (r.failure.isEmpty() ? failedSteps(r).join(QLatin1Char('\n')) : r.failure).toUtf8();
        const bool written = write(channel[1], out.constData(), size_t(out.size())) == out.size();
        _exit(written ? 0 : 3);
    }
    ::close(channel[1]);
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the reader's process ended with %1").arg(status);
    return QString::fromUtf8(out);
}

} // namespace

class TestVessmarkReading : public QObject
{
    Q_OBJECT

private slots:
    void aReadLongerThanTheStatementLimitIsMoved_data();
    void aReadLongerThanTheStatementLimitIsMoved();
    void upperCaseNamesAreReadAsSpelled_data();
    void upperCaseNamesAreReadAsSpelled();
    void oneDatabaseUnderAnotherSpellingIsRefused_data();
    void oneDatabaseUnderAnotherSpellingIsRefused();
    void aServerThatWillNotSayWhoItIsIsToldOrRefused_data();
    void aServerThatWillNotSayWhoItIsIsToldOrRefused();
    void hostsThatMayBeOneMachine_data();
    void hostsThatMayBeOneMachine();
    void aNewFileSpelledLikeTheSourceIsAnotherStore();
    void walFileInAFolderItsReaderCannotWrite_data();
    void walFileInAFolderItsReaderCannotWrite();
    void damagedSqliteSourceIsRefusedByName_data();
    void damagedSqliteSourceIsRefusedByName();
    void substringSearchStaysBehind_data();
    void substringSearchStaysBehind();
};

void TestVessmarkReading::aReadLongerThanTheStatementLimitIsMoved_data()
{
    testdb::addEngineRows();
}

// A PostgreSQL source whose alias limits a statement to 1 s, and a table
// whose read takes longer: every row arrives; the move's connections keep
// the aliases' lock limit.
void TestVessmarkReading::aReadLongerThanTheStatementLimitIsMoved()
{
    TESTDB_OPEN(to);
    testdb::Scratch from(QStringLiteral("postgres"));
    REQUIRE_READY(from);
    Database &db = from.db();
    sql::exec(db, QStringLiteral("CREATE TABLE goods (id integer PRIMARY KEY, name text)"));
    sql::exec(db, QStringLiteral("INSERT INTO goods VALUES (1, '轴承'), (2, 'Kugellager'), (3, NULL), (4, 'x')"));
    // 0.4 s a row: 1.6 s for the whole read.
    sql::exec(db, QStringLiteral("CREATE FUNCTION slow(n integer) RETURNS integer LANGUAGE sql VOLATILE "
                                 "AS 'SELECT pg_sleep(0.4); SELECT n'"));
    sql::exec(db, QStringLiteral("CREATE VIEW slowgoods AS SELECT slow(id) AS id, name FROM goods"));

    QTemporaryDir dir;
    QList<AliasDef> limited = {aliasOn(QStringLiteral("Source"), from), aliasOn(QStringLiteral("Target"), to)};
    for (AliasDef &alias : limited) {
        alias.setParam(QLatin1String(connection::statementTimeoutKey), QStringLiteral("1"));
        alias.setParam(QLatin1String(connection::lockTimeoutKey), QStringLiteral("2"));
    }
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")), limited);

    // The alias's limit cuts this read anywhere else.
    Database posting(QStringLiteral("posting"));
    posting.configure(connection::resolve(AliasRegistry::load(aliases), QStringLiteral("Source")));
    QVERIFY2(posting.connect(), qPrintable(posting.lastError()));
    QVERIFY_THROWS_EXCEPTION(DbError, sql::scalar(posting, QStringLiteral("SELECT sum(id) FROM slowgoods")));

    const TransferResult moved = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Target"), dir.path(), {QStringLiteral("slowgoods")});
    QVERIFY2(moved.failure.isEmpty(), qPrintable(moved.failure));
    QVERIFY2(failedSteps(moved).isEmpty(), qPrintable(failedSteps(moved).join(QLatin1Char('\n'))));
    QCOMPARE(testdb::rowTexts(to.db(), QStringLiteral("SELECT id, name FROM slowgoods ORDER BY id"), {}, QStringLiteral("NULL")),
             QStringList({"1|轴承", "2|Kugellager", "3|NULL", "4|x"}));

    // Both connections of a move: no statement limit, the lock limit kept.
    TransferEngine mover(EngineConfig::load(aliases));
    mover.openSource(QStringLiteral("Source"), false);
    mover.openTarget(QStringLiteral("Target"));
    for (EngineDatabase *side : {mover.state().SourceDatabase.get(), mover.state().TargetDatabase.get()}) {
        Database &session = *side->sqlDatabase();
        if (session.dialect().name() != QLatin1String("POSTGRES"))
            continue;
        QCOMPARE(sql::scalar(session, QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("2s"));
        QCOMPARE(sql::scalar(session, QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("0"));
    }
}

void TestVessmarkReading::upperCaseNamesAreReadAsSpelled_data()
{
    testdb::addEngineRows();
}

// PostgreSQL tables, columns and indexes created with upper-case letters
// (quoted), one referring to the other: all of them arrive.
void TestVessmarkReading::upperCaseNamesAreReadAsSpelled()
{
    TESTDB_OPEN(to);
    testdb::Scratch from(QStringLiteral("postgres"));
    REQUIRE_READY(from);
    Database &db = from.db();
    sql::exec(db, QStringLiteral("CREATE TABLE \"SellTable\" (\"SellId\" integer PRIMARY KEY, \"Client\" varchar(20))"));
    sql::exec(db, QStringLiteral("CREATE INDEX \"SellTable_Client\" ON \"SellTable\" (\"Client\")"));
    sql::exec(db, QStringLiteral("CREATE TABLE \"SellLine\" (\"LineId\" integer PRIMARY KEY, "
                                 "\"SellId\" integer REFERENCES \"SellTable\" (\"SellId\"), qty integer)"));
    sql::exec(db, QStringLiteral("INSERT INTO \"SellTable\" VALUES (1, '华东机电'), (2, 'Müller')"));
    sql::exec(db, QStringLiteral("INSERT INTO \"SellLine\" VALUES (10, 1, 4), (11, 1, 6), (12, 2, 1)"));

    QTemporaryDir dir;
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {aliasOn(QStringLiteral("Source"), from), aliasOn(QStringLiteral("Target"), to)});
    const TransferResult moved = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
    QVERIFY2(moved.failure.isEmpty(), qPrintable(moved.failure));
    QVERIFY2(failedSteps(moved).isEmpty(), qPrintable(failedSteps(moved).join(QLatin1Char('\n'))));
    QCOMPARE(moved.mappings.size(), 2);
    // The target writes the names unquoted, as every name of ours is.
    QCOMPARE(testdb::rowTexts(to.db(), QStringLiteral("SELECT SellId, Client FROM SellTable ORDER BY SellId")),
             QStringList({"1|华东机电", "2|Müller"}));
    QCOMPARE(testdb::rowTexts(to.db(), QStringLiteral("SELECT l.LineId, l.SellId, l.qty FROM SellLine l "
                                                      "JOIN SellTable s ON s.SellId = l.SellId ORDER BY l.LineId")),
             QStringList({"10|1|4", "11|1|6", "12|2|1"}));
    const QString indexes = to.engine() == QLatin1String("sqlite")
                                ? QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite%' ORDER BY 1")
                                : QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = current_schema() "
                                                 "AND indexname NOT LIKE '%pkey' ORDER BY 1");
    QVERIFY2(testdb::rowTexts(to.db(), indexes).contains(QStringLiteral("selltable_client")),
             qPrintable(testdb::rowTexts(to.db(), indexes).join(QLatin1Char(','))));
}

void TestVessmarkReading::oneDatabaseUnderAnotherSpellingIsRefused_data()
{
    testdb::addEngineRows();
}

// The source's own database under another name (PostgreSQL: an address of
// the machine the aliases alone cannot tell from the socket; SQLite: the
// file through a link) is refused with 5300 before a table is touched;
// another database of the same server or folder is not.
void TestVessmarkReading::oneDatabaseUnderAnotherSpellingIsRefused()
{
    TESTDB_OPEN(source);
    testdb::Scratch other(engine);
    QVERIFY2(other.ready(), qPrintable(other.problem()));
    sql::exec(source.db(), QStringLiteral("CREATE TABLE goods (id integer PRIMARY KEY, name varchar(20))"));
    sql::exec(source.db(), QStringLiteral("INSERT INTO goods VALUES (1, '轴承'), (2, 'x')"));
    QTemporaryDir dir;
    AliasDef spelled = aliasOn(QStringLiteral("Spelled"), source);
    if (source.engine() == QLatin1String("sqlite")) {
        const QString link = dir.filePath(QStringLiteral("linked.db"));
        QVERIFY(QFile::link(source.params().databaseName, link));
        spelled = fileAlias(QStringLiteral("Spelled"), link);
    } else {
        // 127.1 is 127.0.0.1 to the resolver; the test server listens there.
        const int port = source.params().port > 0 ? source.params().port : qEnvironmentVariableIntValue("PELODRIN_TEST_PGPORT");
        spelled.setParam(QStringLiteral("SERVER NAME"), QStringLiteral("127.1"));
        spelled.setParam(QStringLiteral("PORT"), QString::number(port));
        QVERIFY(!StoreIdentity::ofAlias(aliasOn(QStringLiteral("Source"), source)).sameAs(StoreIdentity::ofAlias(spelled)));
    }
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {aliasOn(QStringLiteral("Source"), source), spelled, aliasOn(QStringLiteral("Other"), other)});

    const TransferResult refused = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Spelled"), dir.path());
    QCOMPARE(refused.failure, text(5300));
    QVERIFY(refused.rows.isEmpty());
    QCOMPARE(testdb::rowTexts(source.db(), QStringLiteral("SELECT id, name FROM goods ORDER BY id")), QStringList({"1|轴承", "2|x"}));

    // The wizard's open: a plain box, no target left open.
    {
        TransferEngine engine(EngineConfig::load(aliases));
        QVERIFY(engine.OpenSourceDatabase(QStringLiteral("Source"), false));
        const EngineOutcome refusedOpen = engine.OpenTargetDatabase(QStringLiteral("Spelled"));
        QVERIFY(!refusedOpen);
        QCOMPARE(refusedOpen.box, EngineOutcome::Box::Plain);
        QCOMPARE(refusedOpen.text, text(5300));
        QVERIFY(!engine.state().TargetDatabase);
        QVERIFY(engine.OpenTargetDatabase(QStringLiteral("Other")));
    }

    const TransferResult copied = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Other"), dir.path());
    QVERIFY2(copied.failure.isEmpty(), qPrintable(copied.failure));
    QVERIFY2(failedSteps(copied).isEmpty(), qPrintable(failedSteps(copied).join(QLatin1Char('\n'))));
    QCOMPARE(testdb::rowTexts(other.db(), QStringLiteral("SELECT id, name FROM goods ORDER BY id")), QStringList({"1|轴承", "2|x"}));
}

void TestVessmarkReading::aServerThatWillNotSayWhoItIsIsToldOrRefused_data()
{
    QTest::addColumn<QStringList>("revoked");   // functions taken from PUBLIC in the source's database
    QTest::addColumn<bool>("startTold");        // the ordinary user may read the postmaster's start
    QTest::addColumn<QString>("refusal");
    QTest::newRow("system identifier") << QStringList{"pg_control_system()"} << true << text(5300);
    QTest::newRow("start time too") << QStringList{"pg_control_system()", "pg_postmaster_start_time()"} << false << text(5300);
    // Nothing tells: both hosts are this machine.
    QTest::newRow("locks too") << QStringList{"pg_control_system()", "pg_postmaster_start_time()", "pg_lock_status()"} << false
                               << "The target server does not say which database it is, and it may run on the source's "
                                  "machine: it may be the source itself, so it is not used as the target";
}

// An ordinary owner of the database on a hardened server, where PUBLIC may
// not run pg_control_system() (nor more): the same database spelled by its
// socket and by 127.1 is refused, its rows intact, with 5300 where what is
// left tells it, else as a target that may be the source; another database
// of the same server, which says who it is, is copied.
void TestVessmarkReading::aServerThatWillNotSayWhoItIsIsToldOrRefused()
{
    QFETCH(QStringList, revoked);
    QFETCH(bool, startTold);
    QFETCH(QString, refusal);
    TESTDB_OPEN_POSTGRES(admin);
    static int made = 0;
    const QString owner = QStringLiteral("vowner_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    sql::exec(admin.db(), QStringLiteral("CREATE ROLE %1 LOGIN").arg(owner));
    // Dropped after the databases it owns (declared after this, gone before).
    const std::shared_ptr<void> dropRole(nullptr, [&](void *) {
        try {
            sql::exec(admin.db(), QStringLiteral("DROP ROLE IF EXISTS %1").arg(owner));
        } catch (const DbError &) {
        }
    });
    testdb::Scratch source(QStringLiteral("postgres"));
    testdb::Scratch other(QStringLiteral("postgres"));
    REQUIRE_READY(source);
    REQUIRE_READY(other);
    for (testdb::Scratch *db : {&source, &other})
        sql::exec(admin.db(), QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(db->params().databaseName, owner));
    sql::exec(source.db(), QStringLiteral("CREATE TABLE goods (id integer PRIMARY KEY, name varchar(20))"));
    sql::exec(source.db(), QStringLiteral("INSERT INTO goods SELECT n, 'g' || n FROM generate_series(1, 1000) n"));
    sql::exec(source.db(), QStringLiteral("ALTER TABLE goods OWNER TO %1").arg(owner));
    for (const QString &function : revoked)
        sql::exec(source.db(), QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_catalog.%1 FROM PUBLIC").arg(function));

    QTemporaryDir dir;
    const auto asOwner = [&](const QString &name, testdb::Scratch &on) {
        AliasDef alias = aliasOn(name, on);
        alias.setParam(QStringLiteral("USER NAME"), owner);
        return alias;
    };
    AliasDef spelled = asOwner(QStringLiteral("Spelled"), source);
    const int port = source.params().port > 0 ? source.params().port : qEnvironmentVariableIntValue("PELODRIN_TEST_PGPORT");
    spelled.setParam(QStringLiteral("SERVER NAME"), QStringLiteral("127.1"));
    spelled.setParam(QStringLiteral("PORT"), QString::number(port));
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {asOwner(QStringLiteral("Source"), source), spelled, asOwner(QStringLiteral("Other"), other)});
    QVERIFY(!StoreIdentity::ofAlias(asOwner(QStringLiteral("Source"), source)).sameAs(StoreIdentity::ofAlias(spelled)));

    // What the owner's connection says of itself: never the system identifier.
    {
        TransferEngine engine(EngineConfig::load(aliases));
        engine.openSource(QStringLiteral("Source"), false);
        const QStringList told = StoreIdentity::ofConnection(*engine.state().SourceDatabase);
        QCOMPARE(told.size(), 2);
        QVERIFY(told.at(0).isEmpty());
        QCOMPARE(!told.at(1).isEmpty(), startTold);
    }

    const TransferResult refused = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Spelled"), dir.path());
    QCOMPARE(refused.failure, refusal);
    QVERIFY(refused.rows.isEmpty());
    QCOMPARE(sql::scalar(source.db(), QStringLiteral("SELECT count(*) FROM goods")).toInt(), 1000);

    const TransferResult copied = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Other"), dir.path());
    QVERIFY2(copied.failure.isEmpty(), qPrintable(copied.failure));
    QVERIFY2(failedSteps(copied).isEmpty(), qPrintable(failedSteps(copied).join(QLatin1Char('\n'))));
    QCOMPARE(sql::scalar(other.db(), QStringLiteral("SELECT count(*) FROM goods")).toInt(), 1000);
    QCOMPARE(sql::scalar(source.db(), QStringLiteral("SELECT count(*) FROM goods")).toInt(), 1000);
}

void TestVessmarkReading::hostsThatMayBeOneMachine_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("oneMachine");
    // 198.51.100.0/24 is kept for documentation: no machine has it.
    QTest::newRow("socket and loopback") << "/run/postgresql" << "127.1" << true;
    QTest::newRow("no name and localhost") << "" << "localhost" << true;
    QTest::newRow("loopback and another machine") << "127.0.0.1" << "198.51.100.7" << false;
    QTest::newRow("one address") << "198.51.100.7" << "198.51.100.7" << true;
    QTest::newRow("one of a list") << "198.51.100.8,localhost" << "/tmp" << true;
    QTest::newRow("two other machines") << "198.51.100.7" << "198.51.100.8" << false;
    QTest::newRow("a name that does not resolve") << "nowhere.invalid" << "198.51.100.8" << true;
}

// Where no server says who it is, the hosts decide: any doubt is one machine.
void TestVessmarkReading::hostsThatMayBeOneMachine()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, oneMachine);
    QCOMPARE(hosts::mayBeOneMachine(a, b), oneMachine);
    QCOMPARE(hosts::mayBeOneMachine(b, a), oneMachine);
}

// A SQLite target that does not exist yet is a new file, whatever the
// letter case of its name next to the source's.
void TestVessmarkReading::aNewFileSpelledLikeTheSourceIsAnotherStore()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("pelodrin.db"));
    const QString targetPath = dir.filePath(QStringLiteral("Pelodrin.db"));
    {
        const std::unique_ptr<Database> db = sqliteFile(sourcePath);
        QVERIFY(db);
        sql::exec(*db, QStringLiteral("CREATE TABLE goods (id integer PRIMARY KEY, name text)"));
        sql::exec(*db, QStringLiteral("INSERT INTO goods VALUES (1, '轴承')"));
    }
    const AliasDef source = fileAlias(QStringLiteral("Source"), sourcePath);
    const AliasDef target = fileAlias(QStringLiteral("Target"), targetPath);
    QVERIFY(!StoreIdentity::ofAlias(source).sameAs(StoreIdentity::ofAlias(target)));
    QVERIFY(StoreIdentity::ofAlias(source).sameAs(StoreIdentity::ofAlias(fileAlias(QStringLiteral("Again"), dir.path() + QStringLiteral("/./pelodrin.db")))));

    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")), {source, target});
    const TransferResult copied = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
    QVERIFY2(copied.failure.isEmpty(), qPrintable(copied.failure));
    QVERIFY2(failedSteps(copied).isEmpty(), qPrintable(failedSteps(copied).join(QLatin1Char('\n'))));
    QCOMPARE(sqliteRows(targetPath, QStringLiteral("SELECT id, name FROM goods")), QStringList{"1|轴承"});
    QCOMPARE(sqliteRows(sourcePath, QStringLiteral("SELECT id, name FROM goods")), QStringList{"1|轴承"});
}

void TestVessmarkReading::walFileInAFolderItsReaderCannotWrite_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("beside");   // a file left beside the database
    QTest::addColumn<bool>("database");    // false: the file is text, no database
    QTest::addColumn<bool>("read");
    for (const char *engine : {"sqlite", "postgres"}) {
        QTest::addRow("%s, WAL file closed", engine) << QString::fromLatin1(engine) << QString() << true << true;
        QTest::addRow("%s, WAL file with its log", engine) << QString::fromLatin1(engine) << QStringLiteral("-wal") << true << false;
        QTest::addRow("%s, no database", engine) << QString::fromLatin1(engine) << QString() << false << false;
    }
}

// Pelodrin's database (WAL mode) in a folder no one may write, read by a
// user who cannot write there: read as it stands, every row arrives, the
// folder stays as it was. Where it cannot be read, the refusal names the
// file.
void TestVessmarkReading::walFileInAFolderItsReaderCannotWrite()
{
    QFETCH(QString, beside);
    QFETCH(bool, database);
    QFETCH(bool, read);
    TESTDB_OPEN(to);
    QTemporaryDir sourceDir, targetDir;
    const QString sourcePath = sourceDir.filePath(QStringLiteral("pelodrin.db"));
    if (database) {
        const std::unique_ptr<Database> db = sqliteFile(sourcePath);
        QVERIFY(db);
        QCOMPARE(sql::scalar(*db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        sql::exec(*db, QStringLiteral("CREATE TABLE goods (id integer PRIMARY KEY, name text)"));
        sql::exec(*db, QStringLiteral("INSERT INTO goods VALUES (1, '轴承'), (2, NULL)"));
    } else {
        testfiles::write(sourcePath, QByteArray("id;name\n1;轴承\n").repeated(100));
    }
    if (!beside.isEmpty())
        testfiles::write(sourcePath + beside, {});
    const QStringList left = QDir(sourceDir.path()).entryList(QDir::Files);
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions enterable = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const QString &name : left)
        QVERIFY(QFile::setPermissions(sourceDir.filePath(name), readable | QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(sourceDir.path(), readable | enterable));
    const auto restore = qScopeGuard([&] { QFile::setPermissions(sourceDir.path(), readable | enterable | QFileDevice::WriteOwner); });
    QVERIFY(QFile::setPermissions(targetDir.path(), readable | enterable | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    const QMap<QString, QByteArray> before = hashes(sourceDir.path());

    const QString targetPath = targetDir.filePath(QStringLiteral("restored.db"));
    const AliasDef target = to.engine() == QLatin1String("sqlite") ? fileAlias(QStringLiteral("Target"), targetPath)
                                                                   : aliasOn(QStringLiteral("Target"), to);
    const QString aliases = writeAliases(targetDir.filePath(QStringLiteral("aliases.ini")), {fileAlias(QStringLiteral("Source"), sourcePath), target});
    QVERIFY(QFile::setPermissions(aliases, readable | QFileDevice::WriteOwner));

    const QString outcome = transferAsReader(aliases, QStringLiteral("Source"), QStringLiteral("Target"), targetDir.path());
    if (read) {
        QVERIFY2(outcome.isEmpty(), qPrintable(outcome));
        const QStringList rows = to.engine() == QLatin1String("sqlite")
                                     ? sqliteRows(targetPath, QStringLiteral("SELECT id, name FROM goods ORDER BY id"))
                                     : testdb::rowTexts(to.db(), QStringLiteral("SELECT id, name FROM goods ORDER BY id"), {}, QStringLiteral("NULL"));
        QCOMPARE(rows, QStringList({"1|轴承", "2|NULL"}));
    } else {
        QVERIFY2(outcome.contains(QDir::toNativeSeparators(sourcePath)), qPrintable(outcome));
    }
    QCOMPARE(QDir(sourceDir.path()).entryList(QDir::Files), left);
    QCOMPARE(hashes(sourceDir.path()), before);
}

void TestVessmarkReading::damagedSqliteSourceIsRefusedByName_data()
{
    testdb::addEngineRows();
}

// A SQLite source whose header and schema are sound and a page of whose
// table is not: the table's move is refused by the file's name.
void TestVessmarkReading::damagedSqliteSourceIsRefusedByName()
{
    TESTDB_OPEN(to);
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("pelodrin.db"));
    {
        const std::unique_ptr<Database> db = sqliteFile(sourcePath);
        QVERIFY(db);
        sql::exec(*db, QStringLiteral("CREATE TABLE goods (id integer PRIMARY KEY, name text)"));
        sql::exec(*db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                      "INSERT INTO goods SELECT i, printf('%.200d', i) FROM n"));
    }
    QFile file(sourcePath);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.size() > 100 * 4096);
    QVERIFY(file.seek(40 * 4096));
    QCOMPARE(file.write(QByteArray(4096, char(0xEE))), qint64(4096));
    file.close();
    const QMap<QString, QByteArray> before = hashes(dir.path());

    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {fileAlias(QStringLiteral("Source"), sourcePath), aliasOn(QStringLiteral("Target"), to)});
    const TransferResult moved = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
    const QString refusal = moved.failure + failedSteps(moved).join(QLatin1Char('\n'));
    QVERIFY2(refusal.contains(QDir::toNativeSeparators(sourcePath)), qPrintable(refusal));
    QCOMPARE(hashes(dir.path()).value(QStringLiteral("pelodrin.db")), before.value(QStringLiteral("pelodrin.db")));
}

void TestVessmarkReading::substringSearchStaysBehind_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("engine");  // the target's
    for (const char *from : {"sqlite", "postgres"})
        for (const char *to : {"sqlite", "postgres"})
            QTest::addRow("%s to %s", from, to) << QString::fromLatin1(from) << QString::fromLatin1(to);
}

// A key table with a substring search beside it, as Pelodrin keeps its lots'
// keys: on SQLite an FTS5 trigram table (a virtual table and its shadow
// tables), on PostgreSQL a GIN trigram index. The table, its rows and its
// btree index arrive; the search arrives in no form, and a GIN index's row
// in the report says so.
void TestVessmarkReading::substringSearchStaysBehind()
{
    QFETCH(QString, source);
    TESTDB_OPEN(to);
    testdb::Scratch from(source);
    REQUIRE_READY(from);
    Database &db = from.db();
    sql::exec(db, QStringLiteral("CREATE TABLE lotkeys (model varchar(40) PRIMARY KEY, company varchar(40))"));
    sql::exec(db, QStringLiteral("CREATE INDEX lotkeys_company ON lotkeys (company)"));
    sql::exec(db, QStringLiteral("INSERT INTO lotkeys VALUES ('6204-2RS', '华东机电'), ('NU 310', 'Müller')"));
    QStringList refused;
    if (source == QLatin1String("sqlite")) {
        sql::exec(db, QStringLiteral("CREATE VIRTUAL TABLE lotkeys_text USING fts5(model, company, content='lotkeys', tokenize='trigram')"));
        sql::exec(db, QStringLiteral("INSERT INTO lotkeys_text (lotkeys_text) VALUES ('rebuild')"));
        QCOMPARE(sql::scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'lotkeys_text%'")).toInt(), 5);
    } else {
        sql::exec(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
        sql::exec(db, QStringLiteral("CREATE INDEX ix_lotkeys_text ON lotkeys USING gin (model gin_trgm_ops, company gin_trgm_ops)"));
        refused << QStringLiteral("Create Index|ix_lotkeys_text|Index ix_lotkeys_text of table lotkeys is a gin index; "
                                  "only btree indexes are copied: not supported");
    }

    QTemporaryDir dir;
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {aliasOn(QStringLiteral("Source"), from), aliasOn(QStringLiteral("Target"), to)});
    const TransferResult moved = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Target"), dir.path());
    QVERIFY2(moved.failure.isEmpty(), qPrintable(moved.failure));
    QCOMPARE(failedSteps(moved), refused);

    const bool sqliteTarget = to.engine() == QLatin1String("sqlite");
    const auto targetRows = [&](const QString &sqliteSelect, const QString &postgresSelect) {
        return sqliteTarget ? sqliteRows(to.params().databaseName, sqliteSelect) : testdb::rowTexts(to.db(), postgresSelect);
    };
    QCOMPARE(targetRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"),
                        QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()")),
             QStringList{QStringLiteral("lotkeys")});
    QCOMPARE(targetRows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"),
                        QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema() "
                                       "AND indexname <> 'lotkeys_pkey'")),
             QStringList{sqliteTarget ? QStringLiteral("lotkeys_company|CREATE INDEX lotkeys_company ON lotkeys (company)")
                                      : QStringLiteral("lotkeys_company|CREATE INDEX lotkeys_company ON public.lotkeys USING btree (company)")});
    const QString keys = QStringLiteral("SELECT model, company FROM lotkeys ORDER BY model");
    QCOMPARE(targetRows(keys, keys), QStringList({"6204-2RS|华东机电", "NU 310|Müller"}));
}

QTEST_MAIN(TestVessmarkReading)
#include "tst_vessmark_reading.moc"
