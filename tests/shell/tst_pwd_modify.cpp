/*
 * Types passwords into the change-password window and checks both the message boxes and what ends
 * up in the user table. The window takes its user from the globals CurrentUserNo and
 * CurrentUserName, so these are set before a window is built. A msgbox::ScriptedResponder is
 * created ahead of the window and collects the box texts; clear() between steps keeps the
 * comparisons apart. One test covers refusals, which must leave the stored values alone, the other
 * accepted changes, from hashed as well as clear-text passwords.
 */
#include "Frm_pwd_modify.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ShellFixture.h"
#include "TestDatabase.h"
#include "TestWidgets.h"
#include "UserAccounts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestPwdModify : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void refusalsWriteNothing_data() { testdb::addEngineRows(); }
    void refusalsWriteNothing();
    void changeStoresVerifiableHash_data();
    void changeStoresVerifiableHash();
};

namespace {

struct PasswordWindow {
    explicit PasswordWindow(Database &db)
        : window(db)
    {
        window.show();
    }
    QLineEdit *edit(const char *name) { return testui::child<QLineEdit>(&window, name); }
    // Typing replaces what a field held: after two calls the refusal test expects "newer" in the
    // confirmation, not "newnewer".
    void change(const QString &oldPassword, const QString &newPassword, const QString &confirmation)
    {
        testui::type(&window, "bsSkinEdit3", oldPassword);
        testui::type(&window, "bsSkinEdit4", newPassword);
        testui::type(&window, "bsSkinEdit5", confirmation);
        testui::press(&window, "bsSkinButton1");
    }

    Tpwd_modify window;
};

} // namespace

// QtTest calls this before every test function and every data row, which matters because
// refusalsWriteNothing() leaves CurrentUserNo at QV009.
void TestPwdModify::init()
{
    CurrentUserNo = QStringLiteral("QV002");
    CurrentUserName = QStringLiteral("李四");
}

void TestPwdModify::refusalsWriteNothing()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    const QString hash = passwordhash::hash(QStringLiteral("old"));
    // QV001 has the same password, but in clear text, so a write that hit the wrong row would show
    // up below.
    insertUser(db, QStringLiteral("QV001"), QStringLiteral("张三"), QStringLiteral("old"));
    insertUser(db, QStringLiteral("QV002"), QStringLiteral("李四"), hash);
    msgbox::ScriptedResponder boxes;
    PasswordWindow w(db);
    QCOMPARE(w.edit("bsSkinEdit1")->text(), QStringLiteral("QV002"));
    QCOMPARE(w.edit("bsSkinEdit2")->text(), QStringLiteral("李四"));
    QVERIFY(!w.edit("bsSkinEdit1")->isEnabled());

    // Each call breaks one rule only: a wrong old password with a matching new pair, then the
    // right old password with an unequal pair. A refusal leaves the window open, so both calls can
    // use it.
    w.change(QStringLiteral("wrong"), QStringLiteral("new"), QStringLiteral("new"));
    w.change(QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("newer"));
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("输入的旧密码错误，请重新输入! "),
                                         QStringLiteral("输入的新密码与确认不一样，请重新输入! ")}));
    QCOMPARE(boxes.shown().first().title, QStringLiteral("系统信息"));
    QVERIFY(w.window.isVisible());
    QCOMPARE(w.edit("bsSkinEdit5")->text(), QStringLiteral("newer")); // the typed texts stay
    QCOMPARE(storedPasswordOf(db, QStringLiteral("QV002")), hash);
    QCOMPARE(storedPasswordOf(db, QStringLiteral("QV001")), QStringLiteral("old"));

    // A user whose row is gone has no old password to match.
    CurrentUserNo = QStringLiteral("QV009");
    boxes.clear();
    PasswordWindow gone(db);
    // With all fields empty the confirmation matches, so the missing row alone has to cause the
    // refusal; it must not pass as a user with an empty password.
    gone.change(QString(), QString(), QString());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("输入的旧密码错误，请重新输入! ")});
}

void TestPwdModify::changeStoresVerifiableHash_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("legacy");
    QTest::newRow("sqlite, hashed") << QStringLiteral("sqlite") << false;
    QTest::newRow("sqlite, clear text carried over") << QStringLiteral("sqlite") << true;
    QTest::newRow("postgres, hashed") << QStringLiteral("postgres") << false;
    QTest::newRow("postgres, clear text carried over") << QStringLiteral("postgres") << true;
}

void TestPwdModify::changeStoresVerifiableHash()
{
    QFETCH(bool, legacy);
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    const QString otherHash = passwordhash::hash(QStringLiteral("old"));
    // Same old password as QV002; the comparison further down proves that the change stays within
    // the current user's row.
    insertUser(db, QStringLiteral("QV001"), QStringLiteral("张三"), otherHash);
    insertUser(db, QStringLiteral("QV002"), QStringLiteral("李四"),
               legacy ? QStringLiteral("old") : passwordhash::hash(QStringLiteral("old")));
    msgbox::ScriptedResponder boxes;
    {
        PasswordWindow w(db);
        // Blanks at the ends are trimmed: " old " passes as "old", and " 新口令 " equals the
        // confirmation "新口令".
        w.change(QStringLiteral(" old "), QStringLiteral(" 新口令 "), QStringLiteral("新口令"));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("修改密码成功! ")});
        QCOMPARE(w.window.result(), int(QDialog::Accepted));
        QVERIFY(!w.window.isVisible());
    }
    const QString stored = storedPasswordOf(db, QStringLiteral("QV002"));
    QVERIFY(passwordhash::isHashed(stored));
    // Checked with the trimmed password, so a hash made from the text with its blanks would not
    // match.
    QCOMPARE(UserAccounts::checkPassword(stored, QStringLiteral("新口令")), UserAccounts::PasswordCheck::Match);
    QCOMPARE(storedPasswordOf(db, QStringLiteral("QV001")), otherHash);

    // A second change takes the first one's password; an empty one is accepted.
    boxes.clear();
    PasswordWindow again(db);
    // The two blanks of the confirmation trim to nothing and so equal the null new password.
    again.change(QStringLiteral("新口令"), QString(), QStringLiteral("  "));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("修改密码成功! ")});
    QCOMPARE(UserAccounts::checkPassword(storedPasswordOf(db, QStringLiteral("QV002")), QString()),
             UserAccounts::PasswordCheck::Match);
}

QTEST_MAIN(TestPwdModify)
#include "tst_pwd_modify.moc"
