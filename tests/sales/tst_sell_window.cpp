/*
 * Drives the sales bill window from an empty bill to a posted sale and checks grid cells, labels,
 * message texts and database rows on the way. Lines come from typing or from the stock look-up,
 * which opens a line dialog on top of itself, so the queued script steps must follow the order in
 * which the dialogs open. Other tests cover the right to see cost prices, two windows open at
 * once, and loading a draft. CurrentRights is a global that keeps its value between tests, so a
 * test that depends on it sets it before building its window.
 */
#include "Frm_sell.h"
#include "Frm_storagedetail2.h"
#include "Frm_storagesell.h"
#include "LoginGlobals.h"
#include "LookupWindows.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PartyWindows.h"
#include "PdfText.h"
#include "SalesWindows.h"
#include "SellFixture.h"
#include "SellPrint.h"
#include "Sql.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace sell;
using testui::cells;
using testui::child;
using testui::doubleClick;
using testui::enabled;
using testui::press;
using testui::text;
using testui::typeInto;

// The sales bill window driven as a user does: customer and invoice type
// through their pickers, lines from the stock look-up through the line
// dialog, save, print, post, and the draft picker.
class TestSellWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void typingFollowsTheLeadingPrice_data();
    void typingFollowsTheLeadingPrice();
    void billFromLookupToPosting();
    void lookupGuardsCostPrices_data();
    void lookupGuardsCostPrices();
    void lookupWritesIntoItsOpenerOnly();
    void draftPickerRestoresLinesAndRate();
    void loadingOverUnsavedLinesAsksAndLocksTheLines();
};

namespace {

const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

// Types into a cell as a user does.
// Lots of 6204 SKF in 一号库: 4 at cost 10 (older), 6 at cost 12; stock 10,
// average cost 11.2.
void addStock(Database &db)
{
    // The average follows from the lots: (4 x 10 + 6 x 12) / 10 = 11.2. The stock total is entered
    // separately and has to equal the sum of the lots, 4 + 6.
    sellfixture::addLot(db, QStringLiteral("ST_1|1|4|10|10|2024-01-01"));
    sellfixture::addLot(db, QStringLiteral("ST_2|1|6|12|12|2024-02-01"));
    sellfixture::addStockTotal(db, 10);
}

// Rows are counted from 1 as in the grid, while the model counts from 0. The look-up is modal, so
// this returns after it has closed, and its steps must be queued beforehand.
void openLookupAt(Tsell &w, int row)
{
    StringGrid *grid = w.grid();
    testui::doubleClick(grid->viewport(), grid->visualRect(grid->model()->index(row - 1, Model)).center());
}

void searchLots(QDialog &lookup, const QString &text)
{
    testui::type(&lookup, "bsSkinEdit1", text);
    press(&lookup, "bsSkinButton2");
}

// row counts from 0. The double click opens the line dialog inside the running look-up step and
// returns when that dialog has closed, so each call uses up one further step of the script.
void pickLot(QDialog &lookup, int row)
{
    auto *list = child<QTableView>(&lookup, "DBGridEh1");
    doubleClick(list->viewport(), list->visualRect(list->model()->index(row, 1)).center());
}

// A modal step for the line dialog: type quantity and price, press 确定.
auto enterSaleLine(const QString &quantity, const QString &price)
{
    // Captured by value, because the step runs long after the strings passed in are gone.
    return [=](QDialog &dialog) {
        // The check sits in a lambda of its own since QVERIFY returns without a value. It makes
        // sure that the step met the line dialog and not some other window.
        [&] { QVERIFY(qobject_cast<Tstoragesell *>(&dialog)); }();
        return testui::enterLine(quantity, price)(dialog);
    };
}

// A modal step for the look-up: search every lot, take the listed rows one
// after another through the line dialog (the steps that follow), leave.
auto takeLots(const QList<int> &rows)
{
    // The script needs one line dialog step per entry in rows, queued after this one in the same
    // order.
    return [=](QDialog &lookup) {
        searchLots(lookup, QString());
        for (int row : rows)
            pickLot(lookup, row);
        press(&lookup, "bsSkinButton4");
        return lookup.result();
    };
}

} // namespace

