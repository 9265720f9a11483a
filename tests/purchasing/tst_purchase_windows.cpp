/*
 * Drives the purchasing windows through their widgets against a database opened afresh in each
 * scenario, then compares fields, grid cells and table rows. Modal dialogs are handled by steps
 * queued in a modal::Script, which must be queued before the click that opens the dialog because
 * that click does not return until the dialog closes. Message boxes go to a ScriptedResponder,
 * which records their texts and supplies the queued answers. Window registration and the current
 * user are shared by all scenarios and set once at the start.
 */
#include "Frm_inquire.h"
#include "Frm_order.h"
#include "Frm_stocknew.h"
#include "GoodsReceiptLine.h"
#include "LoginGlobals.h"
#include "LookupWindows.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PartyWindows.h"
#include "PurchaseDocsFixture.h"
#include "PurchaseFilings.h"
#include "PurchaseLineGrid.h"
#include "PurchasingWindows.h"
#include "Sql.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using testui::cells;
using testui::child;
using testui::doubleClick;
using testui::doubleClickCell;
using testui::enabled;
using testui::press;
using testui::text;
using testui::typeInto;

// The inquiry and order windows driven as a user does: the supplier through
// its picker, lines from the stock look-up through the line dialog, save,
// print preview and filing; and a filed order imported into a goods receipt
// and posted.
class TestPurchaseWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before the other slots, and a failure in it skips them all.
    void initTestCase();
    void inquiryFromLookupToFiling();
    void orderWithTotalsPrintsAndFiles();
    void draftPickerLoadsIntoItsOpener();
    void receiptImportsAFiledOrderAndPosts();
};

namespace {

// Computed once when the program starts; it forms the middle of the expected document numbers, as
// in IN_ + yyyyMMdd + 001.
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

// Lots of 6204 SKF: 4 at cost 10, 6 at cost 12; stock 10, average cost 11.2.
void addStock(Database &db)
{
    // Each text holds the stock id, the quantity and the cost. The cost is bound twice, to
    // pricecost and to inprice.
    for (const char *lot : {"ST_1|4|10", "ST_2|6|12"}) {
        const QStringList f = QString::fromUtf8(lot).split('|');
        sql::exec(db,
                  QStringLiteral("INSERT INTO storagedetail (stockid, stid, model, company, depot, quantity, "
                                 "loanquantity, pricecost, inprice, unit, pack, class, stocktime) "
                                 "VALUES (?, 1, '6204', 'SKF', '一号库', ?, 0, ?, ?, '套', '纸盒', '深沟球', '2024-01-01')"),
                  {f[0], f[1].toInt(), f[2].toDouble(), f[2].toDouble()});
    }
    // The contact 王五 is expected later in the saved inquiry rows, where the window has taken it
    // from this supplier.
    sql::exec(db, QStringLiteral("INSERT INTO suppliertable2 (name, taskman, telephone, fax, address, ArrearCash) "
                                 "VALUES (?, '王五', '0379-6', '0379-7', '洛阳', 100)"),
              {fixture::kSupplier});
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name) VALUES ('泽尔莫拉轴承有限公司')"));
}

// Gives a step that fills the list by searching and takes its first row. The tests using it have
// one supplier in the table, so row 0 is certain to be that one.
modal::Script::Step pickSupplier()
{
    return [](QDialog &dialog) {
        press(&dialog, "searchButton");
        testui::doubleClickRow(child<QTableWidget>(&dialog, "DBGridEh1"), 0);
        return dialog.result();
    };
}

// The look-up: every lot listed, the first one taken, then left.
modal::Script::Step takeFirstLot()
{
    return [](QDialog &lookup) {
        press(&lookup, "bsSkinButton2");
        auto *list = child<QTableView>(&lookup, "DBGridEh1");
        // Mouse events of a table view go to its viewport, so the cell's position is taken in
        // viewport coordinates. The double click alone does not leave the look-up; the button
        // press after it does.
        doubleClick(list->viewport(), list->visualRect(list->model()->index(0, 1)).center());
        press(&lookup, "bsSkinButton4");
        return lookup.result();
    };
}

