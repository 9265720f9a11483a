/*
 * Runs the program's start against databases that are missing, silent, refusing, damaged, foreign,
 * read-only or new, and checks what the user is shown and what is left behind. A test usually
 * writes aliases.ini, config.ini or both into a temporary folder, sets up a ScriptedResponder to
 * record message boxes, and runs a ProgramStart on the two paths. It then reads the recorded
 * boxes, the login window and the data module. The responder has to exist before the start runs,
 * since the boxes appear during it. Where a file is examined for changes, the start is destroyed
 * first.
 */
#include "Entries.h"
#include "Frm_login.h"
#include "Frm_main.h"
#include "MessageService.h"
#include "PelodrinSchema.h"
#include "ProgramStart.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSet>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The program on a new SQLite database in the folder.
StartupPaths freshSqlite(const QTemporaryDir &dir)
{
    // Only names p.db and does not create it: the start does that, unless a test has put its own
    // file there first.
    testfiles::write(dir.filePath(QStringLiteral("aliases.ini")),
                     "[Pelodrin]\nDRIVER=SQLITE\nPATH=" + dir.filePath(QStringLiteral("p.db")).toUtf8() + "\n");
    // config.ini is passed on but not written, so the alias alone chooses the database.
    return {dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))};
}

// A local TCP port that takes connections and never says a word, like a
// server that hangs. Counts the connections made to it.
class SilentServer
{
public:
    // Leaves the port at 0 if a step fails; the test checks for that before it relies on the
    // server.
    SilentServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port asked for is 0 and the kernel picks a free one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The steps run from left to right and stop at the first failure. getsockname comes last
        // because the kernel's choice of port is known only after bind; it writes that port back
        // into address.
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_fd, 16) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        ::fcntl(m_fd, F_SETFL, O_NONBLOCK);
        // Set as the last step, so a port above 0 means the socket is listening.
        m_port = ntohs(address.sin_port);
    }
    // Closes the accepted connections as well, which stay open until here so that clients see a
    // server that hangs and not one that hangs up.
    ~SilentServer()
    {
        for (int fd : m_accepted)
            ::close(fd);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }
    // The connections made so far; the kernel queued them while we slept.
    int connections()
    {
        // The listening socket does not block, so accept returns -1 once the queue is empty and
        // the loop ends. The descriptors are kept, so a later call adds to the count instead of
        // starting again.
        for (int fd; (fd = ::accept(m_fd, nullptr, nullptr)) >= 0;)
            m_accepted << fd;
        return int(m_accepted.size());
    }

private:
    // -1 means no socket, as 0 is a valid descriptor.
    int m_fd = -1;
    int m_port = 0;
    // Owned here and closed in the destructor; its size is the count of connections.
    QList<int> m_accepted;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls a slot ending in _data first and runs its namesake once for each row it adds.
    void failingConnectionIsShownAndStartGoesOn_data();
    void failingConnectionIsShownAndStartGoesOn();
    void hangingServerIsTriedOnceAtStart();
    void refusingServerIsNamedAndLoginTriesAgain_data();
    void refusingServerIsNamedAndLoginTriesAgain();
    void unusableDatabaseFileNamesItsCause_data();
    void unusableDatabaseFileNamesItsCause();
    void foreignDatabaseIsRefusedAsItWas_data();
    void foreignDatabaseIsRefusedAsItWas();
    void partlyBuiltDatabaseIsCompletedAtStart_data() { testdb::addEngineRows(); }
    void partlyBuiltDatabaseIsCompletedAtStart();
    void firstStartCreatesEmbeddedDatabase();
    void configIniNamesTheDatabase();
    void readOnlyDatabaseIsReportedAtStart();
    void windowsOfEverySubsystemOpenFromTheEntries();
    void salesHistoryIsCreatedHidden();
};

