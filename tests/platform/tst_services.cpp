/*
 * Checks the helpers that answer message boxes and modal dialogs in place of a user, and the
 * password hashing functions. A ScriptedResponder or modal::Script works for as long as the object
 * lives, so each test creates it before the first box or dialog it is meant to catch.
 */
#include "MessageService.h"
#include "ModalRunner.h"
#include "PasswordHash.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

class TestServices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scriptedResponderRecordsAndAnswers();
    void modalScriptActsOnEachDialog();
    void passwordHashes();
};

void TestServices::scriptedResponderRecordsAndAnswers()
{
    msgbox::setApplicationTitle(QStringLiteral("Zelmora轴承管理软件"));
    msgbox::ScriptedResponder outer;
    {
        msgbox::ScriptedResponder responder;
        responder.answer(true);
        msgbox::info(nullptr, QStringLiteral("系统信息"), QStringLiteral("保存成功! "));
        // Takes the one answer queued above; the second question finds none left and comes back as
        // no.
        QVERIFY(msgbox::question(nullptr, QStringLiteral("确认"), QStringLiteral("确认要销售吗？")));
        QVERIFY(!msgbox::question(nullptr, QStringLiteral("确认"), QStringLiteral("again")));
        msgbox::error(nullptr, QStringLiteral("could not connect"));
        QCOMPARE(responder.shown().size(), 4);
        QCOMPARE(responder.shown()[1].kind, msgbox::Kind::Question);
        // error() is given no title, so its box carries the application title set at the start.
        QCOMPARE(responder.shown()[3].title, QStringLiteral("Zelmora轴承管理软件"));
        QVERIFY(responder.sawText(QStringLiteral("保存成功! ")));
    }
    msgbox::plain(nullptr, QStringLiteral("after"));
    QCOMPARE(outer.texts(), QStringList{QStringLiteral("after")}); // the inner one is gone
}

void TestServices::modalScriptActsOnEachDialog()
{
    modal::Script script;
    script.then([](QDialog &d) {
        d.setObjectName(QStringLiteral("seen"));
        d.accept();
        return int(QDialog::Rejected); // accept() decides
    });
    script.then([](QDialog &) { return int(QDialog::Rejected); });
    QDialog first, second, third;
    QCOMPARE(modal::exec(first), int(QDialog::Accepted));
    QCOMPARE(first.objectName(), QStringLiteral("seen"));
    QCOMPARE(modal::exec(second), int(QDialog::Rejected));
    QCOMPARE(modal::exec(third), int(QDialog::Rejected)); // no step left
    // Only the third dialog counts as unexpected: the two steps were used up in order by the first
    // and second.
    QCOMPARE(script.unexpected(), 1);
    QVERIFY(!first.isVisible());
}

void TestServices::passwordHashes()
{
    const QString stored = passwordhash::hash(QStringLiteral("口令 1"));
    QVERIFY(passwordhash::isHashed(stored));
    QVERIFY(!stored.contains(QStringLiteral("口令")));
    // Hashing again gives another string because of the salt, so a password has to be checked with
    // verify and not by comparing hashes.
    QVERIFY(passwordhash::verify(stored, QStringLiteral("口令 1")));
    QVERIFY(!passwordhash::verify(stored, QStringLiteral("口令 1 "))); // a trailing blank counts
    QVERIFY(passwordhash::hash(QStringLiteral("口令 1")) != stored);  // salted
    QVERIFY(!passwordhash::isHashed(QStringLiteral("123")));
    QVERIFY(passwordhash::matchesLegacy(QStringLiteral("123"), QStringLiteral("123")));
    QVERIFY(!passwordhash::matchesLegacy(stored, stored)); // a hash is never clear text
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"