// Takes the quantity first and, optionally, the price. With a single entry, mid(1) is empty and
// the price is passed as an empty string.
modal::Script::Step enterLine(const QStringList &typed)
{
    // The list is captured by value because the step runs after this function has returned.
    return [=](QDialog &dialog) {
        // QCOMPARE contains a plain return, which does not compile in a lambda that returns a
        // value, so the checks sit in an inner void lambda. A mismatch is recorded as a failure,
        // but the step carries on and the dialog still gets its input.
        [&] {
            QCOMPARE(child<QLabel>(&dialog, "bsSkinStdLabel4")->text(), QStringLiteral("10"));
            // The average is weighted by quantity: (4 x 10 + 6 x 12) / 10 = 11.2.
            QCOMPARE(child<QLabel>(&dialog, "bsSkinStdLabel6")->text(), QStringLiteral("11.2"));
        }();
        testui::typeLine(dialog, typed.value(0), typed.mid(1).join(QString()));
        return dialog.result();
    };
}

} // namespace

void TestPurchaseWindows::initTestCase()
{
    QVERIFY(testfiles::enterSourceTree());
    // These globals are set before any window is built; the inquiry window shows this name as soon
    // as it opens.
    CurrentUserName = QStringLiteral("张三");
    CurrentRights = QStringLiteral("I1I2W");
    registerPurchasingWindows();
    // The document windows open master data's pickers by name.
    registerLookupWindows();
    registerPartyWindows();
    QVERIFY(windows::hasWindow(QStringLiteral("Tinquire")) && windows::hasWindow(QStringLiteral("Torder")));
}

void TestPurchaseWindows::inquiryFromLookupToFiling()
{
    using namespace purchasegrid::inquiry;
    // The macro also declares db, which the rest of the test uses.
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    addStock(db);
    // Created before the window so that boxes are recorded from the start.
    msgbox::ScriptedResponder boxes;
    Tinquire w(db);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("新增询价单"));
    QCOMPARE(text(&w, "bsSkinEdit3"), QStringLiteral("张三"));
    press(&w, "bsSkinButton1");
    // The number field holds this text until a save assigns the real number.
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));

    modal::Script script;
    script.then(pickSupplier());
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));
    QCOMPARE(text(&w, "bsSkinEdit2"), fixture::kSupplier);

    // An empty quantity is refused and the dialog stays; then the line goes in.
    script.then(takeFirstLot());
    // The first press comes with no quantity typed. As the same dialog stays open, enterLine's
    // step is called on it directly; queuing it would wait for another dialog.
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton1");
        [&] { QVERIFY(dialog.isVisible()); }();
        return enterLine({QStringLiteral("8")})(dialog);
    });
    doubleClickCell(*w.grid(), Model, 1);
    // No step left over proves that both the look-up and the line dialog were opened.
    QCOMPARE(script.pending(), 0);
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("询价数量不能为空! "), QStringLiteral("执行成功! ")}));
    QCOMPARE(cells(w, 1, {Model, Company, Quantity, Pack, Unit}), QStringLiteral("6204|SKF|8|纸盒|套"));
    // The target has moved to the next free row, so another line would not overwrite this one.
    QCOMPARE(w.targetRow(), 2);
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel6")->text(), QStringLiteral("8.00"));

    // A typed line without a brand is refused, never dropped.
    typeInto(*w.grid(), Model, 2, QStringLiteral("6205"));
    w.grid()->setCell(Company, 2, QString()); // selecting row 2 copied the brand from above
    boxes.clear();
    press(&w, "bsSkinButton4");
    // The refusal must come before the question, so no answer is queued for this press.
    QVERIFY(!boxes.texts().contains(QStringLiteral("确认要保存记录吗？")));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM inquiretable")).toInt(), 0);
    QCOMPARE(w.state(), Tinquire::State::Editing);
    QCOMPARE(w.cell(Model, 2), QStringLiteral("6205"));
    typeInto(*w.grid(), Company, 2, QStringLiteral("NSK"));
    typeInto(*w.grid(), Quantity, 2, QStringLiteral("3"));

    // A date that is no date fails the save in the window's words, the cause
    // below them; nothing is written and the lines stay.
    auto *date = child<QLineEdit>(&w, "MaskEdit1");
    // The valid date is kept so the same document can be saved after the failed attempt.
    const QString day = date->text();
    date->setText(QStringLiteral("2026-13-45"));
    boxes.clear();
    press(&w, "bsSkinButton4");
    // Exactly one box is expected, which means the date is checked before the user is asked to
    // confirm.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("执行操作失败! \n原因：“2026-13-45”不是有效的日期。")});
    QCOMPARE(boxes.shown().constFirst().title, QStringLiteral("系统信息"));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM inquiretable")).toInt(), 0);
    QCOMPARE(w.state(), Tinquire::State::Editing);
    QCOMPARE(w.cell(Model, 2), QStringLiteral("6205"));
    date->setText(day);

    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行操作成功! ")}));
    // The table was empty, so the day's counter starts at 001.
    const QString number = QStringLiteral("IN_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    // The ids follow the grid rows. The contact comes from the supplier record and the last column
    // from the current user.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT id, model, company, quantity, supplier, taskman, inquireman "
                                                 "FROM inquiretable ORDER BY id")),
             (QStringList{QStringLiteral("1|6204|SKF|8|洛阳轴承厂|王五|张三"), QStringLiteral("2|6205|NSK|3|洛阳轴承厂|王五|张三")}));
    // A saved draft can be filed or printed, but not saved again until something changes the
    // window's state.
    QVERIFY(enabled(&w, "bsSkinButton6") && enabled(&w, "bsSkinButton8") && !enabled(&w, "bsSkinButton4"));

    // 打印 previews the saved draft on one page.
    boxes.clear();
    int pages = 0;
    // The null pointer means the preview's title is not wanted, only its page count.
    script.then(testui::readPreview(nullptr, &pages));
    press(&w, "bsSkinButton8");
    QCOMPARE(script.pending(), 0);
    // Any box here would be an unexpected report, so its text is printed with the failure.
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join('\n')));
    QCOMPARE(pages, 1);

    // 归档 asks, files the saved draft and clears the window.
    boxes.answer(true);
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要归案吗？"), QStringLiteral("执行操作成功! ")}));
    // Filing moves the lines: they appear in inquiretable2 under the saved number, and the draft
    // table is empty afterwards.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT inquireid, model, quantity FROM inquiretable2 ORDER BY model")),
             (QStringList{number + QStringLiteral("|6204|8"), number + QStringLiteral("|6205|3")}));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM inquiretable")).toInt(), 0);
    QCOMPARE(w.lineCount(), 0);
    QCOMPARE(w.state(), Tinquire::State::Idle);
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel6")->text(), QStringLiteral("0.00"));
}

