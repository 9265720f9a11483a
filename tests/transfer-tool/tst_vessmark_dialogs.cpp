#include "Frm_dialogs.h"
#include "ModalRunner.h"
#include "TestWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vess;

class TestVessmarkDialogs : public QObject
{
    Q_OBJECT

private slots:
    void overwriteDialogAnswers();
    void passwordPromptHandsBackOnlyOnOk();
};

void TestVessmarkDialogs::overwriteDialogAnswers()
{
    TOverWriteDlg dialog;
    modal::Script script;
    QString question;
    // Enter chooses Overwrite.
    script.then([&](QDialog &d) {
        question = testui::child<QLabel>(&d, "Label1")->text();
        d.show();
        QTest::keyClick(&d, Qt::Key_Return);
        return d.result();
    });
    script.then([](QDialog &d) {
        testui::press(&d, "Button2");
        return d.result();
    });
    script.then([](QDialog &d) {
        d.reject();
        return d.result();
    });
    QCOMPARE(dialog.ask(), int(TOverWriteDlg::Overwrite));
    QCOMPARE(question, QStringLiteral("Table exists, overwrite?"));
    QCOMPARE(dialog.ask(), int(TOverWriteDlg::Append));
    QCOMPARE(dialog.ask(), int(TOverWriteDlg::Cancel));
    QCOMPARE(testui::child<QPushButton>(&dialog, "Button1")->text(), QStringLiteral("&Overwrite"));
    QCOMPARE(testui::child<QPushButton>(&dialog, "Button3")->text(), QStringLiteral("&Cancel"));
}

void TestVessmarkDialogs::passwordPromptHandsBackOnlyOnOk()
{
    modal::Script script;
    QString shownTable;
    script.then([&](QDialog &d) {
        shownTable = testui::child<QLabel>(&d, "TableLabel")->text();
        auto *edit = testui::child<QLineEdit>(&d, "PasswordEdit");
        [&] { QCOMPARE(edit->echoMode(), QLineEdit::Password); }();
        edit->setText(QStringLiteral("secret"));
        testui::press(&d, "Button1"); // Cancel
        return d.result();
    });
    script.then([](QDialog &d) {
        testui::child<QLineEdit>(&d, "PasswordEdit")->setText(QStringLiteral("secret"));
        testui::press(&d, "Button2"); // OK
        return d.result();
    });
    QCOMPARE(TPasswordForm::ask(QStringLiteral("ORDERS.DB")), std::nullopt);
    QCOMPARE(shownTable, QStringLiteral("ORDERS.DB"));
    QCOMPARE(TPasswordForm::ask(QStringLiteral("ORDERS.DB")), std::optional<QString>(QStringLiteral("secret")));
}

QTEST_MAIN(TestVessmarkDialogs)
#include "tst_vessmark_dialogs.moc"
