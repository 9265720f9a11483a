/*
 * Tests the login window together with the main window it opens, from the list of users to the
 * Tips row written for a login. A case seeds users, shows a screen, picks or keeps a row, types a
 * password and presses login, then looks at the global session variables, the stored password and
 * the visible windows. The globals outlive a test and have to be cleared before the next login is
 * judged. Further cases cover an empty user table, where an administrator is set up through a
 * modal dialog, and several first starts at once on separate threads.
 */
#include "AtOnce.h"
#include "DbTransaction.h"
#include "Frm_login.h"
#include "Frm_main.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "Rights.h"
#include "ShellFixture.h"
#include "TestDatabase.h"
#include "TestWidgets.h"
#include "UserAccounts.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

class TestLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void wrongPasswordWritesNothing_data() { testdb::addEngineRows(); }
    void wrongPasswordWritesNothing();
    void loginWithoutClickUsesLastRow_data() { testdb::addEngineRows(); }
    void loginWithoutClickUsesLastRow();
    void legacyClearTextIsRehashedOnce_data() { testdb::addEngineRows(); }
    void legacyClearTextIsRehashedOnce();
    void clickLocatesFirstOfSameName();
    void enterOnlyMovesFocus();
    void closeRequestsProgramEnd();
    void firstStartCreatesAdministrator_data() { testdb::addEngineRows(); }
    void firstStartCreatesAdministrator();
    void firstStartRefusesBadInput();
    void simultaneousFirstStartsMakeOneAdministrator_data() { testdb::addEngineRows(); }
    void simultaneousFirstStartsMakeOneAdministrator();
};

namespace {

// A main window and a login window tied together, shown as soon as they are built. Users have to
// be inserted before that, because the list is filled on showing.
struct LoginScreen {
    explicit LoginScreen(Database &db)
        : window(db, &main)
    {
        window.show(); // fills the list
    }
    void type(const QString &password) { testui::type(&window, "Edit1", password); }
    // Stands in for a mouse click by changing the current row. Choosing the row that is already
    // current sends no change signal.
    void click(int row) { testui::child<QListWidget>(&window, "ListView1")->setCurrentRow(row); }
    void pressLogin() { testui::press(&window, "BitBtn1"); }

    // Declared before window, which gets a pointer to it: main is therefore built first and
    // destroyed last.
    Tmain main;
    Tlogin window;
};

// Fills the first start's administrator dialog and presses 确定.
void setUpAdministrator(QDialog &dialog, const QString &name, const QString &password, const QString &repeat)
{
    testui::type(&dialog, "EditName", name);
    testui::type(&dialog, "EditPassword", password);
    testui::type(&dialog, "EditRepeat", repeat);
    testui::press(&dialog, "BitBtnOk");
}

} // namespace

// Qt Test calls this before each test function, and before each data row of one. Without it a name
// left from an earlier login could make a failed one look successful. Some cases also call it
// between two logins.
void TestLogin::init()
{
    CurrentUserName.clear();
    CurrentUserNo.clear();
    CurrentRights.clear();
    LoginTime.clear();
}

void TestLogin::wrongPasswordWritesNothing()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    insertUser(scratch.db(), QStringLiteral("QV001"), QStringLiteral("张三"), passwordhash::hash(QStringLiteral("abc")));
    msgbox::ScriptedResponder boxes;
    LoginScreen screen(scratch.db());
    screen.type(QStringLiteral("abc ")); // a trailing blank is part of the password
    screen.pressLogin();

    // The message names the user whose row was current, although no row was clicked.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("[张三]的口令错误.")});
    QVERIFY(screen.window.isVisible());
    QVERIFY(!screen.main.isVisible());
    QVERIFY(CurrentUserName.isEmpty() && CurrentRights.isEmpty() && LoginTime.isEmpty());
    // A refused login leaves no entry in Tips.
    QCOMPARE(tipsRows(scratch.db()), 0);
}

