/*
 * Runs the program's start sequence against temporary ini files and checks what it leaves behind:
 * the message boxes, the visible windows, the database file and its tables. Each start gets the
 * paths of config.ini and aliases.ini in a directory of its own. The ScriptedResponder is created
 * before ProgramStart, so that boxes raised during run() are recorded. The column order test goes
 * without ProgramStart and applies the schema straight to a scratch database.
 */
#include "Frm_login.h"
#include "Frm_main.h"
#include "MessageService.h"
#include "PelodrinSchema.h"
#include "ProgramStart.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QFile>
#include <QListWidget>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failingConnectionIsShownAndStartGoesOn_data();
    void failingConnectionIsShownAndStartGoesOn();
    void firstStartCreatesEmbeddedDatabase();
    void configIniNamesTheDatabase();
    void columnOrderIsFixed_data() { testdb::addEngineRows(); }
    void columnOrderIsFixed();
};

namespace {

// A failed open is recorded as a test failure, but QVERIFY returns only from this helper, so the
// calling test carries on without the file.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}


} // namespace

void TestStartup::failingConnectionIsShownAndStartGoesOn_data()
{
    QTest::addColumn<QByteArray>("aliases");
    QTest::newRow("unreachable server")
        << QByteArray("[Pelodrin]\nDRIVER=POSTGRES\nSERVER NAME=/nonexistent-socket-dir\nDATABASE NAME=x\n");
    // Nothing can be created under /proc, so this path fails even for root.
    QTest::newRow("database file cannot be created")
        << QByteArray("[Pelodrin]\nDRIVER=SQLITE\nPATH=/proc/no/such/dir/pelodrin.db\n");
}

void TestStartup::failingConnectionIsShownAndStartGoesOn()
{
    QFETCH(QByteArray, aliases);
    QTemporaryDir dir;
    // Only the aliases file is written. The path of config.ini is passed on all the same, so the
    // start must cope with its absence.
    writeFile(dir.filePath(QStringLiteral("aliases.ini")), aliases);
    msgbox::ScriptedResponder boxes;
    ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
    start.run();

    QCOMPARE(boxes.shown().size(), 2); // the connection, then the login's own read
    QCOMPARE(boxes.shown()[0].kind, msgbox::Kind::Error);
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("Zelmora轴承管理软件"));
    // The wording is left open, so that one check serves both drivers.
    QVERIFY(!boxes.shown()[0].text.trimmed().isEmpty());
    QVERIFY(!start.splashAlive());
    QVERIFY(start.loginWindow()->isVisible());
    QVERIFY(!start.mainWindow()->isVisible());
    QCOMPARE(start.loginWindow()->findChild<QListWidget *>(QStringLiteral("ListView1"))->count(), 0);
    // The global dm must point to the start's data module even though its connection failed.
    QCOMPARE(dm, start.dataModule());
}

void TestStartup::firstStartCreatesEmbeddedDatabase()
{
    // No aliases file and no config.ini: the embedded database in XDG_DATA_HOME.
    QTemporaryDir dir;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // Must be set before ProgramStart runs, since the start works out the place of the embedded
    // database from it.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    msgbox::ScriptedResponder boxes;
    {
        // The inner scope destroys the start before the file is looked for and the variable is put
        // back.
        ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
        start.run();
        QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
        QVERIFY(start.dataModule()->Database1.isConnected());
        QCOMPARE(testdb::physicalColumns(start.dataModule()->Database1, QStringLiteral("权限信息表")),
                 (QStringList{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("员工类别"),
                              QStringLiteral("密码"), QStringLiteral("权限")}));
        QCOMPARE(testdb::physicalColumns(start.dataModule()->Database1, QStringLiteral("Tips")),
                 (QStringList{QStringLiteral("username"), QStringLiteral("firsttime"), QStringLiteral("lasttime")}));
    }
    // The data directory was never made by the test, so the start has to create the whole path
    // down to the file.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("data/pelodrin/pelodrin.db"))));
    qputenv("XDG_DATA_HOME", oldData);
}

void TestStartup::configIniNamesTheDatabase()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("aliases.ini")),
              "[Pelodrin]\nDRIVER=SQLITE\nPATH=" + dir.filePath(QStringLiteral("alias.db")).toUtf8() + "\n");
    // Both files name a database, and the one in config.ini has to win. The server and user
    // entries are present but blank.
    writeFile(dir.filePath(QStringLiteral("config.ini")),
              "[ini]\nDATABASE NAME=" + dir.filePath(QStringLiteral("config.db")).toUtf8() + "\nSERVER NAME=\nUSER NAME=\n");
    msgbox::ScriptedResponder boxes;
    ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
    start.run();
    QVERIFY(boxes.shown().isEmpty());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("config.db"))));
    // The absence of alias.db shows that the schema was not built there first and then again in
    // config.db.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("alias.db"))));
}

void TestStartup::columnOrderIsFixed()
{
    TESTDB_OPEN(scratch);
    ensureSchema(scratch.db(), pelodrinSchema());
    for (const TableDef &table : pelodrinSchema().tables()) {
        QStringList expected;
        for (const QString &name : table.columnNames())
            expected << name.toLower();
        // Lists are compared whole, so a swapped, missing or additional column fails. The expected
        // names are lowered first, so physicalColumns has to report lower case.
        QCOMPARE(testdb::physicalColumns(scratch.db(), table.name), expected);
    }
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