void TestStartup::failingConnectionIsShownAndStartGoesOn_data()
{
    QTest::addColumn<QByteArray>("aliases");
    QTest::addColumn<QByteArray>("config"); // DIR stands for the test's folder
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<bool>("pathShown"); // else the box holds no Latin word: the driver's text is behind 详情
    // libpq takes a server name that starts with a slash for a directory of Unix sockets. This one
    // does not exist, so the connection fails at once, without a network wait.
    QTest::newRow("unreachable server")
        << QByteArray("[Pelodrin]\nDRIVER=POSTGRES\nSERVER NAME=/nonexistent-socket-dir\nDATABASE NAME=x\n")
        << QByteArray() << QStringLiteral("原因：无法连接数据库服务器。") << false;
    // No directory can be made under /proc, not even by root, so the failure does not depend on
    // who runs the test.
    QTest::newRow("database file cannot be created")
        << QByteArray("[Pelodrin]\nDRIVER=SQLITE\nPATH=/proc/no/such/dir/pelodrin.db\n") << QByteArray()
        << QStringLiteral("原因：无法打开数据库文件。") << false;
    // A file named by hand that is not there is never created empty.
    QTest::newRow("config.ini names a missing file")
        << QByteArray() << QByteArray("[ini]\nDATABASE NAME=DIR/missing.db\n") << QStringLiteral("数据库文件不存在") << true;
}

void TestStartup::failingConnectionIsShownAndStartGoesOn()
{
    QFETCH(QByteArray, aliases);
    QFETCH(QByteArray, config);
    QFETCH(QString, shownText);
    QFETCH(bool, pathShown);
    QTemporaryDir dir;
    // An empty value writes no file at all, so these rows also cover a start with one of the two
    // files absent.
    if (!aliases.isEmpty())
        testfiles::write(dir.filePath(QStringLiteral("aliases.ini")), aliases);
    // The data function cannot know the folder made for this run, so DIR is filled in here.
    if (!config.isEmpty())
        testfiles::write(dir.filePath(QStringLiteral("config.ini")), config.replace("DIR", dir.path().toUtf8()));
    msgbox::ScriptedResponder boxes;
    ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
    start.run();

    // Once: the login's first read does not say it again.
    QCOMPARE(boxes.shown().size(), 1);
    // The count above guards this index: a failed check leaves the test before shown()[0] is read.
    QCOMPARE(boxes.shown()[0].kind, msgbox::Kind::Error);
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("Zelmora轴承管理软件"));
    QVERIFY(!boxes.shown()[0].text.trimmed().isEmpty());
    QVERIFY2(boxes.shown()[0].text.contains(shownText), qPrintable(boxes.shown()[0].text));
    // Two Latin letters in a row count as a word, so driver text in the visible message would be
    // caught.
    if (!pathShown)
        QVERIFY2(!boxes.shown()[0].text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))),
                 qPrintable(boxes.shown()[0].text));
    // Matters for the row that names this file: looking for it must not create it.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing.db"))));
    // The failure must not stop the start half way: the splash is gone, and the login shows while
    // the main window waits.
    QVERIFY(!start.splashAlive());
    QVERIFY(start.loginWindow()->isVisible());
    QVERIFY(!start.mainWindow()->isVisible());
    QCOMPARE(start.loginWindow()->findChild<QListWidget *>(QStringLiteral("ListView1"))->count(), 0);
    // The global dm is set to this start's data module even though the connection failed.
    QCOMPARE(dm, start.dataModule());
}

void TestStartup::hangingServerIsTriedOnceAtStart()
{
    SilentServer server;
    // Port 0 means the server could not be set up, and the test would prove nothing.
    QVERIFY(server.port() > 0);
    QTemporaryDir dir;
    // The connection itself succeeds, but the PostgreSQL handshake is never answered. The connect
    // timeout is what ends the wait.
    testfiles::write(dir.filePath(QStringLiteral("aliases.ini")),
                     "[Pelodrin]\nDRIVER=POSTGRES\nSERVER NAME=127.0.0.1\nPORT=" + QByteArray::number(server.port())
                         + "\nDATABASE NAME=x\nCONNECT TIMEOUT=1\n");
    msgbox::ScriptedResponder boxes;
    ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
    start.run();

    // One wait for the connect limit, one message; the login's empty list
    // does not try the server a second time.
    QCOMPARE(server.connections(), 1);
    // Two boxes here would mean that the login reported the same failure again.
    QCOMPARE(boxes.shown().size(), 1);
    QVERIFY2(boxes.shown()[0].text.contains(QStringLiteral("原因：无法连接数据库服务器。")),
             qPrintable(boxes.shown()[0].text));
    QVERIFY(start.loginWindow()->isVisible());
    QCOMPARE(start.loginWindow()->findChild<QListWidget *>(QStringLiteral("ListView1"))->count(), 0);
}

