#include "Entries.h"
#include "Frm_login.h"
#include "Frm_main.h"
#include "MessageService.h"
#include "ProgramStart.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "WindowRegistry.h"

#include <QFile>
#include <QListWidget>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failingConnectionIsShownAndStartGoesOn_data();
    void failingConnectionIsShownAndStartGoesOn();
    void firstStartCreatesEmbeddedDatabase();
    void configIniNamesTheDatabase();
    void windowsOfEverySubsystemOpenFromTheEntries();
};

void TestStartup::failingConnectionIsShownAndStartGoesOn_data()
{
    QTest::addColumn<QByteArray>("aliases");
    QTest::newRow("unreachable server")
        << QByteArray("[Pelodrin]\nDRIVER=POSTGRES\nSERVER NAME=/nonexistent-socket-dir\nDATABASE NAME=x\n");
    QTest::newRow("database file cannot be created")
        << QByteArray("[Pelodrin]\nDRIVER=SQLITE\nPATH=/proc/no/such/dir/pelodrin.db\n");
}

void TestStartup::failingConnectionIsShownAndStartGoesOn()
{
    QFETCH(QByteArray, aliases);
    QTemporaryDir dir;
    testfiles::write(dir.filePath(QStringLiteral("aliases.ini")), aliases);
    msgbox::ScriptedResponder boxes;
    ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
    start.run();

    QCOMPARE(boxes.shown().size(), 2); // the connection, then the login's own read
    QCOMPARE(boxes.shown()[0].kind, msgbox::Kind::Error);
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("Zelmora轴承管理软件"));
    QVERIFY(!boxes.shown()[0].text.trimmed().isEmpty());
    QVERIFY(!start.splashAlive());
    QVERIFY(start.loginWindow()->isVisible());
    QVERIFY(!start.mainWindow()->isVisible());
    QCOMPARE(start.loginWindow()->findChild<QListWidget *>(QStringLiteral("ListView1"))->count(), 0);
    QCOMPARE(dm, start.dataModule());
}

void TestStartup::firstStartCreatesEmbeddedDatabase()
{
    // No aliases file and no config.ini: the embedded database in XDG_DATA_HOME.
    QTemporaryDir dir;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    msgbox::ScriptedResponder boxes;
    {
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
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("data/pelodrin/pelodrin.db"))));
    qputenv("XDG_DATA_HOME", oldData);
}

void TestStartup::configIniNamesTheDatabase()
{
    QTemporaryDir dir;
    testfiles::write(dir.filePath(QStringLiteral("aliases.ini")),
                     "[Pelodrin]\nDRIVER=SQLITE\nPATH=" + dir.filePath(QStringLiteral("alias.db")).toUtf8() + "\n");
    testfiles::write(dir.filePath(QStringLiteral("config.ini")),
                     "[ini]\nDATABASE NAME=" + dir.filePath(QStringLiteral("config.db")).toUtf8()
                         + "\nSERVER NAME=\nUSER NAME=\n");
    msgbox::ScriptedResponder boxes;
    ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
    start.run();
    QVERIFY(boxes.shown().isEmpty());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("config.db"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("alias.db"))));
}

void TestStartup::windowsOfEverySubsystemOpenFromTheEntries()
{
    QTemporaryDir dir;
    testfiles::write(dir.filePath(QStringLiteral("aliases.ini")),
                     "[Pelodrin]\nDRIVER=SQLITE\nPATH=" + dir.filePath(QStringLiteral("p.db")).toUtf8() + "\n");
    msgbox::ScriptedResponder boxes;
    ProgramStart start({dir.filePath(QStringLiteral("config.ini")), dir.filePath(QStringLiteral("aliases.ini"))});
    start.run();

    // Each registered window an entry names is built on the program's fresh
    // database without a word.
    QSet<QString> opened;
    for (const entries::Entry &entry : entries::all()) {
        const QString name = entry.target.name;
        if (entry.target.kind != entries::Target::Kind::Window || !windows::hasWindow(name) || opened.contains(name))
            continue;
        std::unique_ptr<QWidget> window(windows::createWindow(name, start.mainWindow()));
        QVERIFY2(window, qPrintable(name));
        QVERIFY2(boxes.shown().isEmpty(), qPrintable(name + QLatin1Char(' ') + boxes.texts().join(QLatin1Char('\n'))));
        opened << name;
    }
    // The start wires the windows of every subsystem, not just the shell's.
    for (const char *name : {"Tcontroluser", "Tappend_calling", "Tclient", "Tstocknew", "Tsell"})
        QVERIFY2(opened.contains(QLatin1String(name)), name);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
