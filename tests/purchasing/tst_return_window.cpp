/*
 * Drives TFreturn as a user would, with a scratch SQLite database for each test, and checks both
 * what the window shows and what reaches the tables. Presses and double-clicks can open modal
 * dialogs, so a modal::Script step has to be queued before the action that opens one, and a
 * message-box answer before the press that asks for it. A return goes from the lines of a posted
 * receipt to a draft in returntable, and posting moves it to returntable2 and lowers the stock.
 * Lines are compared as cell texts joined with "|", grid row 1 being the first line.
 */
#include "DataModuleFixture.h"
#include "Frm_return.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PdfText.h"
#include "PurchaseReturnFixture.h"
#include "PurchaseReturnGrid.h"
#include "PurchaseReturnPrint.h"
#include "PurchasingWindows.h"
#include "Rights.h"
#include "Sql.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace purchasereturn;
using namespace returnfixture;
using namespace testui;

// The purchase-return window driven as a user does: a posted receipt
// through its picker, quantities typed, save, print, post, and the draft
// picker.
class TestReturnWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void returnFromReceiptToPosting();
    void draftPickerLoadsAndItsExitKeepsTheWindow();
    void failedSaveStaysInEditMode();
    void opensByNameAndGuardsHistory();
};

namespace {

const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

// 查询 in a picker, then a double-click on the row.
modal::Script::Step searchAndPick(int row)
{
    // The row is captured by value because the step runs later, when the dialog opens, and by then
    // this function has returned.
    return [row](QDialog &dialog) {
        press(&dialog, "bsSkinButton1");
        doubleClickRow(child<QTableView>(&dialog, "DBGridEh1"), row);
        return dialog.result();
    };
}

} // namespace

// Qt Test calls this slot once before the test functions, so the working directory and the global
// user name hold for the whole class.
void TestReturnWindow::initTestCase()
{
    // The print layouts are read from Report/ under the working directory.
    QVERIFY(testfiles::enterSourceTree());
    CurrentUserName = QStringLiteral("张三");
}