void TestStartup::refusingServerIsNamedAndLoginTriesAgain_data()
{
    // Added to the two password causes only; a password does not help with a full server.
    const QString passwordSource =
        QStringLiteral("\n口令取自 libpq 的口令文件 ~/.pgpass，或环境变量 PELODRIN_DB_PASSWORD。");
    // The test branches on these exact words to set up the refusal and later to lift it.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("cause");
    QTest::newRow("server full") << QStringLiteral("full") << QStringLiteral("原因：数据库服务器的连接数已满。");
    QTest::newRow("no password") << QStringLiteral("no password")
                                 << QStringLiteral("原因：数据库服务器要求口令，但没有提供口令。") + passwordSource;
    QTest::newRow("wrong password") << QStringLiteral("wrong password")
                                    << QStringLiteral("原因：数据库服务器拒绝了所给的口令。") + passwordSource;
}

// A server that turns the program away is named with its reason, and the
// login's 登陆 connects again and lists the users once the reason is gone
// (connections free, the password given), without a restart.
void TestStartup::refusingServerIsNamedAndLoginTriesAgain()
{
    QFETCH(QString, refusal);
    QFETCH(QString, cause);
    TESTDB_OPEN_POSTGRES(scratch);
    Database &db = scratch.db();
    // Done over the scratch's own connection, so the tables and the one user are there before the
    // refused role tries to read them.
    ensureSchema(db, pelodrinSchema());
    sql::exec(db, QStringLiteral("INSERT INTO 权限信息表 (编号, 姓名, 员工类别, 密码, 权限) VALUES (?, ?, ?, ?, ?)"),
              {QStringLiteral("QV001"), QStringLiteral("张三"), QStringLiteral("销售"), QStringLiteral("x"), QString()});

    // A clerk's role with the rights of the tables' owner; the test server
    // asks members of pelodrin_password_users for their password.
    const QString role = QStringLiteral("clerk_%1").arg(QCoreApplication::applicationPid());
    const QString password = QStringLiteral("Lager-7");
    // A connection limit of 0 turns each login of the role away, which looks like a full server.
    // The names are put into the text because CREATE ROLE takes no bound values. Roles belong to
    // the whole server and not to one database, so the process id in the name keeps parallel runs
    // apart.
    sql::exec(db, refusal == QLatin1String("full")
                      ? QStringLiteral("CREATE ROLE %1 LOGIN CONNECTION LIMIT 0 IN ROLE pelodrin").arg(role)
                      : QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE pelodrin_password_users, pelodrin")
                            .arg(role, password));
    // Runs on a failed check too. It is declared after the scratch database and before the start,
    // so it acts when the start is already gone but the connection it uses is still open.
    const auto dropRole = qScopeGuard([&] { sql::exec(db, QStringLiteral("DROP ROLE IF EXISTS %1").arg(role)); });

    // No password from the tester's own files or environment.
    QTemporaryDir dir;
    // Not written yet: until it is, libpq finds no password there.
    const QString passFile = dir.filePath(QStringLiteral("pgpass"));
    const QList<QByteArray> variables{"PGPASSFILE", "PGPASSWORD", "PELODRIN_DB_PASSWORD"};
    // Keeps "not set" apart from "set but empty", for which qgetenv gives the same empty value.
    QList<std::optional<QByteArray>> before;
    for (const QByteArray &name : variables)
        before << (qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData())) : std::nullopt);
    // Puts each variable back as it was, or removes it if it was not set, however the test ends.
    // Later tests run in the same process and would inherit the changes.
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < variables.size(); ++i)
            before[i] ? qputenv(variables[i].constData(), *before[i]) : qunsetenv(variables[i].constData());
    });
    qputenv("PGPASSFILE", passFile.toUtf8());
    qunsetenv("PGPASSWORD");
    qunsetenv("PELODRIN_DB_PASSWORD");
    // Differs from the role's password, so the server refuses it. The role is changed to match
    // further down.
    if (refusal == QLatin1String("wrong password"))
        qputenv("PELODRIN_DB_PASSWORD", "Lager-8");

    scratch.writeAliasesFile(dir.filePath(QStringLiteral("aliases.ini")));
    // The alias file leads to the scratch database; the user name set here makes the start connect
    // as the refused role.
    testfiles::write(dir.filePath(QStringLiteral("config.ini")), "[ini]\nUSER NAME=" + role.toUtf8() + "\n");
    msgbox::ScriptedResponder boxes;
    ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
    start.run();
    // The general failure text with the cause on the next line. Both the start and the first click
    // must show exactly this.
    const QString shown = msgbox::databaseFailureText() + QLatin1Char('\n') + cause;
    auto *users = start.loginWindow()->findChild<QListWidget *>(QStringLiteral("ListView1"));
    auto *loginButton = start.loginWindow()->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    // Compares the whole list of texts, so a second or different box fails as well.
    QCOMPARE(boxes.texts(), QStringList{shown});
    QCOMPARE(users->count(), 0);

    // 登陆 while the reason lasts: the same cause, never "no user to log in".
    loginButton->click();
    // The click made a new attempt and added one box with the same text as the first.
    QCOMPARE(boxes.texts(), (QStringList{shown, shown}));
    QCOMPARE(users->count(), 0);

    // Lifts the refusal in the way that fits it: -1 removes the connection limit, the password
    // file gets a line for this role on any host, port and database, or the role takes the
    // password the program already offers.
    if (refusal == QLatin1String("full"))
        sql::exec(db, QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT -1").arg(role));
    else if (refusal == QLatin1String("no password"))
        testfiles::write(passFile, "*:*:*:" + role.toUtf8() + ":" + password.toUtf8() + "\n");
    else
        sql::exec(db, QStringLiteral("ALTER ROLE %1 PASSWORD 'Lager-8'").arg(role));
    // libpq ignores a password file that group or others can read, so this must come before the
    // click. In the other two cases there is no such file and the call changes nothing.
    QFile(passFile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    loginButton->click();
    // Still the two earlier boxes: a successful attempt says nothing.
    QCOMPARE(boxes.texts().size(), 2);
    // The list is filled by the click alone, in the same ProgramStart that was refused before.
    QCOMPARE(users->count(), 1);
    QCOMPARE(users->item(0)->text(), QStringLiteral("张三"));
    QVERIFY(start.loginWindow()->isVisible());
}

void TestStartup::unusableDatabaseFileNamesItsCause_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("cause");
    // Repeated so that the file is far longer than SQLite's 100-byte header: it is refused for its
    // content and not for being short.
    QTest::newRow("not a database") << QByteArray("Bestellliste 2024; 6204 SKF 100\n").repeated(200)
                                    << QStringLiteral("原因：该文件不是数据库文件。");
    // A database whose first page (the list of its tables) is broken.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("d.db"));
    {
        // The inner block destroys the handle and the query before removeDatabase, which warns of
        // a connection still in use otherwise.
        QSqlDatabase made = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("made"));
        made.setDatabaseName(file);
        made.open();
        QSqlQuery(made).exec(QStringLiteral("CREATE TABLE notes (id INTEGER, body TEXT)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("made"));
    QFile read(file);
    read.open(QIODevice::ReadOnly);
    QByteArray damaged = read.readAll();
    // Byte 100 follows the SQLite file header and gives the type of the first page. 0xff is no
    // valid type, so the file still passes for a database but its list of tables cannot be read.
    damaged[100] = char(0xff);
    // The row carries the bytes themselves, so the temporary folder may go when this function
    // ends.
    QTest::newRow("damaged database") << damaged << QStringLiteral("原因：数据库文件已损坏。");
}

// A file that cannot be used is named with its cause, in the user's words,
// and left as it was.
void TestStartup::unusableDatabaseFileNamesItsCause()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const StartupPaths paths = freshSqlite(dir);
    const QString file = dir.filePath(QStringLiteral("p.db"));
    // Placed where the alias points, before the start, so the program meets an existing file and
    // creates none.
    testfiles::write(file, content);
    msgbox::ScriptedResponder boxes;
    {
        // The block closes the program's database before the file is read back, so a write made on
        // closing would be noticed too.
        ProgramStart start(paths);
        start.run();
        QVERIFY(start.loginWindow()->isVisible());
    }
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, msgbox::databaseFailureText() + QLatin1Char('\n') + cause);
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Byte for byte: a refused file must not be repaired, extended or replaced.
    QCOMPARE(after.readAll(), content);
}