void TestSellWindow::initTestCase()
{
    // The print layouts are read from Report/ under the working directory.
    QVERIFY(testfiles::enterSourceTree());
    CurrentUserName = QStringLiteral("张三");
    // The document windows open master data's pickers by name.
    registerLookupWindows();
    registerPartyWindows();
}

// At 17 % a gross price of 117 is 100 net, so both rows describe the same sale of 2 pieces: 200
// net, 234 gross, 34 tax. They differ in which price is typed and which is worked out. The typed
// cell keeps its text, the worked-out one gets fixed decimals, and the total label follows the
// leading side.
void TestSellWindow::typingFollowsTheLeadingPrice_data()
{
    QTest::addColumn<bool>("netLed");
    QTest::addColumn<int>("priceColumn");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("after"); // cost|net|gross|net amount|gross amount|tax
    QTest::addColumn<QString>("amountLabel");
    QTest::newRow("gross leads") << false << int(GrossPrice) << "117"
                                 << "0|100.0000000|117|200.0000000|234.00|34.00" << "234.00";
    QTest::newRow("net leads") << true << int(NetPrice) << "100"
                               << "0|100|117.00|200.0000000|234.00|34.00" << "200.0000000";
}

// Types one price and a quantity into a new bill and checks that the other cells follow from them.
// No tables are created, as typing needs none.
void TestSellWindow::typingFollowsTheLeadingPrice()
{
    QFETCH(bool, netLed);
    QFETCH(int, priceColumn);
    QFETCH(QString, price);
    QFETCH(QString, after);
    QFETCH(QString, amountLabel);
    TESTDB_OPEN_SQLITE(scratch);
    msgbox::ScriptedResponder boxes;
    Tsell w(scratch.db());
    w.show();
    press(&w, "bsSkinButton2");
    if (netLed)
        child<QRadioButton>(&w, "RadioButton2")->click();
    // The price that does not lead is locked, so the user cannot enter two prices that contradict
    // each other.
    const int follower = netLed ? GrossPrice : NetPrice;
    QVERIFY(w.grid()->isColumnEditable(priceColumn));
    QVERIFY(!w.grid()->isColumnEditable(follower));
    for (int col : {int(CostPrice), int(NetAmount), int(GrossAmount), int(Profit), int(Tax)})
        QVERIFY(!w.grid()->isColumnEditable(col));

    typeInto(*w.grid(), priceColumn, 1, price);
    typeInto(*w.grid(), Quantity, 1, QStringLiteral("2"));
    QCOMPARE(cells(w, 1, {CostPrice, NetPrice, GrossPrice, NetAmount, GrossAmount, Tax}), after);
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel9")->text(), QStringLiteral("2.00"));
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel10")->text(), amountLabel);
}

