/*
 * Drives the return window through its widgets and compares cells, message texts and database rows
 * after each stage. Dialogs are modal, so their steps are queued in a modal::Script before the
 * click that opens them, and answers to questions are queued in a ScriptedResponder before the
 * button that asks. The first test goes from picking a sale to posting and then tries to return
 * too much; the second starts from a saved draft. Widgets are found by object name, so the names
 * in the strings have to match those in the window.
 */
#include "Frm_returnsell.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "ReturnSellFixture.h"
#include "ReturnSellGrid.h"
#include "SalesWindows.h"
#include "Sql.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace returnsell;
using testui::cells;
using testui::child;
using testui::doubleClick;
using testui::enabled;
using testui::press;
using testui::text;
using testui::typeInto;

// The sales-return window driven as a user does: the sale through its
// picker, quantities typed, save, print preview, F8, post, and the draft
// picker.
class TestReturnSellWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void returnFromPickToPosting();
    void draftPickerLoadsTheSavedReturn();
};

namespace {

// The window takes no day from the test, so the number it gives is expected to carry the current
// date.
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

// In the sale picker: 查询, then the first sale.
modal::Script::Step pickFirstSale()
{
    // The step runs while the dialog is open. The double click picks the sale and closes the
    // picker, and the result goes back to the script.
    return [](QDialog &dialog) {
        press(&dialog, "bsSkinButton2");
        testui::doubleClickRow(child<QTableView>(&dialog, "DBGridEh1"), 0);
        return dialog.result();
    };
}

} // namespace

void TestReturnSellWindow::initTestCase()
{
    QVERIFY(testfiles::enterSourceTree());
    // Set before a window is built: bsSkinEdit9 shows this name, while the salesperson in
    // bsSkinEdit3 comes from the sale.
    CurrentUserName = QStringLiteral("王五");
}

void TestReturnSellWindow::returnFromPickToPosting()
{
    registerSalesWindows();
    QVERIFY(windows::hasWindow(QStringLiteral("Treturnsell")));
    // The registration is proved by the check above. The test builds its window directly, so the
    // names are taken out of the registry again.
    windows::unregisterWindow(QStringLiteral("Treturnsell"));
    windows::unregisterWindow(QStringLiteral("Tsell"));

    TESTDB_OPEN_SQLITE_SCHEMA(scratch, salesCatalogue());
    returnsellfixture::addStockAndCustomer(db);
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name) VALUES ('泽尔莫拉轴承有限公司')"));
    const QString sale = returnsellfixture::postSale(db);
    msgbox::ScriptedResponder boxes;
    Treturnsell w(db);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("销售退货"));
    QVERIFY(!w.grid()->isEnabled());
    QCOMPARE(text(&w, "bsSkinEdit9"), QStringLiteral("王五"));
    QVERIFY(!enabled(&w, "bsSkinButton6") && !enabled(&w, "bsSkinButton8"));

    press(&w, "bsSkinButton1");
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));
    modal::Script script;
    // Queued before the double click, which does not return until the picker has closed. No
    // pending step afterwards proves that the picker did open.
    script.then(pickFirstSale());
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(&w, "bsSkinEdit2"), sale);
    QCOMPARE(text(&w, "edt1"), sellfixture::kCustomer);
    QCOMPARE(text(&w, "bsSkinEdit3"), QStringLiteral("张三"));
    QCOMPARE(text(&w, "bsSkinEdit5"), QStringLiteral("021-1"));
    QCOMPARE(w.rateText(), QStringLiteral("17%"));
    const QList<int> shown{Model, Company, Depot, Quantity, Price, Amount, Client, StockRef, SaleQuantity, SaleLine};
    // The picker presets the quantity with all that can still go back, 6 and 1, and repeats it in
    // SaleQuantity as the upper limit. SaleLine ties the row to its line of the sale.
    QCOMPARE(cells(w, 1, shown), QStringLiteral("6204|SKF|一号库|6|117.33|703.98|华东机电|11|6|1"));
    QCOMPARE(cells(w, 2, shown), QStringLiteral("6204|SKF|一号库|1|117.33|117.33|华东机电|11|1|2"));
    // What comes from the sale is not typed over.
    for (int col : {int(Model), int(Price), int(Amount), int(SaleQuantity), int(SaleLine)})
        QVERIFY(!w.grid()->isColumnEditable(col));

    // The backspace deletes the preset 6 before the 4 is typed. The amount follows as 4 x 117.33 =
    // 469.32, and with the untouched second line the totals are 5 and 586.65.
    typeInto(*w.grid(), Quantity, 1, QStringLiteral("\b4"));
    QCOMPARE(cells(w, 1, {Quantity, Amount}), QStringLiteral("4|469.32"));
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel7")->text(), QStringLiteral("5.00"));
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel8")->text(), QStringLiteral("586.65"));

    boxes.answer(true);
    press(&w, "bsSkinButton4");
    // One answer is enough for two boxes, since the second is a notice and asks nothing.
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行操作成功! ")}));
    const QString number = QStringLiteral("RS_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    QCOMPARE(w.state(), Treturnsell::State::Saved);
    QVERIFY(enabled(&w, "bsSkinButton6") && enabled(&w, "bsSkinButton8") && !enabled(&w, "bsSkinButton4"));
    QVERIFY(!w.holdsUnsavedChanges());

    boxes.clear();
    int pages = 0;
    QString title;
    script.then(testui::readPreview(&title, &pages));
    press(&w, "bsSkinButton8");
    QCOMPARE(script.pending(), 0);
    // A failed preview would report itself in a message box, so the texts are printed if there are
    // any.
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QCOMPARE(pages, 1);

    // F8 after the save: the window holds unsaved work again, and 执行 saves
    // it before it posts, without a question of its own.
    w.grid()->setFocus();
    w.grid()->setCurrentCell(Model, 2);
    boxes.answer(true);
    testui::keyPress(*w.grid(), Qt::Key_F8);
    QCOMPARE(w.lineCount(), 1);
    QVERIFY(w.holdsUnsavedChanges());
    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要销售退货吗？"), QStringLiteral("执行操作成功! ")}));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT returnsellid, quantity, sumtotal FROM returnsell2")),
             QStringList{number + QStringLiteral("|4|469.32")});
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT seid, quantity FROM selltable2 ORDER BY seid")),
             (QStringList{QStringLiteral("1|2"), QStringLiteral("2|1")}));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM returnsell")).toInt(), 0);
    QCOMPARE(w.lineCount(), 0);
    QCOMPARE(text(&w, "bsSkinEdit1"), QString());
    QVERIFY(!enabled(&w, "bsSkinButton6") && !enabled(&w, "bsSkinButton8"));

    // The rest of line 1 is all that can go back now.
    boxes.clear();
    press(&w, "bsSkinButton1");
    script.then(pickFirstSale());
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));
    QCOMPARE(cells(w, 1, {Quantity, SaleQuantity}), QStringLiteral("2|2"));
    typeInto(*w.grid(), Quantity, 1, QStringLiteral("\b3"));
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    // 3 is more than the 2 left. The refusal comes before the question about saving, so the queued
    // answer is not used and the window stays in editing.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("对不起数量有误，请核对后在进行！")});
    QCOMPARE(w.state(), Treturnsell::State::Editing);
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM returnsell")).toInt(), 0);
}