void TestStartup::foreignDatabaseIsRefusedAsItWas_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("createTable");
    QTest::addColumn<QString>("shownText");
    // Two shapes on two engines make four rows.
    for (const char *engine : {"sqlite", "postgres"}) {
        QTest::addRow("%s: another program's tables", engine)
            << QString::fromLatin1(engine) << QStringLiteral("CREATE TABLE notes (id INTEGER, body TEXT)")
            << QStringLiteral("不是本系统的数据库：其中没有本系统的数据表。");
        // Has the name of the program's own users table but none of its columns, so looking for
        // the table name alone would accept it. The message names the first column missed.
        QTest::addRow("%s: a users table of another shape", engine)
            << QString::fromLatin1(engine) << QStringLiteral("CREATE TABLE 权限信息表 (用户名 TEXT, 口令 TEXT)")
            << QStringLiteral("不是本系统的数据库：数据表“权限信息表”缺少字段“编号”。");
    }
}

void TestStartup::foreignDatabaseIsRefusedAsItWas()
{
    QFETCH(QString, engine);
    QFETCH(QString, createTable);
    QFETCH(QString, shownText);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("other.db"));
    // Stays null for SQLite, and the checks at the end use that to tell the engines apart.
    std::unique_ptr<testdb::Scratch> scratch;
    // Captures the pointer by reference, so it can be defined before the database exists, but it
    // may be called only once scratch is set. The ordering makes two calls comparable.
    const auto tablesOf = [&scratch] {
        return testdb::rowTexts(scratch->db(), scratch->db().dialect().tableNamesQuery() + QStringLiteral(" ORDER BY 1"));
    };
    QStringList tablesBefore;
    if (engine == QLatin1String("sqlite")) {
        // Written by another program: no WAL, none of our settings.
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(file);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(createTable));
            // Confirms the starting point: the file uses SQLite's default rollback journal.
            // Switching it to WAL would alter the file header and so the hash compared below.
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
        }
        // Comes after the block, when no handle uses the connection any more.
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        testfiles::write(dir.filePath(QStringLiteral("aliases.ini")), "[Pelodrin]\nDRIVER=SQLITE\nPATH=" + file.toUtf8() + "\n");
    } else {
        scratch = std::make_unique<testdb::Scratch>(engine);
        if (!scratch->ready()) {
            // A missing server fails the test where PostgreSQL is required and skips it elsewhere.
            if (testdb::postgresRequired())
                QFAIL(qPrintable(scratch->problem()));
            QSKIP(qPrintable(scratch->problem()));
        }
        sql::exec(scratch->db(), createTable);
        // Taken after the foreign table is made and before the start, so the table counts as
        // already there.
        tablesBefore = tablesOf();
        scratch->writeAliasesFile(dir.filePath(QStringLiteral("aliases.ini")));
    }
    // Only the SQLite branch compares this; with PostgreSQL there is no such file.
    const QByteArray hashBefore = testfiles::sha256(file);
    msgbox::ScriptedResponder boxes;
    {
        // The start is gone at the end of the block, so the hash and the side files are checked on
        // a closed database.
        ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
        start.run();
        QVERIFY(start.loginWindow()->isVisible());
        QCOMPARE(start.loginWindow()->findChild<QListWidget *>(QStringLiteral("ListView1"))->count(), 0);
    }

    // Said once, in the user's words, and nothing of the database changed.
    QCOMPARE(boxes.shown().size(), 1);
    QVERIFY2(boxes.shown()[0].text.contains(shownText), qPrintable(boxes.shown()[0].text));
    if (scratch) {
        QCOMPARE(tablesOf(), tablesBefore);
    } else {
        QCOMPARE(testfiles::sha256(file), hashBefore);
        // Opening in WAL mode or beginning a write could leave these files beside the database,
        // even with the main file unchanged.
        for (const char *suffix : {"-wal", "-shm", "-journal"})
            QVERIFY2(!QFile::exists(file + QLatin1String(suffix)), suffix);
    }
}

