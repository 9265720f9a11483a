/*
 * Drives Tmovesell and Tmovestock with clicks and typed text and checks boxes, cells and tables
 * after the stages of a document. Transfer out goes through modal pickers and dialogs, answered by
 * scripts queued beforehand; transfer in uses a modeless line dialog that the test handles
 * directly. A document passes from the grid to a draft table at the save, and at the posting from
 * there to the lots, the stock totals and a ledger table, which removes the draft. The expected
 * figures rest on the lots put in by the fixture and on the tax rate of the document.
 */
#include "Frm_moveaddstocknew.h"
#include "ReceivingLineSteps.h"
#include "Frm_movesell.h"
#include "Frm_movestock.h"
#include "LoanFixture.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "Sql.h"
#include "StockMovesWindows.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "TransferOutDraft.h"
#include "TransferInGrid.h"
#include "TransferOutGrid.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace loanfixture;
using testui::cells;
using testui::child;
using testui::doubleClickCell;
using testui::press;
using testui::text;

// The transfer windows driven as a user does. Transfer out: lines from the
// lot picker through the line dialog, save, print, post; drafts loaded with
// their own tax rate, saved again and deleted. Transfer in: lines through
// the modeless line dialog, priced with the extra cost at save, print, post.
class TestTransferWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void transferOutFromLotPickerToPosting();
    void transferOutDialog_data();
    void transferOutDialog();
    void loadedDraftKeepsItsRate();
    void transferInFromLineDialogToPosting();
};

namespace {

const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

// The line dialog: quantity and price, then 确定; 取消 when still open.
auto enterTransfer(const QString &quantity, const QString &price)
{
    return [=](QDialog &dialog) {
        testui::typeLine(dialog, quantity, price);
        // A refused quantity or price leaves this dialog open, and the picker's step waits beneath
        // it until it closes.
        if (dialog.isVisible())
            press(&dialog, "bsSkinButton2");
        return dialog.result();
    };
}

// The lot picker: search every lot, take the first, leave.
auto takeFirstLot()
{
    return [=](QDialog &picker) {
        testui::type(&picker, "bsSkinEdit1", QString());
        press(&picker, "bsSkinButton2");
        auto *list = child<QTableView>(&picker, "DBGridEh1");
        // Returns only when the line dialog has closed again, so the picker is left after the line
        // has been taken or refused.
        testui::doubleClick(list->viewport(), list->visualRect(list->model()->index(0, 1)).center());
        press(&picker, "bsSkinButton4");
        return picker.result();
    };
}

// 打印: the pages of the preview, no message box on the way.
int previewPages(QWidget &window, const msgbox::ScriptedResponder &boxes)
{
    // The result -1 stands for a preview that did not open or a box raised on the way, and cannot
    // be mistaken for a page count. The responder must be empty on entry, as an older text would
    // count too.
    int pages = 0;
    modal::Script script;
    script.then(testui::readPreview(nullptr, &pages));
    press(&window, "bsSkinButton7");
    if (script.pending() != 0 || !boxes.shown().isEmpty())
        return -1;
    return pages;
}

// Lots of 5 at 80 and 3 at 90, 8 in stock.
void addTwoLots(Database &db)
{
    // The total has to match the lots, 5 + 3 = 8. Their average cost is (5 × 80 + 3 × 90) / 8 =
    // 83.75, which a line shows as CostPrice.
    addLot(db, QStringLiteral("ST_1|1|5|0|80"));
    addLot(db, QStringLiteral("ST_2|1|3|0|90"));
    addStockTotal(db, 8);
}

void enterTransferLine(Tmovesell &w, const QString &quantity, const QString &price)
{
    // Works on row 1 only, so a second call on the same window meets a filled row and raises the
    // question about replacing it.
    modal::Script script;
    script.then(takeFirstLot());
    script.then(enterTransfer(quantity, price));
    w.grid()->setCurrentCell(moveout::Model, 1);
    doubleClickCell(*w.grid(), moveout::Model, 1);
    QCOMPARE(script.pending(), 0);
}

} // namespace