void TestLogin::loginWithoutClickUsesLastRow()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    insertUser(db, QStringLiteral("controller"), QStringLiteral("管理员"), passwordhash::hash(QStringLiteral("root")),
               QStringLiteral("AE1E2"), QStringLiteral("总经理"));
    insertUser(db, QStringLiteral("QV001"), QStringLiteral("李四"), passwordhash::hash(QStringLiteral("pw")));
    msgbox::ScriptedResponder boxes;
    LoginScreen screen(db);
    // With two users listed, index 1 is the last row and is chosen without a click.
    QCOMPARE(screen.window.currentRow(), 1);
    QCOMPARE(screen.window.findChild<QLabel *>(QStringLiteral("DBText1"))->text(), QStringLiteral("李四"));
    screen.type(QStringLiteral("pw"));
    screen.pressLogin();

    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(CurrentUserName, QStringLiteral("李四"));
    QCOMPARE(CurrentUserNo, QStringLiteral("QV001"));
    // No rights were passed for this user, so this is the default that insertUser writes.
    QCOMPARE(CurrentRights, QStringLiteral("BFGHJN"));
    QCOMPARE(screen.main.userPanelText(), QStringLiteral("        当前用户是用户[李四]"));
    QVERIFY(!screen.window.isVisible());
    QVERIFY(screen.main.isVisible());
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT username, firsttime, lasttime FROM Tips"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("李四"));
    // The start time in the table and the global are the same text, not two separate readings of
    // the clock. The end time stays empty at login.
    QCOMPARE(q.value(1).toString(), LoginTime);
    QVERIFY(q.value(2).toString().isEmpty());
    // The system's own time text: month and day without leading zeros.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-[1-9]\\d?-[1-9]\\d? \\d{1,2}:\\d{2}:\\d{2}$")).match(LoginTime).hasMatch(),
             qPrintable(LoginTime));
    // One login writes one row.
    QVERIFY(!q.next());

    // The administrator row gets its own status text, nothing more.
    init();
    LoginScreen again(db);
    // The last row is chosen at the start, so going to row 0 is a real change and selects the
    // administrator.
    again.click(0);
    again.type(QStringLiteral("root"));
    again.pressLogin();
    QCOMPARE(again.main.userPanelText(), QStringLiteral("       当前用户是[管理员]"));
    QCOMPARE(CurrentRights, QStringLiteral("AE1E2"));
}

void TestLogin::legacyClearTextIsRehashedOnce()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    // Stored in clear text, as the login has to accept it once before it can be replaced by a
    // hash.
    insertUser(db, QStringLiteral("QV001"), QStringLiteral("王五"), QStringLiteral("123"));
    msgbox::ScriptedResponder boxes;
    {
        // The inner block ends the first pair of windows before the second login starts.
        LoginScreen screen(db);
        screen.type(QStringLiteral("123"));
        screen.pressLogin();
        QCOMPARE(CurrentUserName, QStringLiteral("王五"));
    }
    // The successful login replaced the clear text by a hash of the same password.
    const QString stored = storedPasswordOf(db, QStringLiteral("QV001"));
    QVERIFY(passwordhash::isHashed(stored));
    QVERIFY(passwordhash::verify(stored, QStringLiteral("123")));

    init();
    LoginScreen hashedNow(db);
    hashedNow.type(stored); // the stored text itself is no longer a password
    hashedNow.pressLogin();
    QVERIFY(CurrentUserName.isEmpty());
    hashedNow.type(QStringLiteral("123"));
    hashedNow.pressLogin();
    QCOMPARE(CurrentUserName, QStringLiteral("王五"));
    // Three attempts after the first user was seeded give one message: 123 works before and after
    // the rehash, and only the stored hash typed as a password is refused.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("[王五]的口令错误.")});
    // Two successful logins, two rows; the refused attempt between them added none.
    QCOMPARE(tipsRows(db), 2);
}

void TestLogin::clickLocatesFirstOfSameName()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, shellCatalogue());
    insertUser(scratch.db(), QStringLiteral("QV001"), QStringLiteral("Zhang"), passwordhash::hash(QStringLiteral("one")));
    insertUser(scratch.db(), QStringLiteral("QV002"), QStringLiteral("zhang"), passwordhash::hash(QStringLiteral("two")));
    msgbox::ScriptedResponder boxes;
    LoginScreen screen(scratch.db());
    // Zhang and zhang count as the same name, so choosing the second item moves the selection to
    // the first row, index 0.
    screen.click(1); // the second item; names compare without case
    QCOMPARE(screen.window.currentRow(), 0);
    // The password of QV001; a login with it proves that the row shown as current is also the one
    // used.
    screen.type(QStringLiteral("one"));
    screen.pressLogin();
    QCOMPARE(CurrentUserNo, QStringLiteral("QV001"));
}