// Takes one bill through the whole window: customer, invoice type, two lots, save, previews, PDF
// and posting. The stages share one database and one window, so each starts from what the one
// before left behind.
void TestSellWindow::billFromLookupToPosting()
{
    registerSalesWindows();
    QVERIFY(windows::hasWindow(QStringLiteral("Tsell")));
    // The window below is built directly, so the entry is removed again once its presence is
    // proved.
    windows::unregisterWindow(QStringLiteral("Tsell"));

    TESTDB_OPEN_SQLITE_SCHEMA(scratch, salesCatalogue());
    sellfixture::addCustomer(db);
    sql::exec(db, QStringLiteral("UPDATE clienttable2 SET telephone = '021-1', noth = '310'"));
    sql::exec(db, QStringLiteral("INSERT INTO invoicetable (inid, type, qrate) VALUES ('001', '增值税票', 13)"));
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name) VALUES ('泽尔莫拉轴承有限公司')"));
    addStock(db);
    // The W in the rights lets the user see cost prices and sell below the average cost.
    CurrentRights = QStringLiteral("H2W");
    msgbox::ScriptedResponder boxes;
    Tsell w(db);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("销售单"));
    QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!w.grid()->isEnabled());
    QCOMPARE(text(&w, "bsSkinEdit3"), QStringLiteral("张三"));

    press(&w, "bsSkinButton2");
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));
    QCOMPARE(text(&w, "bsSkinEdit12"), QStringLiteral("税票"));
    // A new bill starts at 17 %. The invoice type entered above carries 13 %, so the change below
    // can come from the picker alone.
    QCOMPARE(w.saleTaxRate(), 17.0);

    // Customer and invoice type through their pickers; the type brings its rate.
    modal::Script script;
    script.then([](QDialog &dialog) {
        press(&dialog, "searchButton");
        testui::doubleClickRow(child<QTableWidget>(&dialog, "DBGridEh1"), 0);
        return dialog.result();
    });
    // The steps are used in the order they are queued: the first for the customer picker, this one
    // for the invoice types.
    script.then(testui::pickRow(0));
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit12"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(&w, "bsSkinEdit2"), sellfixture::kCustomer);
    QCOMPARE(text(&w, "bsSkinEdit6"), QStringLiteral("021-1"));
    QCOMPARE(text(&w, "bsSkinEdit12"), QStringLiteral("增值税票"));
    QCOMPARE(w.saleTaxRate(), 13.0);

    // Two lots in a row from one opening of the look-up fill rows 1 and 2.
    script.then([](QDialog &lookup) {
        searchLots(lookup, QStringLiteral("6204"));
        [&] {
            QCOMPARE(lookup.windowTitle(), QStringLiteral("库存明细"));
            QCOMPARE(child<QTableView>(&lookup, "DBGridEh1")->model()->rowCount(), 2);
            // Edit1 shows the cost of the current lot, 10 for ST_1. The line dialog shows the
            // stock total and the average cost, 10 and 11.2.
            QCOMPARE(text(&lookup, "Edit1"), QStringLiteral("10"));
        }();
        // Both picks happen within this step; each waits for its line dialog, served by the two
        // steps queued next.
        pickLot(lookup, 0);
        pickLot(lookup, 1);
        press(&lookup, "bsSkinButton4");
        return lookup.result();
    });
    script.then([](QDialog &dialog) {
        [&] {
            QCOMPARE(child<QLabel>(&dialog, "bsSkinStdLabel4")->text(), QStringLiteral("10"));
            QCOMPARE(child<QLabel>(&dialog, "bsSkinStdLabel6")->text(), QStringLiteral("11.2"));
        }();
        return enterSaleLine(QStringLiteral("3"), QStringLiteral("117"))(dialog);
    });
    script.then(enterSaleLine(QStringLiteral("2"), QStringLiteral("120")));
    openLookupAt(w, 1);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("执行成功! "), QStringLiteral("执行成功! ")}));
    // Gross-led at 13 %: 117 gross is 103.5398 net.
    const QList<int> shown{Model, Company, Quantity, CostPrice, NetPrice, GrossPrice, Depot, NetAmount, GrossAmount,
                           Profit, Tax, StockRef};
    // Row 1 in numbers: 117 / 1.13 = 103.5398 net, times 3 is 310.6194; gross is 3 x 117 = 351 and
    // the tax 351 - 310.6194 = 40.3806. The cost is the average of 11.2 and not the 10 of the lot
    // picked.
    QCOMPARE(cells(w, 1, shown), QStringLiteral("6204|SKF|3|11.20|103.5398|117|一号库|310.6194|351|0|40.3806|11"));
    QCOMPARE(cells(w, 2, {Quantity, NetPrice, GrossAmount}), QStringLiteral("2|106.1947|240"));
    // The target moved on by one row per line taken, which is how the second lot came to row 2
    // without closing the look-up.
    QCOMPARE(w.targetRow(), 3);
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel9")->text(), QStringLiteral("5.00"));
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel10")->text(), QStringLiteral("591.00"));

    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton5");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行操作成功! ")}));
    const QString number = QStringLiteral("SE_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    // The header values and the total in words, 351 + 240 = 591, are repeated on each line of the
    // draft.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno, client, telephone, quantity, noprice, sumtotal, qrate, dtotal "
                                       "FROM selltable ORDER BY mno")),
             (QStringList{QStringLiteral("1|华东机电|021-1|3|103.5398|351|13%|伍佰玖拾壹元零角零分"),
                          QStringLiteral("2|华东机电|021-1|2|106.1947|240|13%|伍佰玖拾壹元零角零分")}));
    QCOMPARE(w.state(), Tsell::State::Saved);
    // After the save the cells have stored precision: amounts and the gross price with two
    // decimals, so 310.6194 now reads 310.62. The net price keeps four.
    QCOMPARE(cells(w, 1, {CostPrice, NetPrice, GrossPrice, NetAmount, GrossAmount}),
             QStringLiteral("11.20|103.5398|117.00|310.62|351.00"));
    QVERIFY(enabled(&w, "bsSkinButton11") && enabled(&w, "bsSkinButton8") && !enabled(&w, "bsSkinButton5"));

    // Each of the three layouts previews the saved bill on one page.
    boxes.clear();
    for (const char *item : {"N6", "N7", "N8"}) {
        int pages = 0;
        script.then(testui::readPreview(nullptr, &pages));
        press(&w, "bsSkinButton8");
        // The button opens the menu pm2 and the action is triggered in code. That does not close a
        // menu as a click would, so it is hidden by hand before the next round.
        child<QAction>(&w, item)->trigger();
        child<QMenu>(&w, "pm2")->hide();
        QCOMPARE(script.pending(), 0);
        QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
        QVERIFY2(pages == 1, item);
    }
    // The PDF is written to a temporary directory, which is deleted with dir at the end of the
    // test.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sell.pdf"));
    QString error;
    // The preview steps count pages only. Printing the same bill to a file makes its text
    // readable, so the content can be checked as well.
    QVERIFY2(SellPrint(SellPrint::Layout::TaxInvoice, SellPrint::read(db, number)).printToPdf(pdf, &error),
             qPrintable(error));
    const QStringList printed = pdftext::pages(pdf, &error);
    QVERIFY2(printed.size() == 1, qPrintable(error));
    // The tax number, the rate and the net price belong to this layout. 合计：共2条 counts the lines of
    // the bill, and 591.00 is its gross total.
    for (const QString &expected : {QStringLiteral("泽尔莫拉轴承有限公司"), number, sellfixture::kCustomer,
                                    QStringLiteral("税号：310"), QStringLiteral("13%"), QStringLiteral("103.5398"),
                                    QStringLiteral("合计：共2条"), QStringLiteral("591.00"),
                                    QStringLiteral("伍佰玖拾壹元零角零分")})
        QVERIFY2(printed[0].contains(expected), qPrintable(expected + QStringLiteral(" missing from\n") + printed[0]));

    // 执行 asks, then draws the lots oldest first and removes the draft.
    boxes.answer(true);
    press(&w, "bsSkinButton11");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要销售吗？"), QStringLiteral("执行操作成功! ")}));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT seid, stockid, quantity FROM selldetail ORDER BY seid, stockid")),
             (QStringList{QStringLiteral("1|ST_1|3"), QStringLiteral("2|ST_1|1"), QStringLiteral("2|ST_2|1")}));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT stockid, quantity FROM storagedetail ORDER BY stockid")),
             (QStringList{QStringLiteral("ST_1|0"), QStringLiteral("ST_2|5")}));
    // DISTINCT folds the two posted lines into one row, which holds only if both carry the same
    // number and rate.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT DISTINCT sellid, qrate FROM selltable2")),
             QStringList{number + QStringLiteral("|13%")});
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM selltable")).toInt(), 0);
    QCOMPARE(w.lineCount(), 0);
    QCOMPARE(text(&w, "bsSkinEdit1"), QString());
    QCOMPARE(w.state(), Tsell::State::Idle);
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel10")->text(), QStringLiteral("0.00"));
}