void TestTransferWindows::initTestCase()
{
    QVERIFY(testfiles::enterSourceTree());
    CurrentUserName = QStringLiteral("张三");
    CurrentRights = QStringLiteral("H4H5H6W");
}

void TestTransferWindows::transferOutFromLotPickerToPosting()
{
    registerStockMoveWindows();
    QVERIFY(windows::hasWindow(QStringLiteral("Tmovesell")));
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name) VALUES ('泽尔莫拉轴承有限公司')"));
    addTwoLots(db);
    msgbox::ScriptedResponder boxes;
    Tmovesell w(db);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("调出库单"));
    QCOMPARE(text(&w, "bsSkinEdit13"), QStringLiteral("张三"));

    press(&w, "bsSkinButton1");
    testui::type(&w, "bsSkinEdit2", kCustomer);
    enterTransferLine(w, QStringLiteral("6"), QStringLiteral("117"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("执行成功! ")});
    using namespace moveout;
    // At 17% the typed gross price of 117 gives a net price of 117 / 1.17 = 100. Six pieces make
    // 600 net and 702 gross, and the tax is the 102 between them.
    QCOMPARE(cells(w, 1, {Model, Company, Quantity, CostPrice, NetPrice, GrossPrice, Depot, NetAmount, GrossAmount, Tax, StockRef}),
             QStringLiteral("6204|SKF|6|83.75|100.0000|117.00|一号库|600.00|702.00|102.00|11"));

    // A filled row is never replaced unasked.
    boxes.clear();
    boxes.answer(false);
    enterTransferLine(w, QStringLiteral("1"), QStringLiteral("120"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("该行已有数据，是否替换？")});
    QCOMPARE(cells(w, 1, {Model, Quantity, GrossPrice}), QStringLiteral("6204|6|117.00"));

    boxes.clear();
    // The save asks before it writes, so the answer has to be in place before the press.
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行操作成功! ")}));
    const QString number = QStringLiteral("mv_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    // dtotal is the gross sum of 702 written out in Chinese numerals; it is stored on the draft
    // beside the number.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT qrate, types, squantity, stotal, dtotal FROM moveselltable")),
             QStringList{QStringLiteral("17%|税票|6|702|柒佰零拾贰元零角零分")});

    boxes.clear();
    QCOMPARE(previewPages(w, boxes), 1);

    // No clear() is needed first: the page count of 1 from previewPages already means that no box
    // is recorded.
    boxes.answer(true);
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要调货出库吗？"), QStringLiteral("执行操作成功! ")}));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT stockid, quantity FROM storagedetail ORDER BY stockid")),
             (QStringList{QStringLiteral("ST_1|0"), QStringLiteral("ST_2|2")}));
    // 212 is the profit: 702 less the cost of the lots drawn, 5 × 80 + 1 × 90 = 490. The average
    // cost of 83.75 would give 199.50 instead.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT sellid, quantity, selltotal, qrate FROM moveselltable2")),
             QStringList{number + QStringLiteral("|6|212|17%")});
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT quantity FROM storage")).toInt(), 2);
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM moveselltable")).toInt(), 0);
    QCOMPARE(w.state(), DocumentEditor::State::Idle);
}

void TestTransferWindows::transferOutDialog_data()
{
    QTest::addColumn<bool>("netLed");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("answer");
    // Holds the texts of the boxes in order, joined by line breaks. The column after it has five
    // cells, so |||| means the row stayed empty.
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QString>("written"); // net, gross, net amount, gross amount, tax
    QTest::newRow("gross leads") << false << "2" << "117" << true << "执行成功! "
                                 << "100.0000|117.00|200.00|234.00|34.00";
    // The typed 100 is the net price here: the gross price becomes 117, and 3 × 117 = 351.
    QTest::newRow("net leads") << true << "3" << "100" << true << "执行成功! "
                               << "100.0000|117.00|300.00|351.00|51.00";
    // 8 is the whole stock and still allowed; the 9 of the next row is the first quantity refused.
    QTest::newRow("all the stock") << false << "8" << "117" << true << "执行成功! "
                                   << "100.0000|117.00|800.00|936.00|136.00";
    QTest::newRow("above the stock") << false << "9" << "117" << true
                                     << "调出数量大于库存不能执行，请重输在确定! " << "||||";
    QTest::newRow("no price") << false << "1" << "" << true << "数量和销售价格不能为空! " << "||||";
    // This price and the 58.5 of the next row lie below the average cost of 83.75, so a question
    // comes before the line is taken. A no leaves the row empty; a yes goes on to the usual
    // success text.
    QTest::newRow("below cost, kept out") << false << "1" << "50" << false << "确认要调出吗？" << "||||";
    QTest::newRow("below cost, taken") << false << "1" << "58.5" << true << "确认要调出吗？\n执行成功! "
                                       << "50.0000|58.50|50.00|58.50|8.50";
}