void TestPurchaseWindows::orderWithTotalsPrintsAndFiles()
{
    using namespace purchasegrid::order;
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    addStock(db);
    msgbox::ScriptedResponder boxes;
    Torder w(db);
    w.show();
    press(&w, "bsSkinButton1");
    // A new order starts with these defaults for invoice type, currency and rate.
    QCOMPARE(text(&w, "bsSkinEdit3"), QStringLiteral("税票"));
    QCOMPARE(text(&w, "bsSkinEdit4"), QStringLiteral("人民币"));
    QCOMPARE(text(&w, "edt1"), QStringLiteral("1"));
    modal::Script script;
    script.then(pickSupplier());
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));

    // 3 x 2.5 through the line dialog, 4 x 10 typed.
    script.then(takeFirstLot());
    script.then(enterLine({QStringLiteral("3"), QStringLiteral("2.5")}));
    doubleClickCell(*w.grid(), Model, 1);
    QCOMPARE(script.pending(), 0);
    // The line dialog leaves the price and total as plain numbers, 2.5 and 7.5. A total computed
    // from typing in the grid has two decimals, as the 40.00 below shows.
    QCOMPARE(cells(w, 1, {Model, Company, Quantity, UnitPrice, Total, Class, Unit, Pack}),
             QStringLiteral("6204|SKF|3|2.5|7.5|深沟球|套|纸盒"));
    typeInto(*w.grid(), Model, 2, QStringLiteral("6205"));
    QCOMPARE(w.cell(Company, 2), QStringLiteral("SKF")); // copied from the row above
    typeInto(*w.grid(), Quantity, 2, QStringLiteral("4"));
    typeInto(*w.grid(), UnitPrice, 2, QStringLiteral("10"));
    QCOMPARE(w.cell(Total, 2), QStringLiteral("40.00"));
    // The footers add up both lines: 3 + 4 = 7 pieces and 7.5 + 40 = 47.5 in money.
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel10")->text(), QStringLiteral("7.00"));
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel12")->text(), QStringLiteral("47.50"));

    // The remarks, the carrier picked for 运输方式 from the shell's picker.
    script.then([&script](QDialog &dialog) {
        // The carrier picker opens from inside the remarks dialog, so its step is queued while the
        // outer step is still running, just before the double click that needs it.
        script.then([](QDialog &carriers) {
            child<QAbstractButton>(&carriers, "RadioButton4")->click();
            return carriers.result();
        });
        auto *memo = child<QPlainTextEdit>(&dialog, "bsSkinMemo1");
        // The text edit receives mouse events through its viewport, so the click has to go there.
        doubleClick(memo->viewport());
        child<QPlainTextEdit>(&dialog, "bsSkinMemo4")->setPlainText(QStringLiteral("本公司"));
        press(&dialog, "bsSkinButton1");
        return dialog.result();
    });
    press(&w, "bsSkinButton7");
    QCOMPARE(script.pending(), 0);
    // The first and fourth memos map to positions 0 and 3; untouched ones stay as empty strings,
    // so positions do not shift.
    QCOMPARE(w.orderRemarks(), (QStringList{QStringLiteral("中铁快运"), QString(), QString(), QStringLiteral("本公司")}));

    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行操作成功! ")}));
    const QString number = QStringLiteral("OR_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    // Saving rewrites the grid's figures with two decimals, including those the dialog had left
    // unpadded.
    QCOMPARE(cells(w, 1, {UnitPrice, Total}), QStringLiteral("2.50|7.50"));
    QCOMPARE(cells(w, 2, {UnitPrice, Total}), QStringLiteral("10.00|40.00"));
    // The order's totals, 7 and 47.5, are repeated on every line's row, as are the invoice type
    // and the first remark.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno, quantity, unitprice, total, squantity, stotal, CoinType, type, "
                                                 "remark1 FROM ordertable ORDER BY mno")),
             (QStringList{QStringLiteral("1|3|2.5|7.5|7|47.5|1|税票|中铁快运"), QStringLiteral("2|4|10|40|7|47.5|1|税票|中铁快运")}));

    // Both printed forms preview the saved order.
    boxes.clear();
    for (const char *item : {"N6", "N7"}) {
        QString title;
        int pages = 0;
        script.then(testui::readPreview(&title, &pages));
        // Triggering the action directly runs the menu command without popping up the menu, which
        // would block.
        child<QMenu>(&w, "pm2")->findChild<QAction *>(QLatin1String(item))->trigger();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(pages, 1);
    }
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join('\n')));

    boxes.answer(true);
    // Filing again asks first; afterwards the draft table is empty and the header fields are
    // cleared.
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要订货吗？"), QStringLiteral("执行操作成功! ")}));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT orderid, model, quantity, unitprice, total, unit FROM ordertable2 "
                                                 "ORDER BY model")),
             (QStringList{number + QStringLiteral("|6204|3|2.5|7.5|套"), number + QStringLiteral("|6205|4|10|40|套")}));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ordertable")).toInt(), 0);
    QCOMPARE(text(&w, "bsSkinEdit3"), QString());
}