// The two rights differ in the letter W. Without it the look-up masks the cost, and a price below
// average cost cannot be sold even if the user confirms it.
void TestSellWindow::lookupGuardsCostPrices_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<bool>("written");
    QTest::newRow("with W") << QStringLiteral("H2W") << QStringLiteral("10") << true;
    QTest::newRow("without W") << QStringLiteral("H2J3") << QStringLiteral("####") << false;
}

// Tries three limits in one line dialog: more than the stock, less than the average cost, and the
// right to do the latter. The quantity in the bill shows whether the line was written.
void TestSellWindow::lookupGuardsCostPrices()
{
    QFETCH(QString, rights);
    QFETCH(QString, cost);
    QFETCH(bool, written);
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, salesCatalogue());
    addStock(db);
    CurrentRights = rights;
    msgbox::ScriptedResponder boxes;
    Tsell w(db);
    w.show();
    press(&w, "bsSkinButton2");

    QString shownCost;
    modal::Script script;
    script.then([&](QDialog &lookup) {
        searchLots(lookup, QString());
        // Read before a lot is picked, while the look-up is in front, and kept in a local variable
        // so that the comparison can wait until the dialogs have closed.
        shownCost = text(&lookup, "Edit1");
        pickLot(lookup, 0);
        press(&lookup, "bsSkinButton4");
        return lookup.result();
    });
    // Above the stock total, then below the average cost of 11.2.
    script.then([&](QDialog &dialog) {
        // 11 pieces exceed the stock of 10, so the first press is refused and the dialog stays
        // open for another try. 11.19 lies one cent below the average cost.
        QTest::keyClicks(child<QLineEdit>(&dialog, "bsSkinEdit1"), QStringLiteral("11"));
        QTest::keyClicks(child<QLineEdit>(&dialog, "bsSkinEdit2"), QStringLiteral("11.19"));
        press(&dialog, "bsSkinButton1");
        // 10 equals the whole stock and is accepted: the limit is the total over both lots, not
        // the 4 pieces of the lot picked.
        child<QLineEdit>(&dialog, "bsSkinEdit1")->setText(QStringLiteral("10"));
        boxes.answer(true);
        press(&dialog, "bsSkinButton1");
        // With W the dialog has closed itself after writing the line. Without W it is still open
        // and has to be left by its button, or the step would end with the dialog still waiting.
        if (dialog.isVisible())
            press(&dialog, "bsSkinButton2");
        return dialog.result();
    });
    openLookupAt(w, 1);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(shownCost, cost);
    QStringList expected{QStringLiteral("销售数量大于库存不能执行，请重输在确定! "),
                         QStringLiteral("销售价格低于进货平均价！确认要销售吗？")};
    expected << (written ? QStringLiteral("执行成功! ") : QStringLiteral("对不起你没有权限销售! "));
    QCOMPARE(boxes.texts(), expected);
    QCOMPARE(w.cell(Quantity, 1), written ? QStringLiteral("10") : QString());
}