void TestStartup::partlyBuiltDatabaseIsCompletedAtStart()
{
    TESTDB_OPEN(scratch);
    // Creates just one table of the catalogue. It has the right columns, unlike the foreign one
    // above, so the start must accept the database and build the rest.
    sql::exec(scratch.db(), scratch.db().dialect().createTable(*pelodrinSchema().find(QStringLiteral("权限信息表"))));
    QTemporaryDir dir;
    scratch.writeAliasesFile(dir.filePath(QStringLiteral("aliases.ini")));
    msgbox::ScriptedResponder boxes;
    ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
    start.run();
    // If a box did appear, its text becomes the failure message.
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    // Asked over the program's own connection, so it also shows that the start opened this
    // database.
    QCOMPARE(missingSchemaStatements(start.dataModule()->Database1, pelodrinSchema()), QStringList());
}

void TestStartup::firstStartCreatesEmbeddedDatabase()
{
    // No aliases file and no config.ini: the embedded database in XDG_DATA_HOME.
    QTemporaryDir dir;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // Set before the start, which looks up the folder. The data folder does not exist yet either,
    // so the start has to make the whole path.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    msgbox::ScriptedResponder boxes;
    {
        // Ends the program before the variable is put back.
        ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
        start.run();
        QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
        QVERIFY(start.dataModule()->Database1.isConnected());
        // Two tables stand for the rest here; the schema test compares them all.
        QCOMPARE(testdb::physicalColumns(start.dataModule()->Database1, QStringLiteral("权限信息表")),
                 (QStringList{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("员工类别"),
                              QStringLiteral("密码"), QStringLiteral("权限")}));
        QCOMPARE(testdb::physicalColumns(start.dataModule()->Database1, QStringLiteral("Tips")),
                 (QStringList{QStringLiteral("username"), QStringLiteral("firsttime"), QStringLiteral("lasttime")}));
    }
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("data/pelodrin/pelodrin.db"))));
    qputenv("XDG_DATA_HOME", oldData);
}