void TestPurchaseWindows::draftPickerLoadsIntoItsOpener()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    using namespace purchasedocs;
    // The draft is stored through the document class, so this test depends on loading only and not
    // on the window's own save.
    const QString number =
        PurchaseOrderDraft(db).save(orderHeader(), {orderLine("6204", 3, 2.5), orderLine("6205", 4, 10)}).orderid;
    msgbox::ScriptedResponder boxes;
    // A second order window on the same database stays idle, to show that the picker fills the
    // window that opened it and no other.
    Torder other(db);
    Torder w(db);
    w.show();
    modal::Script script;
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton1");
        testui::doubleClickRow(child<QTableWidget>(&dialog, "DBGridEh1"), 0);
        return dialog.result();
    });
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(w.state(), Torder::State::Loaded);
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    // The rate, date and remark come from the stored header, replacing the window's own values.
    QCOMPARE(text(&w, "edt1"), QStringLiteral("6.8"));
    QCOMPARE(text(&w, "MaskEdit1"), QStringLiteral("2024-02-28"));
    QCOMPARE(w.orderRemarks().value(0), QStringLiteral("中铁快运"));
    QCOMPARE(w.lineCount(), 2);
    // The grid has 101 rows although two lines are filled, so lineCount() and not the row count
    // tells how many lines there are.
    QCOMPARE(w.grid()->lines().rowCount(), 101);
    QCOMPARE(other.lineCount(), 0);
    QVERIFY(other.orderRemarks().value(0).isEmpty());

    // Leaving the picker with 退出 leaves the window as it was.
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton2");
        return dialog.result();
    });
    // Cancelling must not clear or reload anything, so the number and both lines are compared
    // again.
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    QCOMPARE(w.lineCount(), 2);
}