// Keeps two bill windows open and checks that rate, target row and lines stay with the window they
// belong to, first with b as the opener of the look-up and then with a.
void TestSellWindow::lookupWritesIntoItsOpenerOnly()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, salesCatalogue());
    sql::exec(db, QStringLiteral("INSERT INTO invoicetable (inid, type, qrate) VALUES ('001', '增值税票', 13)"));
    addStock(db);
    CurrentRights = QStringLiteral("H2W");
    msgbox::ScriptedResponder boxes;
    Tsell a(db);
    Tsell b(db);
    a.show();
    b.show();
    press(&a, "bsSkinButton2");
    press(&b, "bsSkinButton2");
    modal::Script script;
    script.then(testui::pickRow(0));
    doubleClick(child<QLineEdit>(&a, "bsSkinEdit12"));
    QCOMPARE(a.saleTaxRate(), 13.0);
    QCOMPARE(b.saleTaxRate(), 17.0);

    // a's row 3 is its target; b, opened later, takes a line at its row 1
    // with its own rate.
    a.grid()->setCurrentCell(Model, 3);
    script.then(takeLots({0}));
    script.then(enterSaleLine(QStringLiteral("1"), QStringLiteral("117")));
    openLookupAt(b, 1);
    QCOMPARE(script.pending(), 0);
    // 117 / 1.17 = 100. With a's rate of 13 % the net price would have been 103.5398, so the value
    // shows whose rate was used.
    QCOMPARE(cells(b, 1, {Quantity, NetPrice}), QStringLiteral("1|100.0000"));
    QCOMPARE(a.lineCount(), 0);
    QCOMPARE(a.grid()->lines().lastOccupiedRow(), 0);
    QCOMPARE(a.targetRow(), 3);

    script.then(takeLots({0}));
    script.then(enterSaleLine(QStringLiteral("2"), QStringLiteral("113")));
    openLookupAt(a, 3);
    QCOMPARE(script.pending(), 0);
    // 113 / 1.13 = 100: the same net price from another gross price, which again works out with
    // a's own rate alone. The line lands in row 3 although rows 1 and 2 are empty.
    QCOMPARE(cells(a, 3, {Quantity, NetPrice}), QStringLiteral("2|100.0000"));
    // b kept its one line, and its target stands on the row after it.
    QCOMPARE(b.grid()->lines().lastOccupiedRow(), 1);
    QCOMPARE(b.targetRow(), 2);
}