void TestTransferWindows::transferOutDialog()
{
    QFETCH(bool, netLed);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(bool, answer);
    QFETCH(QString, boxes);
    QFETCH(QString, written);
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    addTwoLots(db);
    msgbox::ScriptedResponder shown;
    shown.answer(answer);
    Tmovesell w(db);
    w.show();
    press(&w, "bsSkinButton1");
    // Chosen before the line dialog opens, as it decides whether the typed price is read as net or
    // gross.
    if (netLed)
        child<QRadioButton>(&w, "RadioButton2")->click();
    enterTransferLine(w, quantity, price);
    QCOMPARE(shown.texts().join(u'\n'), boxes);
    using namespace moveout;
    QCOMPARE(cells(w, 1, {NetPrice, GrossPrice, NetAmount, GrossAmount, Tax}), written);
}

void TestTransferWindows::loadedDraftKeepsItsRate()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    addTwoLots(db);
    // The draft is stored without the window, so its 13% owes nothing to the 17% that a new
    // document gets there.
    TransferOutHeader h;
    h.selltime = QStringLiteral("2024-03-05");
    h.client = kCustomer;
    h.taskman = QStringLiteral("张三");
    h.types = QStringLiteral("普票");
    h.qrate = QStringLiteral("13%");
    TransferOutLine l;
    l.model = kModel;
    l.company = kBrand;
    l.depot = kDepot;
    l.quantity = 2;
    l.yesprice = 113;
    // Called once quantity and yesprice are set: it works out the net price, 113 / 1.13 = 100, and
    // the amounts. The 13 has to agree with the text in qrate.
    TransferOutDraft::price(l, 13, PriceMode::GrossLed);
    const QString number = TransferOutDraft(db).save(h, {l}, kDay).sellid;
    QVERIFY(!number.isEmpty());

    msgbox::ScriptedResponder boxes;
    Tmovesell w(db);
    w.show();
    modal::Script script;
    script.then([](QDialog &picker) {
        press(&picker, "bsSkinButton1");
        testui::doubleClickRow(child<QTableWidget>(&picker, "DBGridEh1"), 0);
        return picker.result();
    });
    testui::doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    QCOMPARE(text(&w, "bsSkinEdit12"), QStringLiteral("普票"));
    QCOMPARE(w.taxRate(), 13.0);
    using namespace moveout;
    QCOMPARE(cells(w, 1, {Quantity, NetPrice, GrossPrice, GrossAmount}), QStringLiteral("2|100.0000|113.00|226.00"));

    // Edited and saved again: priced and stored at the draft's own rate.
    press(&w, "bsSkinButton2");
    // Only the quantity is changed; the amounts have to follow. At 13% that is 3 × 113 = 339 with
    // a net price of 100, whereas 17% would make the net price 96.58.
    w.grid()->setCell(Quantity, 1, QStringLiteral("3"));
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts().last(), QStringLiteral("执行操作成功! "));
    // One row under the same number: saving again replaces the draft instead of adding a second
    // one.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT sellid, qrate, quantity, noprice, sumtotal FROM moveselltable")),
             QStringList{number + QStringLiteral("|13%|3|100|339")});

    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton3");
    QCOMPARE(boxes.texts().last(), QStringLiteral("执行操作成功,该记录已不存在! "));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM moveselltable")).toInt(), 0);
}