// The checks form one chain from 新增 to posting, and later ones need the state earlier ones leave.
// A failed check therefore ends the function instead of going on with a window in the wrong state.
void TestReturnWindow::returnFromReceiptToPosting()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    const QString stockno = postReceipt(db);
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name) VALUES ('泽尔莫拉轴承有限公司')"));
    // Answers the message boxes in place of a user. texts() collects what was shown since the last
    // clear(), so a clear() keeps the boxes of one step out of the comparison for the next.
    msgbox::ScriptedResponder boxes;
    TFreturn w(db);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("进货退货单"));
    QVERIFY(!child<QLineEdit>(&w, "bsSkinEdit2")->isEnabled());

    press(&w, "bsSkinButton1");
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));
    QVERIFY(!w.grid()->isEnabled());

    // The receipt lists once per warehouse; either row brings every line.
    modal::Script script;
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton1");
        // QCOMPARE returns without a value when it fails, which a lambda returning int can't do,
        // so it sits in an inner void lambda. A failure leaves only that inner lambda, and the
        // step still goes on to pick a row.
        [&] { QCOMPARE(gridColumn(child<QTableView>(&dialog, "DBGridEh1"), 4), (QStringList{"一号库", "二号库"})); }();
        doubleClickRow(child<QTableView>(&dialog, "DBGridEh1"), 1);
        return dialog.result();
    });
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));
    // The double-click comes back after the picker has closed. Nothing pending means the picker
    // did open and used up its step.
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(&w, "bsSkinEdit2"), stockno);
    QCOMPARE(text(&w, "edt1"), kSupplier);
    const QList<int> shown{Supplier, Model, Company, Quantity, Price, Depot, Amount, Taskman, Returned, Purchased,
                           ReceiptLine};
    // The quantity starts at what was purchased and the amount follows from it: 10 x 13.6 = 136
    // here, and 3 x 10.2 = 30.6 on the second line.
    QCOMPARE(cells(w, 1, shown), QStringLiteral("洛阳轴承厂|6204|SKF|10|13.6|一号库|136|张三|0|10|1"));
    QCOMPARE(cells(w, 2, {Model, Quantity, Amount}), QStringLiteral("6205|3|30.6"));
    QVERIFY(w.grid()->isEnabled());

    // Only the quantity takes keys, and only digits; the amount follows it.
    QVERIFY(!w.grid()->isColumnEditable(Price) && !w.grid()->isColumnEditable(ReceiptLine));
    // The cell is emptied first so that the keys alone make up the new quantity.
    w.grid()->setCell(Quantity, 1, QString());
    typeInto(*w.grid(), Quantity, 1, QStringLiteral("x4"));
    // The x is dropped and the 4 stays, giving 4 x 13.6 = 54.4.
    QCOMPARE(cells(w, 1, {Quantity, Amount}), QStringLiteral("4|54.4"));
    // The totals cover both lines, the untouched one included: 4 + 3 = 7 and 54.4 + 30.6 = 85.
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel5")->text(), QStringLiteral("7.00"));
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel7")->text(), QStringLiteral("85.00"));

    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行保存操作成功! ")}));
    // The first draft saved today in an empty database takes 001 after the date.
    const QString number = QStringLiteral("RE_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    // Saving rewrites the amounts with two decimals, so 13.6 and 54.4 now read 13.60 and 54.40.
    QCOMPARE(cells(w, 1, {Price, Amount}), QStringLiteral("13.60|54.40"));
    QCOMPARE(w.state(), TFreturn::State::Saved);
    QVERIFY(enabled(&w, "bsSkinButton6") && enabled(&w, "bsSkinButton8") && !enabled(&w, "bsSkinButton4"));
    // F8 after 保存 removes nothing.
    boxes.clear();
    w.grid()->setFocus();
    // Row 2 holds a line, so F8 would have something to remove here. No box and an unchanged line
    // count show that the key does nothing.
    w.grid()->setCurrentCell(Supplier, 2);
    keyPress(*w.grid(), Qt::Key_F8);
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(w.lineCount(), 2);

    // 打印 previews the saved draft on one page.
    int pages = 0;
    script.then(readPreview(nullptr, &pages));
    press(&w, "bsSkinButton8");
    QCOMPARE(script.pending(), 0);
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QCOMPARE(pages, 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("return.pdf"));
    QString error;
    // The draft is read back from the tables by its number, not taken from the window. This has to
    // come before posting, which empties returntable.
    QVERIFY2(PurchaseReturnPrint(PurchaseReturnPrint::read(db, number)).printToPdf(pdf, &error), qPrintable(error));
    const QStringList printed = pdftext::pages(pdf, &error);
    QVERIFY2(printed.size() == 1, qPrintable(error));
    for (const QString &expected : {QStringLiteral("泽尔莫拉轴承有限公司"), QStringLiteral("进货退货单"), number, stockno,
                                    kSupplier, QStringLiteral("54.40"), QStringLiteral("合计：共2条"),
                                    QStringLiteral("85.00")})
        QVERIFY2(printed[0].contains(expected), qPrintable(expected + QStringLiteral(" missing from\n") + printed[0]));

    // 执行 asks, posts the saved draft and empties the window.
    boxes.answer(true);
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要进货退货吗？"), QStringLiteral("退货操作成功! ")}));
    // alquantity records what has gone back for each receipt line: the 4 that were typed and the 3
    // left as loaded.
    QCOMPARE(rows(db, QStringLiteral("SELECT stid, alquantity FROM stocktable2 ORDER BY stid")),
             (QStringList{"1|4", "2|3"}));
    // Stock falls by the same quantities, 10 - 4 = 6 and 3 - 3 = 0. The row that reaches 0 stays
    // in the table.
    QCOMPARE(rows(db, QStringLiteral("SELECT stid, quantity FROM storagedetail ORDER BY stid")), (QStringList{"1|6", "2|0"}));
    QCOMPARE(rows(db, QStringLiteral("SELECT returnid, quantity, total FROM returntable2 ORDER BY model")),
             (QStringList{number + "|4|54.4", number + "|3|30.6"}));
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM returntable")), QStringList{"0"});
    QCOMPARE(w.lineCount(), 0);
    QCOMPARE(text(&w, "bsSkinEdit1"), QString());
    QCOMPARE(w.state(), TFreturn::State::Idle);
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel7")->text(), QStringLiteral("0.00"));
    QVERIFY(!enabled(&w, "bsSkinButton6") && !enabled(&w, "bsSkinButton8"));
}

void TestReturnWindow::draftPickerLoadsAndItsExitKeepsTheWindow()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    const QString stockno = postReceipt(db);
    const QString number = saveReturn(db, stockno, {returnLine(1, 2), returnLine(2, 1)});
    msgbox::ScriptedResponder boxes;
    TFreturn w(db);
    w.show();

    // 退出 in the picker leaves the window as it was.
    modal::Script script;
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton2");
        return dialog.result();
    });
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(&w, "bsSkinEdit1"), QString());
    QCOMPARE(w.state(), TFreturn::State::Idle);

    script.then(searchAndPick(0));
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    QCOMPARE(text(&w, "bsSkinEdit2"), stockno);
    QCOMPARE(text(&w, "MaskEdit1"), QStringLiteral("2024-03-06"));
    QCOMPARE(text(&w, "edt1"), kSupplier);
    QCOMPARE(cells(w, 2, {Model, Quantity, Amount, Purchased, ReceiptLine}), QStringLiteral("6205|1|10.2|3|2"));
    QCOMPARE(w.remark(), QStringLiteral("质量问题"));
    QCOMPARE(w.state(), TFreturn::State::Saved);
    QVERIFY(enabled(&w, "bsSkinButton6") && !enabled(&w, "bsSkinButton4"));

    // 编辑 opens the quantities; lowering one and posting saves it first.
    press(&w, "bsSkinButton2");
    QVERIFY(!enabled(&w, "bsSkinButton6"));
    w.grid()->setCell(Quantity, 1, QString());
    typeInto(*w.grid(), Quantity, 1, QStringLiteral("1"));
    boxes.answer(true);
    // Posting is off while the quantities are open, so the change has to be saved before 执行 can be
    // pressed.
    press(&w, "bsSkinButton4");
    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要进货退货吗？"), QStringLiteral("退货操作成功! ")}));
    // The posted lines carry the lowered quantity, 1 x 13.6 = 13.6, and not the 2 the draft was
    // first saved with.
    QCOMPARE(rows(db, QStringLiteral("SELECT model, quantity, total FROM returntable2 ORDER BY model")),
             (QStringList{"6204|1|13.6", "6205|1|10.2"}));
}