void TestStartup::configIniNamesTheDatabase()
{
    QTemporaryDir dir;
    // The two files name different databases, so the one that gets filled shows which file wins.
    testfiles::write(dir.filePath(QStringLiteral("aliases.ini")),
                     "[Pelodrin]\nDRIVER=SQLITE\nPATH=" + dir.filePath(QStringLiteral("alias.db")).toUtf8() + "\n");
    testfiles::write(dir.filePath(QStringLiteral("config.ini")),
                     "[ini]\nDATABASE NAME=" + dir.filePath(QStringLiteral("config.db")).toUtf8()
                         + "\nSERVER NAME=\nUSER NAME=\n");
    // The file named there must exist; an empty file is an empty database.
    testfiles::write(dir.filePath(QStringLiteral("config.db")), QByteArray());
    msgbox::ScriptedResponder boxes;
    ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
    start.run();
    QVERIFY(boxes.shown().isEmpty());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("config.db"))).size() > 0); // its tables were created
    // The alias's database must not even be created, let alone used.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("alias.db"))));
}

void TestStartup::readOnlyDatabaseIsReportedAtStart()
{
    // Root writes any file, so a read-only SQLite file cannot be made here;
    // a PostgreSQL database that starts every transaction read-only can.
    testdb::Scratch scratch(QStringLiteral("postgres"));
    // As above: a failure where PostgreSQL is required, otherwise skipped.
    if (!scratch.ready()) {
        if (testdb::postgresRequired())
            QFAIL(qPrintable(scratch.problem()));
        QSKIP(qPrintable(scratch.problem()));
    }
    // The tables must be complete before writing is turned off, so that nothing is left for the
    // start to create.
    ensureSchema(scratch.db(), pelodrinSchema());
    // Such a setting reaches new sessions only. The scratch's open connection is not affected,
    // while the program's own connection starts read-only.
    sql::exec(scratch.db(), QStringLiteral("ALTER DATABASE %1 SET default_transaction_read_only = on")
                                .arg(scratch.params().databaseName));
    QTemporaryDir dir;
    scratch.writeAliasesFile(dir.filePath(QStringLiteral("aliases.ini")));
    msgbox::ScriptedResponder boxes;
    ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
    start.run();
    QCOMPARE(boxes.shown().size(), 1);
    // Looks only for the word for read-only, so the rest of the message may change.
    QVERIFY2(boxes.shown()[0].text.contains(QStringLiteral("只读")), qPrintable(boxes.shown()[0].text));
    QVERIFY(start.loginWindow()->isVisible());
}