void TestTransferWindows::transferInFromLineDialogToPosting()
{
    registerStockMoveWindows();
    QVERIFY(windows::hasWindow(QStringLiteral("Tmovestock")));
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name, retail, job, minp) VALUES ('泽尔莫拉', 1.34, 1.2, 1.1)"));
    addLot(db, QStringLiteral("ST_1|1|5|0|80"));
    addStockTotal(db, 5);
    msgbox::ScriptedResponder boxes;
    Tmovestock w(db);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("调入库单"));

    // 新增 opens the line dialog beside the window; it stays open for the
    // next line and keeps brand and warehouse.
    press(&w, "bsSkinButton1");
    QCOMPARE(text(&w, "bsSkinEdit4"), QStringLiteral("人民币"));
    // The dialog is modeless, so 新增 returns at once and the dialog is reached as a child of the
    // window, with no script.
    auto *dialog = w.findChild<Tmoveaddstocknew *>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("新增调入库"));
    // Brand and warehouse are set this once and still stand in the 6205 line, as its cells show.
    dialog->field(2)->setText(kBrand);
    dialog->field(7)->setText(kDepot);
    testui::enterReceivingLine(*dialog, kModel, QStringLiteral("10"), QStringLiteral("60"));
    testui::enterReceivingLine(*dialog, QStringLiteral("6205"), QStringLiteral("5"), QStringLiteral("80"));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->field(2)->text(), kBrand);
    press(dialog, "bsSkinButton2");
    QVERIFY(boxes.shown().isEmpty());
    using namespace movein;
    // No separate received quantity was passed in; InQuantity equals Quantity. InPrice is Price
    // times Rate, here 80 × 1.
    QCOMPARE(cells(w, 2, {Model, Company, Quantity, Depot, InQuantity, Price, Rate, InPrice}),
             QStringLiteral("6205|SKF|5|一号库|5|80|1|80"));

    testui::type(&w, "bsSkinEdit2", kCustomer);
    testui::type(&w, "bsSkinEdit5", QStringLiteral("100"));
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行操作成功! ")}));
    const QString number = QStringLiteral("ms_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    // The extra cost shared by amount; factor 1.34 used as 1.3.
    QCOMPARE(cells(w, 1, {PriceCost, Retail, Job, MinPrice, Total, CostTotal}),
             QStringLiteral("66|85.8|79.2|72.6|600.0000|660"));
    // The lines are worth 600 and 400, so the 100 splits into 60 and 40. This line costs (400 +
    // 40) / 5 = 88 apiece and sells at 88 times 1.3, 1.2 and 1.1. Total stays without the extra
    // cost.
    QCOMPARE(cells(w, 2, {PriceCost, Retail, Job, MinPrice, Total, CostTotal}),
             QStringLiteral("88|114.4|105.6|96.8|400.0000|440"));

    boxes.clear();
    QCOMPARE(previewPages(w, boxes), 1);

    boxes.answer(true);
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要调货入库吗？"), QStringLiteral("执行操作成功! ")}));
    // Both lots carry the document number; the line number in stid tells them apart.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT stockid, stid, model, quantity, pricecost FROM storagedetail "
                                                 "WHERE stockid = '") + number + QStringLiteral("' ORDER BY stid")),
             (QStringList{number + QStringLiteral("|1|6204|10|66"), number + QStringLiteral("|2|6205|5|88")}));
    // 6204 had 5 in stock and gets 10 more; 6205 had no total, so the posting creates one with 5.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT model, quantity FROM storage ORDER BY model")),
             (QStringList{QStringLiteral("6204|15"), QStringLiteral("6205|5")}));
    // Both lines have moved from the draft table to the ledger table, so none is left to be posted
    // again.
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM movestocktable2")).toInt(), 2);
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM movestocktable")).toInt(), 0);
    QCOMPARE(w.state(), DocumentEditor::State::Idle);
}

QTEST_MAIN(TestTransferWindows)
#include "tst_transfer_windows.moc"