void TestReturnWindow::failedSaveStaysInEditMode()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    postReceipt(db);
    msgbox::ScriptedResponder boxes;
    TFreturn w(db);
    w.show();
    press(&w, "bsSkinButton1");
    modal::Script script;
    script.then(searchAndPick(0));
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));
    QCOMPARE(w.lineCount(), 2);
    w.grid()->setCell(Quantity, 1, QString());
    typeInto(*w.grid(), Quantity, 1, QStringLiteral("10"));
    QCOMPARE(cells(w, 1, {Quantity, Amount}), QStringLiteral("10|136"));

    forceFailure(db, QStringLiteral("returntable"), QStringLiteral("INSERT"), QStringLiteral("NEW.mno = 2"));
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行保存操作失败! ")}));
    QCOMPARE(w.state(), TFreturn::State::Editing);
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));
    QCOMPARE(w.lineCount(), 2);
    // The number is given up along with the failed lines: returnid stays empty and the window goes
    // on showing 新增单据.
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM returnid")), QStringList{"0"});

    // A return of 0 is refused before the question.
    boxes.clear();
    // No answer is queued, because the refusal has to be the only box and the confirmation must
    // not come up.
    w.grid()->setCell(Quantity, 2, QStringLiteral("0"));
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("对不起数量有误，请核对后在进行！")});
    QCOMPARE(w.state(), TFreturn::State::Editing);
}

void TestReturnWindow::opensByNameAndGuardsHistory()
{
    TESTDB_OPEN_SQLITE(scratch);
    // createWindow is given a name and a parent but no database, so the data module has to be
    // ready before the window is made.
    ScratchDataModule module(scratch, purchasingCatalogue());
    QVERIFY(module.ready());
    registerPurchasingWindows();
    msgbox::ScriptedResponder boxes;
    std::unique_ptr<QWidget> window(windows::createWindow(QStringLiteral("TFreturn"), nullptr));
    QVERIFY(window);
    window->show();
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    for (const char *on : {"bsSkinButton1", "bsSkinButton2", "bsSkinButton3", "bsSkinButton9", "bsSkinButton10"})
        QVERIFY2(enabled(window.get(), on), on);
    for (const char *off : {"bsSkinButton4", "bsSkinButton5", "bsSkinButton6", "bsSkinButton7", "bsSkinButton8"})
        QVERIFY2(!enabled(window.get(), off), off);

    // This rights string has no J3, and the history is refused. The same press with J3 added opens
    // it.
    CurrentRights = QStringLiteral("I4");
    press(window.get(), "bsSkinButton9");
    QCOMPARE(boxes.texts(), QStringList{rights::refusalText});

    boxes.clear();
    CurrentRights = QStringLiteral("I4J3");
    QString opened;
    modal::Script script;
    // The step notes which dialog opened and rejects it untouched. The object name is enough to
    // tell the history from another window.
    script.then([&](QDialog &dialog) {
        opened = dialog.objectName();
        return int(QDialog::Rejected);
    });
    press(window.get(), "bsSkinButton9");
    QCOMPARE(opened, QStringLiteral("Tindex_stock")); // the goods-received history, not the launcher

    // Right after opening, 退出 asks before it closes.
    boxes.answer(false);
    // Answering No has to leave the window open, which the visibility check confirms.
    press(window.get(), "bsSkinButton10");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("你确认不保存记录吗？")});
    QVERIFY(window->isVisible());
    // The window has no parent and belongs to the unique_ptr. It is destroyed before its name is
    // taken out of the registry.
    window.reset();
    windows::unregisterWindow(QStringLiteral("TFreturn"));
    windows::unregisterWindow(QStringLiteral("Tstocknew"));
}

QTEST_MAIN(TestReturnWindow)
#include "tst_return_window.moc"