void TestLogin::enterOnlyMovesFocus()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, shellCatalogue());
    insertUser(scratch.db(), QStringLiteral("QV001"), QStringLiteral("张三"), passwordhash::hash(QStringLiteral("abc")));
    msgbox::ScriptedResponder boxes;
    LoginScreen screen(scratch.db());
    screen.window.activateWindow();
    auto *edit = screen.window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *button = screen.window.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    // Enter in the password field moves on to the login button and logs nobody in; the second
    // Enter, on the button, does.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(CurrentUserName.isEmpty());
    QCOMPARE(screen.window.focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(CurrentUserName, QStringLiteral("张三"));
}

void TestLogin::closeRequestsProgramEnd()
{
    // An unreachable database: the list stays empty and "关闭" still ends the program.
    Database broken(QStringLiteral("broken"));
    ConnectionParams p;
    p.driver = QStringLiteral("POSTGRES");
    // A directory that does not exist, so the connection fails locally without needing a server.
    p.serverName = QStringLiteral("/nonexistent-socket-dir");
    p.databaseName = QStringLiteral("x");
    broken.configure(p);
    msgbox::ScriptedResponder boxes;
    Tmain main;
    Tlogin window(broken, &main);
    QSignalSpy spy(&window, &Tlogin::programEndRequested);
    window.show();
    QCOMPARE(window.findChild<QListWidget *>(QStringLiteral("ListView1"))->count(), 0);
    // Showing the window reports the failure once.
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].kind, msgbox::Kind::Error);
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("BitBtnSetup"))->isVisible()); // a failed count offers nothing
    window.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click(); // no user: refused
    QVERIFY(CurrentUserName.isEmpty());
    QVERIFY(!main.isVisible());
    // The window asks for the end by a signal instead of quitting itself, which lets the spy count
    // the request.
    window.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    QCOMPARE(spy.count(), 1);
}

void TestLogin::firstStartCreatesAdministrator()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    msgbox::ScriptedResponder boxes;
    LoginScreen screen(db);
    auto *setup = screen.window.findChild<QPushButton *>(QStringLiteral("BitBtnSetup"));
    // Offered because the user table is empty.
    QVERIFY(setup->isVisible());
    // The hint is read, not drawn over the list, the password or a button.
    auto *hint = screen.window.findChild<QLabel *>(QStringLiteral("LabelSetup"));
    QVERIFY(hint->isVisible());
    // geometry() is relative to the parent widget, so these comparisons have a meaning only while
    // the hint and the others share one parent.
    for (const char *other : {"ListView1", "Edit1", "BitBtn1", "BitBtn2", "BitBtnSetup"})
        QVERIFY2(!hint->geometry().intersects(screen.window.findChild<QWidget *>(QLatin1String(other))->geometry()), other);
    QVERIFY(screen.window.rect().contains(hint->geometry()));
    screen.pressLogin(); // nobody to log in yet
    QVERIFY(CurrentUserName.isEmpty());

    modal::Script script;
    // Queued before the click that opens the dialog. Returning d.result() passes on the outcome
    // the dialog set for itself.
    script.then([](QDialog &d) {
        setUpAdministrator(d, QStringLiteral(" 赵总 "), QStringLiteral("s3cret"), QStringLiteral("s3cret"));
        return d.result();
    });
    setup->click();
    QCOMPARE(script.pending(), 0);
    QVERIFY(!setup->isVisible()); // offered once only

    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT 编号, 姓名, 员工类别, 密码, 权限 FROM 权限信息表"));
    QVERIFY(q.next());
    // The first user gets the fixed number controller instead of a QV number, and the name is
    // stored without its outer blanks.
    QCOMPARE(q.value(0).toString(), QStringLiteral("controller"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("赵总"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("总经理"));
    QVERIFY(passwordhash::verify(q.value(3).toString(), QStringLiteral("s3cret")));
    // Preset letter A followed by the full list of codes. As this compares against the same list
    // the program has, the next two checks pin its beginning and end to literal text.
    QCOMPARE(q.value(4).toString(), QStringLiteral("A") + rights::allCodes().join(QString()));
    QVERIFY(q.value(4).toString().startsWith(QStringLiteral("AEE1E2E3E4E5E6FF1F2GG1")));
    QVERIFY(q.value(4).toString().endsWith(QStringLiteral("NN1N2N3N4W")));
    QVERIFY(!q.next());

    // Logging in works on the same screen, without opening it again after the set-up.
    screen.type(QStringLiteral("s3cret"));
    screen.pressLogin();
    QCOMPARE(CurrentUserNo, QStringLiteral("controller"));
    // A second set-up finds users and writes nothing.
    QVERIFY(!UserAccounts(db).createAdministrator(QStringLiteral("x"), QStringLiteral("y")));
    QCOMPARE(UserAccounts(db).count(), 1);
}

void TestLogin::firstStartRefusesBadInput()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, shellCatalogue());
    msgbox::ScriptedResponder boxes;
    LoginScreen screen(scratch.db());
    int stayedOpen = 0;
    // Builds one scripted step. The texts are copied into it because the parameters are gone when
    // the step runs later, while the counter is shared by reference and outlives the script.
    const auto attempt = [&stayedOpen](const QString &name, const QString &pw, const QString &repeat) {
        return [=, &stayedOpen](QDialog &d) {
            setUpAdministrator(d, name, pw, repeat);
            // A refusal has to leave the dialog open for correction; three refusals bring the
            // count to 3.
            stayedOpen += d.isVisible() ? 1 : 0;
            return int(QDialog::Rejected);
        };
    };
    modal::Script script;
    script.then(attempt(QStringLiteral("赵总"), QStringLiteral("a"), QStringLiteral("b")));
    script.then(attempt(QStringLiteral("赵总"), QString(), QString()));
    script.then(attempt(QStringLiteral("  "), QStringLiteral("a"), QStringLiteral("a")));
    auto *setup = screen.window.findChild<QPushButton *>(QStringLiteral("BitBtnSetup"));
    // Each click opens the dialog again and uses up one step: different passwords, then an empty
    // password, then a name of blanks.
    setup->click();
    setup->click();
    setup->click();
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("两次输入的口令不一致! "), QStringLiteral("请把信息填写完整,才能进行保存。"),
                                         QStringLiteral("请把信息填写完整,才能进行保存。")}));
    QCOMPARE(stayedOpen, 3);
    QCOMPARE(UserAccounts(scratch.db()).count(), 0);
    // Still no user, so the set-up remains on offer.
    QVERIFY(setup->isVisible());
}

