/*
 * Drives modal dialogs through Qt Test with no user present. A test queues lambdas on a
 * modal::Script, then makes the call that opens a dialog; the steps are used up in the order they
 * were queued, and a step reads or fills the dialog, closes it and returns its result code. Steps
 * must therefore be queued before the call they serve. What a step sees is mostly copied into
 * locals and compared once the call has returned. The report test adds a scripted message box
 * responder and checks the files written to a temporary folder.
 */
#include "MessageService.h"
#include "ModalRunner.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "core/EngineConfig.h"
#include "core/SchemaLoader.h"
#include "desktop/DesktopTables.h"
#include "report/TransferReport.h"
#include "wizard/Frm_ReportSave.h"
#include "wizard/Frm_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vess;

class TestVessmarkDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs every private slot as a test, so a helper declared here would be run as one
    // too. The tests share no members; each builds its own script.
    void overwriteDialogAnswers();
    void passwordPromptHandsBackOnlyOnOk();
    void loginDialogHandsBackOnlyOnOk();
    void reportIsCopiedThroughTheSaveDialog();
};

void TestVessmarkDialogs::overwriteDialogAnswers()
{
    TOverWriteDlg dialog;
    modal::Script script;
    QString question;
    QStringList tables;
    // Enter chooses Overwrite.
    script.then([&](QDialog &d) {
        question = testui::child<QLabel>(&d, "Label1")->text();
        tables << testui::child<QLabel>(&d, "TableLabel")->text();
        // QDialog passes Return on only to a default button that is visible, so without show() the
        // key press would choose nothing.
        d.show();
        QTest::keyClick(&d, Qt::Key_Return);
        return d.result();
    });
    script.then([&](QDialog &d) {
        tables << testui::child<QLabel>(&d, "TableLabel")->text();
        testui::press(&d, "Button2");
        return d.result();
    });
    // This step adds nothing to tables, which is why the list holds two names after three
    // questions.
    script.then([](QDialog &d) {
        d.reject();
        return d.result();
    });
    // One dialog object is asked three times, so ask() has to renew the table name and must not
    // carry over the previous answer.
    QCOMPARE(dialog.ask(QStringLiteral("SELLTABL")), int(TOverWriteDlg::Overwrite));
    QCOMPARE(question, QStringLiteral("Table exists, overwrite?"));
    QCOMPARE(dialog.ask(QStringLiteral("SELLTAB1")), int(TOverWriteDlg::Append));
    QCOMPARE(dialog.ask(QStringLiteral("SELLTAB2")), int(TOverWriteDlg::Cancel));
    // Each question names the table it asks about.
    QCOMPARE(tables, (QStringList{QStringLiteral("SELLTABL"), QStringLiteral("SELLTAB1")}));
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
        // On failure QCOMPARE executes a bare return, which a lambda returning int cannot contain.
        // The inner void lambda gives it a place to return from; the step then carries on and
        // still closes the dialog.
        [&] { QCOMPARE(edit->echoMode(), QLineEdit::Password); }();
        // Text is entered before Cancel so that the nullopt below shows a typed password being
        // dropped, not merely an empty field.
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

void TestVessmarkDialogs::loginDialogHandsBackOnlyOnOk()
{
    modal::Script script;
    QString database, user;
    bool hidden = false;
    script.then([&](QDialog &d) {
        database = testui::child<QLabel>(&d, "DatabaseName")->text();
        user = testui::child<QLineEdit>(&d, "UserName")->text();
        // Kept in a flag and verified after the call, because QVERIFY cannot return from a step
        // that yields int.
        hidden = testui::child<QLineEdit>(&d, "Password")->echoMode() == QLineEdit::Password;
        testui::child<QLineEdit>(&d, "Password")->setText(QStringLiteral("typed"));
        testui::press(&d, "CancelButton");
        return d.result();
    });
    script.then([](QDialog &d) {
        // The outer spaces are deliberate: " boss " must come back as "boss", while the password
        // keeps its inner space.
        testui::child<QLineEdit>(&d, "UserName")->setText(QStringLiteral(" boss "));
        testui::child<QLineEdit>(&d, "Password")->setText(QStringLiteral("open sesame"));
        testui::press(&d, "OKButton");
        return d.result();
    });
    QVERIFY(!TLoginDialog::ask(QStringLiteral("Remote"), QStringLiteral("clerk")));
    QCOMPARE(database, QStringLiteral("Remote"));
    QCOMPARE(user, QStringLiteral("clerk"));
    QVERIFY(hidden);
    const auto login = TLoginDialog::ask(QStringLiteral("Remote"), QStringLiteral("clerk"));
    // Ends the test when no login came back, so the lines below never dereference an empty
    // optional.
    QVERIFY(login);
    QCOMPARE(login->userName, QStringLiteral("boss"));
    QCOMPARE(login->password, QStringLiteral("open sesame"));
}

void TestVessmarkDialogs::reportIsCopiedThroughTheSaveDialog()
{
    TransferEngine engine(EngineConfig::load(QStringLiteral("/nonexistent/aliases.ini")));
    engine.state().DefaultDriver = QStringLiteral("DBASE");
    engine.state().SourceDriver = QStringLiteral("STANDARD");
    engine.state().TargetDriver = QStringLiteral("POSTGRES");
    // Looked up from TargetDriver, so the driver name has to be set first.
    engine.state().TargetRow = drivers::find(engine.state().TargetDriver);
    SchemaLoader schema(engine);
    TTableMapping m;
    m.SrcProps.name = QStringLiteral("CUSTOMER");
    m.TgtDisplayName = QStringLiteral("CUSTOMER");
    schema.TableMappings << m;
    TransferReport report(engine.state(), schema);
    report.CreateReportTable();
    report.SetReportContext(ReportOperation::CreateTable, 0);
    report.ReportFailure(QStringLiteral("失败 😀")); // the emoji is not in GBK

    QTemporaryDir out;
    msgbox::ScriptedResponder boxes;
    modal::Script script;
    QString title, filter, suffix;
    const auto choose = [&](const QString &name) {
        // The file name is captured by value because the step runs after choose() has returned;
        // the other captures refer to locals of the test. The cast is unchecked, so queue this
        // step only where a file dialog opens.
        return [&, name](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            title = dialog.windowTitle();
            filter = dialog.nameFilters().join(QLatin1Char(';'));
            suffix = dialog.defaultSuffix();
            dialog.selectFile(out.filePath(name));
            // QFileDialog makes accept() protected, so it is called through the QDialog reference
            // and still reaches the override.
            d.accept();
            return int(QDialog::Accepted);
        };
    };
    const QString written = out.filePath(QStringLiteral("report.dbf"));

    // The name gets the extension of the format; the lost character is counted.
    script.then(choose(QStringLiteral("report.txt")));
    RptWriteBtnClick(nullptr, report);
    QCOMPARE(title, QStringLiteral("Vessmark"));
    QCOMPARE(filter, QStringLiteral("dBASE Tables (*.dbf)"));
    QCOMPARE(suffix, QStringLiteral("dbf"));
    QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("report.txt"))));
    // Only the copy loses the emoji, which becomes a single "?" and counts as 1 character although
    // QString stores it as two units. The row in memory, checked next, keeps it.
    QCOMPARE(desktop::readRecords(written, {}).at(0).at(6).toString(), QStringLiteral("失败 ?"));
    QCOMPARE(report.rows().at(0).Status, QStringLiteral("失败 😀"));
    QCOMPARE(boxes.shown().size(), 1);
    QVERIFY2(boxes.shown().at(0).text.startsWith(QLatin1String("1 character(s)")), qPrintable(boxes.shown().at(0).text));

    // An existing file: No keeps it, Yes replaces it.
    testfiles::write(written, "mine");
    boxes.clear();
    // Without an extension the name must still resolve to report.dbf, or no question would appear.
    script.then(choose(QStringLiteral("report")));
    boxes.answer(false);
    RptWriteBtnClick(nullptr, report);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().at(0).kind, msgbox::Kind::Question);
    QVERIFY(boxes.shown().at(0).text.contains(QDir::toNativeSeparators(written)));
    QFile kept(written);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("mine"));
    // An open handle can block replacing the file on Windows.
    kept.close();
    script.then(choose(QStringLiteral("report.dbf")));
    boxes.answer(true);
    RptWriteBtnClick(nullptr, report);
    QCOMPARE(desktop::readRecords(written, {}).size(), 1);

    // A copy that fails shows the engine's message and leaves the report:
    // the folder chosen is gone before the copy is written.
    QVERIFY(QDir(out.path()).mkdir(QStringLiteral("gone")));
    boxes.clear();
    script.then([&](QDialog &d) {
        static_cast<QFileDialog &>(d).selectFile(out.filePath(QStringLiteral("gone/report.dbf")));
        d.accept();
        // Removed only after accept(), so the folder exists while the dialog checks the choice and
        // is missing when the copy starts.
        QDir(out.filePath(QStringLiteral("gone"))).removeRecursively();
        return int(QDialog::Accepted);
    });
    RptWriteBtnClick(nullptr, report);
    QVERIFY2(boxes.shown().size() == 1, qPrintable(boxes.texts().join(QLatin1String(" | "))));
    QCOMPARE(boxes.shown().at(0).kind, msgbox::Kind::Info);
    QVERIFY2(boxes.shown().at(0).text.contains(QStringLiteral("report.dbf")), qPrintable(boxes.shown().at(0).text));
    QCOMPARE(report.rows().size(), 1);

    // Cancel writes nothing and asks nothing.
    boxes.clear();
    script.then([](QDialog &d) {
        d.reject();
        return int(QDialog::Rejected);
    });
    RptWriteBtnClick(nullptr, report);
    QVERIFY(boxes.shown().isEmpty());
    // All five file dialog steps were used, so no click skipped its dialog.
    QCOMPARE(script.pending(), 0);
}

QTEST_MAIN(TestVessmarkDialogs)
#include "tst_vessmark_dialogs.moc"