// Loads a saved draft through the picker, then posts it twice: first without stock, where it must
// be refused, then with stock and a changed remark.
void TestSellWindow::draftPickerRestoresLinesAndRate()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, salesCatalogue());
    sellfixture::addCustomer(db);
    SellHeader header = sellfixture::header();
    // Differs from the 17 % of a new bill, so the rate shown after loading has to come from the
    // draft.
    header.taxRate = 13;
    const SellDraftSaveResult saved =
        SellDraft(db).save(header, {sellfixture::line(2), sellfixture::line(1, 113)}, sellfixture::kDay);
    QVERIFY(saved.outcome.ok);
    // Stored last line first: the load orders by line number.
    sql::exec(db, QStringLiteral("CREATE TEMP TABLE kept AS SELECT * FROM selltable"));
    sql::exec(db, QStringLiteral("DELETE FROM selltable"));
    sql::exec(db, QStringLiteral("INSERT INTO selltable SELECT * FROM kept ORDER BY mno DESC"));
    CurrentRights = QStringLiteral("H2");
    msgbox::ScriptedResponder boxes;
    Tsell w(db);
    w.show();
    // Before a bill is started or loaded the rate is 0; the 17 % appears with a new bill.
    QCOMPARE(w.saleTaxRate(), 0.0);

    // 退出 in the picker leaves the window as it was.
    press(&w, "bsSkinButton2");
    modal::Script script;
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton2");
        return dialog.result();
    });
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));
    QCOMPARE(w.state(), Tsell::State::Editing);

    script.then([&](QDialog &dialog) {
        press(&dialog, "bsSkinButton1");
        auto *list = child<QTableWidget>(&dialog, "DBGridEh1");
        [&] {
            QCOMPARE(testui::gridColumn(list, 0), QStringList{saved.sellid});
            // The bill has two lines but one entry in the picker, whose fifth column adds up the
            // quantities: 2 + 1 = 3.
            QCOMPARE(testui::gridColumn(list, 4), QStringList{QStringLiteral("3")});
        }();
        testui::doubleClickRow(list, 0);
        return dialog.result();
    });
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(text(&w, "bsSkinEdit1"), saved.sellid);
    QCOMPARE(text(&w, "bsSkinEdit2"), sellfixture::kCustomer);
    QCOMPARE(text(&w, "bsSkinMaskEdit1"), QStringLiteral("2024-03-04"));
    QCOMPARE(text(&w, "bsSkinEdit10"), QStringLiteral("华东"));
    // 100 net and 117 gross do not fit a rate of 13 %, which would give 103.5398. The load shows
    // the stored prices and does not work them out again.
    QCOMPARE(cells(w, 1, {Model, Quantity, CostPrice, NetPrice, GrossPrice}),
             QStringLiteral("6204|2|92.50|100.0000|117.00"));
    QCOMPARE(cells(w, 2, {Model, Quantity, GrossPrice}), QStringLiteral("6204|1|113.00"));
    // Loading two lines does not shrink the grid: its 50 rows stay available.
    QCOMPARE(w.grid()->lines().rowCount(), 50);
    QCOMPARE(w.saleTaxRate(), 13.0);
    QCOMPARE(w.saleRemark(), QStringLiteral("如无质量问题，概不退换。"));
    QCOMPARE(w.state(), Tsell::State::Loaded);
    QVERIFY(enabled(&w, "bsSkinButton11") && !enabled(&w, "bsSkinButton5"));

    // Without stock the posting refuses before it asks, and keeps everything.
    press(&w, "bsSkinButton11");
    // No stock has been entered up to here, as a draft can be saved without any. The refusal comes
    // before the question, so no answer is queued for it.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("对不起,不能执行库存不足,请核对! ")});
    QCOMPARE(w.lineCount(), 2);
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM selltable")).toInt(), 2);

    // A remark changed after the load is saved before the posting takes the draft.
    script.then([](QDialog &dialog) {
        child<QPlainTextEdit>(&dialog, "RzMemo1")->setPlainText(QStringLiteral("自提"));
        press(&dialog, "bsSkinButton1");
        return dialog.result();
    });
    press(&w, "bsSkinButton7");
    QVERIFY(w.holdsUnsavedChanges());
    // Added now and not earlier, because the first posting had to find no stock.
    addStock(db);
    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton11");
    // No box speaks of saving: the changed remark is saved as part of the posting. The remark in
    // selltable2 shows that it went in before the draft was read.
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要销售吗？"), QStringLiteral("执行操作成功! ")}));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT seid, sellid, quantity, remark1, qrate FROM selltable2 ORDER BY seid")),
             (QStringList{QStringLiteral("1|%1|2|自提|13%").arg(saved.sellid),
                          QStringLiteral("2|%1|1|自提|13%").arg(saved.sellid)}));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM selltable")).toInt(), 0);
}