void TestPurchaseWindows::receiptImportsAFiledOrderAndPosts()
{
    using namespace goodsreceipt;
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    using namespace purchasedocs;
    sql::exec(db, QStringLiteral("INSERT INTO cointable (coinid, coin, rate) VALUES ('001', '美元', 6.8)"));
    fixture::addSupplier(db);
    // The fax set here is expected in the receipt window after the import.
    sql::exec(db, QStringLiteral("UPDATE suppliertable2 SET telephone = '0379-6', fax = '0379-9', address = '洛阳'"));
    const QString order =
        PurchaseOrderDraft(db).save(orderHeader(), {orderLine("6204", 3, 2), orderLine("6205", 4, 10)}).orderid;
    // Saving alone leaves the order a draft; it has to be filed before the receipt window can
    // import it.
    QVERIFY(purchaseOrderFiling(db).file(order).ok);

    msgbox::ScriptedResponder boxes;
    Tstocknew w(db);
    w.show();
    modal::Script script;
    script.then([](QDialog &lineDialog) { // 新增 opens the line dialog; left at once
        press(&lineDialog, "bsSkinButton2");
        return lineDialog.result();
    });
    press(&w, "bsSkinButton1");
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton1");
        // One order is filed, and picking the second row still brings in both of its lines, so the
        // import works on the whole order.
        testui::doubleClickRow(child<QTableWidget>(&dialog, "DBGridEh1"), 1);
        return dialog.result();
    });
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit10"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(&w, "bsSkinEdit2"), fixture::kSupplier);
    QCOMPARE(text(&w, "bsSkinEdit4"), QStringLiteral("美元"));
    QCOMPARE(text(&w, "edt2"), QStringLiteral("6.8"));
    QCOMPARE(text(&w, "bsSkinEdit12"), QStringLiteral("0379-9"));
    QCOMPARE(w.exchangeRate(), 6.8);
    // The import leaves the warehouse empty, takes the received quantity from the ordered 3, and
    // converts the price: 2 x 6.8 = 13.6. The total shown at this point is the order's own 3 x 2 =
    // 6.
    QCOMPARE(cells(w, 1, {Model, Quantity, Depot, InQuantity, Price, Rate, InPrice, Total}),
             QStringLiteral("6204|3||3|2|6.8|13.6|6"));
    QCOMPARE(w.lineCount(), 2);
    QCOMPARE(w.grid()->lines().rowCount(), 50);

    // Each line needs its warehouse before it is saved and posted.
    for (int row : {1, 2})
        w.grid()->setCell(Depot, row, QStringLiteral("一号库"));
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    // Only the success text is looked for, so other boxes may appear during the save; if it is
    // missing, all texts are printed.
    QVERIFY2(boxes.texts().contains(QStringLiteral("执行操作成功! ")), qPrintable(boxes.texts().join('\n')));
    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton7");
    QCOMPARE(boxes.texts().last(), QStringLiteral("执行操作成功! "));
    // Posting writes one stock row per line with the price in local money: 2 x 6.8 = 13.6 and 10 x
    // 6.8 = 68.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT model, quantity, inprice FROM storagedetail ORDER BY model")),
             (QStringList{QStringLiteral("6204|3|13.6"), QStringLiteral("6205|4|68")}));
    // The order stays as it was, ready to be imported again.
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ordertable2")).toInt(), 2);
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestPurchaseWindows)
#include "tst_purchase_windows.moc"