void TestStartup::windowsOfEverySubsystemOpenFromTheEntries()
{
    QTemporaryDir dir;
    msgbox::ScriptedResponder boxes;
    ProgramStart start(freshSqlite(dir));
    start.run();

    // Each registered window an entry names is built on the program's fresh
    // database without a word.
    QSet<QString> opened;
    for (const entries::Entry &entry : entries::all()) {
        const QString name = entry.target.name;
        // Skips entries that open no window, names that nobody registered, and windows already
        // built. An unregistered name passes in silence here, which is why the names after the
        // loop are asked for one by one.
        if (entry.target.kind != entries::Target::Kind::Window || !windows::hasWindow(name) || opened.contains(name))
            continue;
        // Owned here and deleted at the end of each turn. A child widget deleted early takes
        // itself off its parent, so the main window does not delete it again.
        std::unique_ptr<QWidget> window(windows::createWindow(name, start.mainWindow()));
        QVERIFY2(window, qPrintable(name));
        // Checked after each window, so the failure names the one that caused a box.
        QVERIFY2(boxes.shown().isEmpty(), qPrintable(name + QLatin1Char(' ') + boxes.texts().join(QLatin1Char('\n'))));
        opened << name;
    }
    // The start wires the windows of every subsystem, not just the shell's.
    for (const char *name : {"Tcontroluser", "Tappend_calling", "Tclient", "Tstocknew", "Tsell"})
        QVERIFY2(opened.contains(QLatin1String(name)), name);
}

void TestStartup::salesHistoryIsCreatedHidden()
{
    QTemporaryDir dir;
    msgbox::ScriptedResponder boxes;
    ProgramStart start(freshSqlite(dir));
    start.run();
    QList<QWidget *> found;
    // The list includes hidden windows, which is how one that was never shown can be found.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Tlocalsellhistory"))
            found << w;
    }
    // Exactly one: none would mean the start did not create it, two that it did so twice. Starts
    // of earlier tests are gone by now and add nothing.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0)->windowTitle(), QStringLiteral("销售历史记录"));
    // Created, but not shown to a user who is still at the login.
    QVERIFY(!found.at(0)->isVisible());
    QVERIFY(boxes.shown().isEmpty());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