void TestLogin::simultaneousFirstStartsMakeOneAdministrator()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    const int starts = 3;
    // Raised from several threads, hence atomic. errors needs no lock because each thread writes
    // only its own element.
    std::atomic<int> made = 0;
    std::vector<QString> errors(starts);
    const auto startAll = [&] {
        testdb::atOnce(starts, [&](int i) {
            // Each thread gets its own Database under its own name, since a Qt SQL connection may
            // be used only in the thread that created it.
            Database workstation(QStringLiteral("workstation-%1").arg(i));
            workstation.configure(scratch.params());
            try {
                if (UserAccounts(workstation).createAdministrator(QStringLiteral("赵总"), QStringLiteral("s3cret")))
                    ++made;
            } catch (const DbError &e) {
                // An exception that left a plain thread function would end the whole program, so
                // the text is kept and compared after the threads are done.
                errors[i] = e.text();
            }
        });
    };
    if (scratch.engine() == QLatin1String("sqlite")) {
        startAll();
    } else {
        // The user table is held until all three wait on a lock, so none can
        // write before the others have gone as far as they can.
        std::optional<std::jthread> workstations;
        // Declared after the thread holder and so destroyed before it. If the wait below fails and
        // leaves the test, the lock's transaction goes first; the other way round, the join would
        // wait for threads that wait for the lock.
        DbTransaction hold(db);
        // EXCLUSIVE mode blocks writers and other strong locks but lets plain reads through, so a
        // start can still find the table empty before it has to wait.
        sql::exec(db, QStringLiteral("LOCK TABLE 权限信息表 IN EXCLUSIVE MODE"));
        workstations.emplace(startAll);
        // Counts lock requests not yet granted in this database; it reaches 3 when all the
        // workstations are held up.
        const QString waiting = QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND database = "
                                               "(SELECT oid FROM pg_database WHERE datname = current_database())");
        QTRY_VERIFY_WITH_TIMEOUT(sql::scalar(db, waiting).toInt() >= starts, 60000);
        // Releases the table. Leaving this block then destroys the jthread, which joins it, so the
        // results below are read after the work is over.
        hold.commit();
    }
    // Losing the race is not an error: the list must hold three empty texts, and the losers report
    // false.
    QCOMPARE(QStringList(errors.begin(), errors.end()), QStringList(starts));
    QCOMPARE(made.load(), 1);
    QCOMPARE(UserAccounts(db).count(), 1);
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