void TestReturnSellWindow::draftPickerLoadsTheSavedReturn()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, salesCatalogue());
    returnsellfixture::addStockAndCustomer(db);
    const QString sale = returnsellfixture::postSale(db);
    ReturnSellHeader header = returnsellfixture::returnHeader(sale);
    // Differs from the 17% of the sale, so the rate read at the end can come from the draft alone.
    header.qrate = QStringLiteral("13%");
    const ReturnSellSaveResult saved = ReturnSellDraft(db).save(
        header, returnsellfixture::returnLines(db, sale, {{1, 2}, {2, 1}}), sellfixture::kDay);
    QVERIFY(saved.outcome.ok);
    msgbox::ScriptedResponder boxes;
    Treturnsell w(db);
    w.show();

    // 退出 in the picker leaves the window as it was.
    modal::Script script;
    // Here bsSkinButton2 leaves the picker, whereas in the sale picker the same name starts the
    // search.
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton2");
        return dialog.result();
    });
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(w.state(), Treturnsell::State::Idle);
    QCOMPARE(w.lineCount(), 0);

    // The picker lists the saved returns as it opens.
    script.then([&](QDialog &dialog) {
        auto *list = child<QTableView>(&dialog, "DBGridEh1");
        // QCOMPARE contains a plain return, which does not compile in a lambda that returns a
        // value, hence the inner lambda. A mismatch is recorded and the step still goes on to
        // close the dialog.
        [&] { QCOMPARE(testui::gridColumn(list, 0), QStringList{saved.returnsellid}); }();
        testui::doubleClickRow(list, 0);
        return dialog.result();
    });
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(text(&w, "bsSkinEdit1"), saved.returnsellid);
    QCOMPARE(text(&w, "bsSkinEdit2"), sale);
    QCOMPARE(text(&w, "bsSkinEdit3"), QStringLiteral("张三"));
    QCOMPARE(text(&w, "bsSkinMaskEdit1"), QStringLiteral("2024-03-06"));
    // 2 x 117.33 = 234.66. SaleQuantity is 6, what the sale line still allows, and not the 2 saved
    // in the draft.
    QCOMPARE(cells(w, 1, {Quantity, Amount, SaleQuantity, SaleLine}), QStringLiteral("2|234.66|6|1"));
    QCOMPARE(w.lineCount(), 2);
    QCOMPARE(w.rateText(), QStringLiteral("13%"));
    QCOMPARE(w.remark(), QStringLiteral("包装破损"));
    QCOMPARE(w.state(), Treturnsell::State::Loaded);
    QVERIFY(enabled(&w, "bsSkinButton6") && !enabled(&w, "bsSkinButton4"));

    // 删除 asks, then the draft is gone.
    boxes.answer(true);
    press(&w, "bsSkinButton3");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要删除记录吗？"), QStringLiteral("执行操作成功,该记录已不存在! ")}));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM returnsell")).toInt(), 0);
    QCOMPARE(w.lineCount(), 0);
}

// QTEST_MAIN creates the application object before the tests run; no widget can be built without
// one.
QTEST_MAIN(TestReturnSellWindow)
#include "tst_returnsell_window.moc"