// Opens the draft picker over a typed line, once answering No and once Yes, and then checks that
// the loaded bill cannot be changed by a key.
void TestSellWindow::loadingOverUnsavedLinesAsksAndLocksTheLines()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, salesCatalogue());
    sellfixture::addCustomer(db);
    const QString number = sellfixture::saveBill(db, {sellfixture::line(2), sellfixture::line(1)});
    CurrentRights = QStringLiteral("H2");
    msgbox::ScriptedResponder boxes;
    Tsell w(db);
    w.show();
    press(&w, "bsSkinButton2");
    typeInto(*w.grid(), Model, 1, QStringLiteral("7000"));

    // The question of 退出 comes first; No keeps the typed line and opens no picker.
    modal::Script script;
    // The question asks whether to go on without saving, so No means staying with the typed line.
    boxes.answer(false);
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("你确认不保存记录吗？")});
    // A picker opened here would have found no step queued and been counted as unexpected.
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(w.cell(Model, 1), QStringLiteral("7000"));
    QCOMPARE(w.state(), Tsell::State::Editing);

    boxes.clear();
    boxes.answer(true);
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton1");
        testui::doubleClickRow(child<QTableWidget>(&dialog, "DBGridEh1"), 0);
        return dialog.result();
    });
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("你确认不保存记录吗？")});
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    QCOMPARE(w.state(), Tsell::State::Loaded);

    // A loaded bill's lines stay until 编辑: F8 on a model cell does nothing.
    boxes.clear();
    w.grid()->setFocus();
    w.grid()->setCurrentCell(Model, 1);
    testui::keyPress(*w.grid(), Qt::Key_F8);
    // Neither a question nor a lost line: the key is ignored in the loaded state and not merely
    // held back until the user confirms.
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(w.lineCount(), 2);
}

QTEST_MAIN(TestSellWindow)
#include "tst_sell_window.moc"
