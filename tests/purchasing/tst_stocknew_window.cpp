/*
 * Drives Tstocknew and the dialogs it opens, from typed lines through save, print and pricing to
 * posting, and compares the grid, the button states and the tables after each stage. A receipt is
 * kept as a draft in stocktable until posting moves it to stocktable2 and storagedetail. Modal
 * dialogs are worked by steps queued in a modal::Script before the action that opens them, while
 * the line dialog opened with F9 is modeless and is driven directly. Message boxes take their
 * answers from a ScriptedResponder, which also has to be filled before the press that asks.
 */
#include "DataModuleFixture.h"
#include "Frm_addstocknew.h"
#include "PartyWindows.h"
#include "ReceivingLineSteps.h"
#include "Frm_p_stock.h"
#include "Frm_stocknew.h"
#include "GoodsReceiptFixture.h"
#include "GoodsReceiptGrid.h"
#include "GoodsReceiptPrint.h"
#include "LoginGlobals.h"
#include "LookupWindows.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PdfText.h"
#include "PurchasingWindows.h"
#include "Rights.h"
#include "Sql.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace fixture;
using namespace goodsreceipt;
using namespace testui;

// The goods-received window driven as a user does: lines through the line
// dialog, header through the pickers, save, print, post, and the draft picker.
class TestStocknewWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Qt Test pairs a slot with the _data slot of the same name and runs the test once for each
    // row that slot adds.
    void typingInALine_data();
    void typingInALine();
    // The rows name database engines, so this test and the failed-posting one repeat on each
    // engine, while the tests opened with a SQLITE macro run on SQLite alone.
    void receiptFromEntryToStock_data() { testdb::addEngineRows(); }
    void receiptFromEntryToStock();
    void enterSelectsTheKeptBrand();
    void postingSavesUnsavedLinesFirst();
    void failedPostingKeepsTheLines_data() { testdb::addEngineRows(); }
    void failedPostingKeepsTheLines();
    void draftPickerLoadsIntoItsOpenerOnly();
    void pricingKeepsItsPricesAtSave();
    void pricingSkipsLinesWithoutQuantityOrPrice_data();
    void pricingSkipsLinesWithoutQuantityOrPrice();
    void opensByNameAndGuardsHistory();
    void statesRuleButtonsGridAndKeys();
    void lineDialogNeverOverwritesATypedLine();
    void pastedPriceMustBeANumber();
};

namespace {

const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

// One brand, warehouse, currency, invoice type and supplier to pick, and the
// own company for the print.
void addPickables(Database &db)
{
    sql::exec(db, QStringLiteral("INSERT INTO companytable (codeid, code, name) VALUES ('001', 'SKF', 'SKF')"));
    sql::exec(db, QStringLiteral("INSERT INTO depottable (depotid, type) VALUES ('001', '一号库')"));
    // The rate 6.8 is what the currency picker brings into the header, and the save later
    // multiplies the unit prices by it.
    sql::exec(db, QStringLiteral("INSERT INTO cointable (coinid, coin, rate) VALUES ('001', '美元', 6.8)"));
    sql::exec(db, QStringLiteral("INSERT INTO invoicetable (inid, type, qrate) VALUES ('001', '增值税票', 13)"));
    // ArrearCash starts at 100 rather than 0, so the check after posting can tell adding to the
    // balance from overwriting it.
    sql::exec(db, QStringLiteral("INSERT INTO suppliertable2 (name, telephone, fax, address, ArrearCash) "
                                 "VALUES (?, '0379-6', '0379-7', '洛阳', 100)"),
              {kSupplier});
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name) VALUES ('泽尔莫拉轴承有限公司')"));
}

QString labelText(QWidget &w, const char *name)
{
    return child<QLabel>(&w, name)->text();
}

// Gives null, with a warning naming the actual class, when another dialog has opened. A step that
// gets null has to stop there, as the fields belong to Taddstocknew.
Taddstocknew *lineDialog(QDialog &dialog)
{
    auto *d = qobject_cast<Taddstocknew *>(&dialog);
    if (!d)
        qWarning("not the line dialog: %s", dialog.metaObject()->className());
    return d;
}

// A modal step for the draft picker: list every draft and pick the first.
auto pickFirstDraft()
{
    // Pressing the search button without typing a condition lists all the drafts, so row 0 is the
    // first of them. Tests that use this step save a single draft beforehand.
    return [](QDialog &dialog) {
        press(&dialog, "searchButton");
        doubleClickRow(child<QTableWidget>(&dialog, "DBGridEh1"), 0);
        return dialog.result();
    };
}

// A failed check in here returns from this helper only, not from the calling test, so the caller
// goes on and compares the window itself.
void loadDraft(Tstocknew &w)
{
    // Uses a script of its own, so a caller's script isn't touched and its pending count doesn't
    // change. An answer must already be queued when the window holds an unsaved line, because
    // loading over it asks first.
    modal::Script script;
    script.then(pickFirstDraft());
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
}

// A modal step for the line dialog: one line of SKF in 一号库, then 退出.
modal::Script::Step oneLine(const QString &model, const QString &quantity, const QString &price)
{
    // The strings are captured by value because the step runs after this function has returned.
    return [=](QDialog &dialog) {
        Taddstocknew *d = lineDialog(dialog);
        if (!d)
            return int(QDialog::Rejected);
        // Brand and warehouse are set directly instead of through their pickers, so no further
        // steps have to be queued. Both stay in the dialog after a line is saved.
        d->field(2)->setText(QStringLiteral("SKF"));
        d->field(7)->setText(QStringLiteral("一号库"));
        enterReceivingLine(*d, model, quantity, price);
        press(d, "bsSkinButton2");
        return dialog.result();
    };
}

// Types into a grid cell as a user does.
// The enabled buttons among 新增 to 打印 (查询 and 退出 never change), then
// the grid: off, view or edit, with its popup, F8 and F9 when they work, and
// whether the header fields are open.
QString stateOf(Tstocknew &w)
{
    // The result is one readable string, such as "新增 编缉 删除 核价 | off", so a failed comparison shows
    // the whole state at once instead of a single button.
    QStringList on;
    for (int i = 1; i <= 9; ++i) {
        const QString name = QStringLiteral("bsSkinButton%1").arg(i);
        // The caption comes from the button itself and is listed in the order of the button
        // numbers, so renaming or renumbering a button changes the expected strings.
        if (auto *b = w.findChild<QPushButton *>(name); b && b->isEnabled())
            on << b->text();
    }
    const StringGrid *grid = w.grid();
    // A disabled grid reads as off whatever its mode is, so the mode is looked at only when the
    // grid is enabled.
    QStringList shown{!grid->isEnabled()                         ? QStringLiteral("off")
                      : grid->mode() == StringGrid::Mode::Edit ? QStringLiteral("edit")
                                                               : QStringLiteral("view")};
    if (grid->popupEnabled())
        shown << QStringLiteral("popup");
    if (!w.lineKeysLocked())
        shown << QStringLiteral("F8 F9");
    // The supplier field stands for the whole header here; the other header fields are not looked
    // at.
    if (child<QLineEdit>(&w, "bsSkinEdit2")->isEnabled())
        shown << QStringLiteral("header");
    return on.join(QLatin1Char(' ')) + QStringLiteral(" | ") + shown.join(QLatin1Char(' '));
}

} // namespace

void TestStocknewWindow::initTestCase()
{
    // The print layouts are read from Report/ under the working directory.
    QVERIFY(testfiles::enterSourceTree());
    // The line dialog fills its field 11 with this name, and the saved lines carry it as taskman.
    CurrentUserName = QStringLiteral("张三");
    // The window and its line dialog open master data's pickers by name.
    registerLookupWindows();
    registerPartyWindows();
}

void TestStocknewWindow::typingInALine_data()
{
    // quantity|price|rate|inprice|total as typed, the window's rate; then
    // inquantity|price|rate|inprice|total after the key.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("windowRate");
    QTest::addColumn<QString>("after");
    // The local price is 2 x 6.8 = 13.60 and the amount 10 x 13.60 = 136.0000: two decimals for
    // the price, four for the amount.
    QTest::newRow("local price and amount") << "10|2|6.8||" << 1.0 << "10|2|6.8|13.60|136.0000";
    // With the rate cell empty the window's 2 is written into the line, so 1.5 x 2 = 3.00 and 3 x
    // 3.00 = 9.0000.
    QTest::newRow("a line without rate takes the window's") << "3|1.5|||" << 2.0 << "3|1.5|2|3.00|9.0000";
    // An empty price becomes 0 and the amount 0, while the local price stays empty.
    QTest::newRow("blank price") << "4||1||" << 1.0 << "4|0|1||0";
    // A lone "." is no number yet. Price, local price and amount stay as they were, so the user
    // can go on typing, but the received quantity still follows the 4.
    QTest::newRow("half-typed price keeps the rest") << "4|.|1|5.00|20.0000" << 1.0 << "4|.|1|5.00|20.0000";
    // Without a quantity the local price is still worked out, and the old amount of 7 is replaced
    // by 0.
    QTest::newRow("no quantity") << "|2|1||7" << 1.0 << "|2|1|2.00|0";
}

void TestStocknewWindow::typingInALine()
{
    QFETCH(QString, typed);
    QFETCH(double, windowRate);
    QFETCH(QString, after);
    // applyTyping works on plain GridLines, so the arithmetic is tested without a window or a
    // database.
    GridLines lines(ColumnCount, 3);
    // split() keeps empty parts, so "3|1.5|||" gives five of them. A data row needs five fields,
    // as the loop below reads one for each column.
    const QStringList in = typed.split(QLatin1Char('|'));
    const QList<int> columns{Quantity, Price, Rate, InPrice, Total};
    lines.setCell(Model, 1, QStringLiteral("6204"));
    // A stale 99 that no expected result contains: the received quantity has to be overwritten by
    // the quantity, even by an empty one.
    lines.setCell(InQuantity, 1, QStringLiteral("99"));
    for (int i = 0; i < columns.size(); ++i)
        lines.setCell(columns[i], 1, in[i]);
    applyTyping(lines, 1, windowRate);
    QStringList out{lines.cell(InQuantity, 1)};
    for (int col : {Price, Rate, InPrice, Total})
        out << lines.cell(col, 1);
    QCOMPARE(out.join(QLatin1Char('|')), after);
}

// Follows one receipt with two lines through entry, header, save, print and posting. Later figures
// depend on earlier ones, such as the rate picked in the header, so the order of the stages
// matters.
void TestStocknewWindow::receiptFromEntryToStock()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    addPickables(db);
    msgbox::ScriptedResponder boxes;
    Tstocknew w(db);
    w.show();
    QVERIFY(!w.grid()->isEnabled());

    // 新增 opens the line dialog at row 1; brand and warehouse come from
    // their pickers and stay for the next line.
    modal::Script script;
    // This step is still running when the double-clicks inside it open the brand and warehouse
    // pickers. Those take the next two steps in the queue, so they have to be queued in that order
    // before 新增 is pressed.
    script.then([&](QDialog &dialog) {
        Taddstocknew *d = lineDialog(dialog);
        // QCOMPARE and QVERIFY return without a value on failure, which a step returning int can't
        // do, so they are wrapped in a void lambda.
        [&] {
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("新增入库单"));
            QCOMPARE(d->field(11)->text(), QStringLiteral("张三"));
        }();
        d->field(1)->setText(QStringLiteral("6204"));
        doubleClick(d->field(2));
        QTest::keyClicks(d->field(3), QStringLiteral("10"));
        QTest::keyClicks(d->field(4), QStringLiteral("2"));
        // Typing the quantity also fills the received quantity with 10, and the amount is 10 x 2 =
        // 20.00.
        [&] {
            QCOMPARE(d->field(5)->text(), QStringLiteral("10"));
            QCOMPARE(d->field(6)->text(), QStringLiteral("20.00"));
        }();
        // Receives 8 of the 10. The amount stays 20 because it follows the quantity, while posting
        // will later put the 8 into stock.
        d->field(5)->setText(QStringLiteral("8"));
        doubleClick(d->field(7));
        press(d, "bsSkinButton1");
        // Neither brand nor warehouse is given again; row 2 gets them from the values kept after
        // the first line.
        enterReceivingLine(*d, QStringLiteral("6205"), QStringLiteral("3"), QStringLiteral("1.5"));
        press(d, "bsSkinButton2");
        return dialog.result();
    });
    script.then(pickRow(0)); // brand
    script.then(pickRow(0)); // warehouse
    press(&w, "bsSkinButton1");
    QCOMPARE(script.pending(), 0);
    const QList<int> shown{Model, Company, Quantity, Depot, InQuantity, Price, Rate, InPrice, Total};
    // No currency has been picked, so the rate is 1 and the local price equals the price. The two
    // amounts, 20 and 4.5, add up to the 24.5000 in the label.
    QCOMPARE(cells(w, 1, shown), QStringLiteral("6204|SKF|10|一号库|8|2|1|2|20"));
    QCOMPARE(cells(w, 2, shown), QStringLiteral("6205|SKF|3|一号库|3|1.5|1|1.5|4.5"));
    QCOMPARE(labelText(w, "TotalAmount"), QStringLiteral("24.5000"));
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));

    // The header through its pickers; the save takes the picked rate.
    script.then([&](QDialog &dialog) {
        type(&dialog, "searchEdit", QStringLiteral("洛阳"));
        press(&dialog, "searchButton");
        doubleClickRow(child<QTableWidget>(&dialog, "DBGridEh1"), 0);
        return dialog.result();
    });
    script.then(pickRow(0)); // invoice type
    script.then(pickRow(0)); // currency
    // The pickers open in this order, which has to match the steps queued above: supplier, invoice
    // type, currency.
    for (const char *edit : {"bsSkinEdit2", "bsSkinEdit3", "bsSkinEdit4"})
        doubleClick(child<QLineEdit>(&w, edit));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(&w, "bsSkinEdit2"), kSupplier);
    QCOMPARE(text(&w, "bsSkinEdit11"), QStringLiteral("0379-6"));
    QCOMPARE(text(&w, "bsSkinEdit3"), QStringLiteral("增值税票"));
    QCOMPARE(text(&w, "edt1"), QStringLiteral("13"));
    QCOMPARE(text(&w, "edt2"), QStringLiteral("6.8"));
    QVERIFY(boxes.shown().isEmpty());

    // Only the question needs an answer. The success box after it is just recorded in texts().
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行操作成功! ")}));
    const QString number = QStringLiteral("ST_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    // The lines were entered at rate 1 and now carry the picked one: 2 x 6.8 = 13.60, and 10 x
    // 13.60 = 136.0000.
    QCOMPARE(cells(w, 1, {Rate, InPrice, Total, Taskman}), QStringLiteral("6.8|13.60|136.0000|张三"));
    // The second line is converted too: 1.5 x 6.8 = 10.2, and 3 x 10.2 = 30.6. ReceType and
    // CoinType hold the picked figures 13 and 6.8, not the names.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno, model, quantity, inquantity, inprice, total, taskman, ReceType, "
                                       "CoinType FROM stocktable ORDER BY mno")),
             (QStringList{QStringLiteral("1|6204|10|8|13.6|136|张三|13|6.8"),
                          QStringLiteral("2|6205|3|3|10.2|30.6|张三|13|6.8")}));
    QVERIFY(enabled(&w, "bsSkinButton7") && enabled(&w, "bsSkinButton9"));
    QVERIFY(!enabled(&w, "bsSkinButton4") && !w.isEditing() && !w.holdsUnsavedChanges());

    // 打印 previews the saved draft.
    boxes.clear();
    int pages = 0;
    script.then(readPreview(nullptr, &pages));
    press(&w, "bsSkinButton9");
    QCOMPARE(script.pending(), 0);
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QCOMPARE(pages, 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stock.pdf"));
    QString error;
    // Reads the draft from the tables by its number, which works only while it is still in
    // stocktable, so the PDF is made before 入库.
    QVERIFY2(GoodsReceiptPrint(GoodsReceiptPrint::read(db, number)).printToPdf(pdf, &error), qPrintable(error));
    const QStringList printed = pdftext::pages(pdf, &error);
    QVERIFY2(printed.size() == 1, qPrintable(error));
    // The line amount prints with two decimals, 136.00, and the total is 136 + 30.6 = 166.60.
    for (const QString &expected : {QStringLiteral("泽尔莫拉轴承有限公司"), QStringLiteral("进货入库单"), kSupplier,
                                    QStringLiteral("6205"), QStringLiteral("一号库"), QStringLiteral("136.00"),
                                    QStringLiteral("合计：共2条"), QStringLiteral("166.60")})
        QVERIFY2(printed[0].contains(expected), qPrintable(expected + QStringLiteral(" missing from\n") + printed[0]));

    // 入库 asks first, posts the saved draft and clears the window.
    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton7");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要入库吗？"), QStringLiteral("执行操作成功! ")}));
    // Stock takes the received quantity, 8, and not the 10 of the quantity column.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT stockid, model, quantity, stid FROM storagedetail ORDER BY stid")),
             (QStringList{number + QStringLiteral("|6204|8|1"), number + QStringLiteral("|6205|3|2")}));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM stocktable")).toInt(), 0);
    // The supplier's balance grows by the receipt's amount: 100 + 166.6 = 266.6.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT ArrearCash FROM suppliertable2")), QStringList{QStringLiteral("266.6")});
    QCOMPARE(w.lineCount(), 0);
    QCOMPARE(text(&w, "bsSkinEdit1"), QString());
    QVERIFY(!enabled(&w, "bsSkinButton7") && !enabled(&w, "bsSkinButton9"));
    QCOMPARE(labelText(w, "TotalAmount"), QStringLiteral("0.00"));
}

void TestStocknewWindow::enterSelectsTheKeptBrand()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    msgbox::ScriptedResponder boxes;
    Tstocknew w(db);
    w.show();

    // The brand stays from the saved line. Enter from the model lands in it
    // with its text selected, so typing the brand again does not double it.
    bool landed = false;
    // The step fills these and the checks follow once the dialog has closed, so a failed check
    // can't leave it open.
    QString selected, brand;
    modal::Script script;
    script.then([&](QDialog &dialog) {
        Taddstocknew *d = lineDialog(dialog);
        if (!d)
            return int(QDialog::Rejected);
        d->field(2)->setText(QStringLiteral("NSK"));
        enterReceivingLine(*d, QStringLiteral("6204"), QStringLiteral("10"), QStringLiteral("2"));
        d->field(1)->setText(QStringLiteral("6205"));
        QTest::keyClick(d->field(1), Qt::Key_Return);
        // Asks the dialog for its own focus widget, which doesn't depend on the dialog being the
        // active window on the desktop.
        landed = d->focusWidget() == d->field(2);
        selected = d->field(2)->selectedText();
        // The keys replace the selected text. Without the selection they would be added to it and
        // the field would hold the brand twice.
        QTest::keyClicks(d->field(2), QStringLiteral("NSK"));
        brand = d->field(2)->text();
        // The second line is left unfinished on purpose; the first one, already saved, is what the
        // grid is checked for.
        press(d, "bsSkinButton2");
        return dialog.result();
    });
    press(&w, "bsSkinButton1");
    QCOMPARE(script.pending(), 0);
    QCOMPARE(w.cell(Company, 1), QStringLiteral("NSK"));
    QVERIFY(landed);
    QCOMPARE(selected, QStringLiteral("NSK"));
    QCOMPARE(brand, QStringLiteral("NSK"));
    QVERIFY(boxes.shown().isEmpty());
}

// Loads a saved draft, adds a third line and posts without pressing 保存, so the post has to store
// the new line itself before it moves the document.
void TestStocknewWindow::postingSavesUnsavedLinesFirst()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    addSupplier(db);
    const QString number = saveDraft(db);
    msgbox::ScriptedResponder boxes;
    Tstocknew w(db);
    w.show();
    loadDraft(w);
    QCOMPARE(w.lineCount(), 2);
    QVERIFY(!w.holdsUnsavedChanges());

    // F9 opens the line dialog modeless, appending after the last line.
    QTest::keyClick(w.grid(), Qt::Key_F9);
    // The key press returns at once because the dialog isn't modal. It is found as a child of the
    // window and needs no script step.
    auto *d = w.findChild<Taddstocknew *>();
    QVERIFY(d && d->isVisible() && !d->isModal());
    d->field(2)->setText(QStringLiteral("FAG"));
    d->field(7)->setText(QStringLiteral("三号库"));
    enterReceivingLine(*d, QStringLiteral("6206"), QStringLiteral("5"), QStringLiteral("1"));
    // The new line takes the loaded draft's rate of 6.8, although nothing was picked in this
    // window.
    QCOMPARE(cells(w, 3, {Model, Company, Quantity, Depot, Rate}), QStringLiteral("6206|FAG|5|三号库|6.8"));
    QVERIFY(w.holdsUnsavedChanges());

    // One question; the line is saved with the draft and posted with it.
    boxes.answer(true);
    press(&w, "bsSkinButton7");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要入库吗？"), QStringLiteral("执行操作成功! ")}));
    // The added line is posted as number 3, after the two loaded ones, and stocktable2 holds the
    // whole receipt under the draft's number.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT model, quantity, stid FROM storagedetail ORDER BY stid")),
             (QStringList{QStringLiteral("6204|8|1"), QStringLiteral("6205|3|2"), QStringLiteral("6206|5|3")}));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT DISTINCT stockno FROM stocktable2")), QStringList{number});
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM stocktable")).toInt(), 0);
}

void TestStocknewWindow::failedPostingKeepsTheLines()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    addSupplier(db);
    const QString number = saveDraft(db);
    msgbox::ScriptedResponder boxes;
    Tstocknew w(db);
    w.show();
    loadDraft(w);

    // The insert fails on the second line, when the first may already have been written. The
    // counts below then show that posting is all or nothing: two draft lines kept, none in
    // stocktable2.
    forceFailure(db, QStringLiteral("storagedetail"), QStringLiteral("INSERT"), QStringLiteral("NEW.model = '6205'"));
    boxes.answer(true);
    press(&w, "bsSkinButton7");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要入库吗？"), QStringLiteral("执行操作失败! ")}));
    QCOMPARE(w.lineCount(), 2);
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    QVERIFY(enabled(&w, "bsSkinButton7")); // the draft is intact: try again
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM stocktable")).toInt(), 2);
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM stocktable2")).toInt(), 0);

    // With the failure gone the same window posts again without reloading the draft, so the failed
    // attempt must have left its state usable.
    dropForcedFailure(db, QStringLiteral("storagedetail"));
    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton7");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要入库吗？"), QStringLiteral("执行操作成功! ")}));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM stocktable2")).toInt(), 2);
}

void TestStocknewWindow::draftPickerLoadsIntoItsOpenerOnly()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    const QString number = saveDraft(db);
    // Stored last line first: the load orders by line number.
    sql::exec(db, QStringLiteral("CREATE TEMP TABLE kept AS SELECT * FROM stocktable"));
    sql::exec(db, QStringLiteral("DELETE FROM stocktable"));
    sql::exec(db, QStringLiteral("INSERT INTO stocktable SELECT * FROM kept ORDER BY mno DESC"));
    msgbox::ScriptedResponder boxes;
    // Two windows on one database are open together, so a draft loaded into the wrong one would
    // show up in the checks on b at the end.
    Tstocknew a(db);
    Tstocknew b(db);
    a.show();
    b.show();

    // b holds an unsaved line and remark; leaving its picker with 退出 keeps them.
    modal::Script script;
    script.then([](QDialog &dialog) {
        Taddstocknew *d = lineDialog(dialog);
        d->field(2)->setText(QStringLiteral("NSK"));
        enterReceivingLine(*d, QStringLiteral("7000"), QStringLiteral("1"), QStringLiteral("9"));
        // The step returns without pressing 退出; the line was already handed to the window when it
        // was entered.
        return dialog.result();
    });
    press(&b, "bsSkinButton1");
    // 取消 in the remark dialog keeps the remark given before.
    script.then([](QDialog &dialog) {
        child<QPlainTextEdit>(&dialog, "bsSkinMemo1")->setPlainText(QStringLiteral("自提"));
        press(&dialog, "bsSkinButton1");
        return dialog.result();
    });
    script.then([](QDialog &dialog) {
        child<QPlainTextEdit>(&dialog, "bsSkinMemo1")->setPlainText(QStringLiteral("改"));
        press(&dialog, "bsSkinButton2");
        return dialog.result();
    });
    // Two presses take the two queued steps in turn: the first stores the remark, the second
    // changes the text and cancels.
    press(&b, "bsSkinButton8");
    press(&b, "bsSkinButton8");
    QCOMPARE(b.remark(), QStringLiteral("自提"));
    // Loading over the unsaved line asks first: No opens no picker.
    boxes.answer(false);
    doubleClick(child<QLineEdit>(&b, "bsSkinEdit1"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("你确认不保存记录吗？")});
    // unexpected() counts dialogs that opened with no step queued. Zero shows that No stopped
    // before the picker.
    QCOMPARE(script.unexpected(), 0);
    boxes.clear();
    boxes.answer(true);
    // Yes only lets the picker open. The line must survive until a draft is really picked, so
    // leaving the picker keeps it and 新增单据.
    script.then(pressExit());
    doubleClick(child<QLineEdit>(&b, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("你确认不保存记录吗？")});
    QCOMPARE(b.cell(Model, 1), QStringLiteral("7000"));
    QCOMPARE(text(&b, "bsSkinEdit1"), QStringLiteral("新增单据"));
    boxes.clear();

    script.then([&](QDialog &dialog) {
        press(&dialog, "searchButton");
        auto *list = child<QTableWidget>(&dialog, "DBGridEh1");
        [&] {
            QVERIFY(list->isEnabled());
            // The list shows one row for the whole draft: its number, the quantity 10 + 3 = 13 and
            // the amount 136 + 30.6 = 166.6.
            QCOMPARE(gridColumn(list, 0), QStringList{number});
            QCOMPARE(gridColumn(list, 1), QStringList{QStringLiteral("13")});
            QCOMPARE(gridColumn(list, 2), QStringList{QStringLiteral("166.6")});
        }();
        doubleClickRow(list, 0);
        return dialog.result();
    });
    doubleClick(child<QLineEdit>(&a, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(cells(a, 1, {Model, Company, Quantity, InQuantity, Rate, InPrice, Total, StockTime}),
             QStringLiteral("6204|SKF|10|8|6.8|13.60|136.0000|2024-03-05"));
    QCOMPARE(a.cell(Model, 2), QStringLiteral("6205"));
    QCOMPARE(a.lineCount(), 2);
    QCOMPARE(text(&a, "bsSkinEdit1"), number);
    QCOMPARE(text(&a, "bsSkinEdit2"), kSupplier);
    QCOMPARE(text(&a, "edt2"), QStringLiteral("6.8"));
    QCOMPARE(a.exchangeRate(), 6.8);
    QCOMPARE(a.remark(), QStringLiteral("急件"));
    QCOMPARE(labelText(a, "TotalQuantity"), QStringLiteral("13.00"));
    QCOMPARE(labelText(a, "TotalAmount"), QStringLiteral("166.6000"));
    QCOMPARE(labelText(a, "TotalInQuantity"), QStringLiteral("11.00"));
    QVERIFY(enabled(&a, "bsSkinButton7") && enabled(&a, "bsSkinButton9") && !enabled(&a, "bsSkinButton4"));

    // The other window saw nothing of it.
    QCOMPARE(b.lineCount(), 1);
    QCOMPARE(text(&b, "bsSkinEdit2"), QString());
    QCOMPARE(b.remark(), QStringLiteral("自提"));
    // b keeps the rate of 1 it started with although a now works with 6.8, so the rate belongs to
    // the window and isn't shared.
    QCOMPARE(b.exchangeRate(), 1.0);
}

// Prices set in the 核价 dialog have to reach the table as they are. A save that worked them out
// again from the company's factors would store 162.5 instead of 187.5.
void TestStocknewWindow::pricingKeepsItsPricesAtSave()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    // The factors multiply the cost price: 1.3 for retail shows in the dialog as a markup of 30 %,
    // and 1.2 for job gives 125 x 1.2 = 150.
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name, retail, job, minp) VALUES ('泽尔莫拉', '1.3', '1.2', '1.1')"));
    msgbox::ScriptedResponder boxes;
    Tstocknew w(db);
    w.show();
    modal::Script script;
    script.then([](QDialog &dialog) {
        Taddstocknew *d = lineDialog(dialog);
        d->field(2)->setText(QStringLiteral("SKF"));
        d->field(7)->setText(QStringLiteral("一号库"));
        enterReceivingLine(*d, QStringLiteral("6204"), QStringLiteral("3"), QStringLiteral("100"));
        enterReceivingLine(*d, QStringLiteral("6205"), QStringLiteral("1"), QStringLiteral("100"));
        return dialog.result();
    });
    press(&w, "bsSkinButton1");
    child<QLineEdit>(&w, "bsSkinEdit2")->setText(kSupplier);
    // The expense is shared by amount: 300 of 400 takes 75, or 25 for each of 3 pieces, and 100 of
    // 400 takes 25 for its single piece. Both lines so reach 100 + 25 = 125.
    child<QLineEdit>(&w, "bsSkinEdit5")->setText(QStringLiteral("100"));

    // 核价 spreads 费用 100 over amounts 300 and 100: cost price 125 on both
    // lines; the dialog prices them with a markup of 50 % instead of 30 %.
    script.then([](QDialog &dialog) {
        auto *d = qobject_cast<Tp_stock *>(&dialog);
        [&] {
            QVERIFY(d);
            QCOMPARE(d->field(1)->text(), QStringLiteral("30"));
            QVERIFY(child<QRadioButton>(d, "RadioButton2")->isChecked());
            // The suggested retail price is 125 x 1.3 = 162.5, before the markup is changed.
            QCOMPARE(d->field(4)->text(), QStringLiteral("162.5"));
        }();
        d->field(1)->setText(QStringLiteral("50"));
        press(d, "bsSkinButton1");
        press(d, "bsSkinButton4");
        return dialog.result();
    });
    press(&w, "bsSkinButton6");
    QCOMPARE(script.pending(), 0);
    // With 50 % the retail price is 125 x 1.5 = 187.50 on both lines. The cost total goes by
    // quantity, 3 x 125 = 375 here and 1 x 125 on the second line.
    QCOMPARE(cells(w, 1, {PriceCost, Retail, CostTotal}), QStringLiteral("125|187.50|375"));
    QCOMPARE(cells(w, 2, {PriceCost, Retail, CostTotal}), QStringLiteral("125|187.50|125"));
    QVERIFY(w.pricesSet());

    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行操作成功! ")}));
    // The job price was not changed in the dialog, so it is saved at 150 beside the changed retail
    // price.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT pricecost, retail, job, costtotal FROM stocktable ORDER BY mno")),
             (QStringList{QStringLiteral("125|187.5|150|375"), QStringLiteral("125|187.5|150|125")}));
    QVERIFY(!w.pricesSet()); // the next save recomputes
}

void TestStocknewWindow::opensByNameAndGuardsHistory()
{
    TESTDB_OPEN_SQLITE(scratch);
    // The window is made from its name with no database passed in, so the module has to be ready
    // before createWindow is called.
    ScratchDataModule module(scratch, purchasingCatalogue());
    QVERIFY(module.ready());
    registerPurchasingWindows();
    msgbox::ScriptedResponder boxes;
    std::unique_ptr<QWidget> window(windows::createWindow(QStringLiteral("Tstocknew"), nullptr));
    QVERIFY(window);
    window->show();
    QCOMPARE(window->windowTitle(), QStringLiteral("进货入库单"));
    // The window must not be a QDialog, unlike the windows the modal script handles here.
    QVERIFY(!qobject_cast<QDialog *>(window.get()));
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    for (const char *on : {"bsSkinButton1", "bsSkinButton2", "bsSkinButton3", "bsSkinButton6", "bsSkinButton10"})
        QVERIFY2(enabled(window.get(), on), on);
    for (const char *off : {"bsSkinButton4", "bsSkinButton5", "bsSkinButton7", "bsSkinButton8", "bsSkinButton9"})
        QVERIFY2(!enabled(window.get(), off), off);

    // These rights lack J3, so the press brings the refusal text. Adding J3 below lets the same
    // button open the history.
    CurrentRights = QStringLiteral("CI3");
    press(window.get(), "bsSkinButton10");
    QCOMPARE(boxes.texts(), QStringList{rights::refusalText});

    boxes.clear();
    CurrentRights = QStringLiteral("CI3J3");
    QString opened;
    modal::Script script;
    script.then([&](QDialog &dialog) {
        opened = dialog.objectName();
        return int(QDialog::Rejected);
    });
    press(window.get(), "bsSkinButton10");
    QCOMPARE(opened, QStringLiteral("Tindex_stock")); // the goods-received history, not the launcher
    QVERIFY(boxes.shown().isEmpty());

    // Right after opening, 退出 asks before it closes.
    boxes.answer(false);
    // No keeps the window visible, so the test destroys it itself and then removes its name from
    // the registry.
    press(window.get(), "bsSkinButton11");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("你确认不保存记录吗？")});
    QVERIFY(window->isVisible());
    window.reset();
    windows::unregisterWindow(QStringLiteral("Tstocknew"));
}

void TestStocknewWindow::pricingSkipsLinesWithoutQuantityOrPrice_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    // Each row leaves out one of the two values, so skipping is tested for each cause on its own.
    QTest::newRow("no quantity") << "" << "50";
    QTest::newRow("no price") << "2" << "";
}

void TestStocknewWindow::pricingSkipsLinesWithoutQuantityOrPrice()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name, retail, job, minp) "
                                 "VALUES ('泽尔莫拉', '1.3', '1.2', '1.1')"));
    msgbox::ScriptedResponder boxes;
    Tstocknew w(db);
    w.show();
    modal::Script script;
    script.then(oneLine(QStringLiteral("6204"), QStringLiteral("3"), QStringLiteral("100")));
    press(&w, "bsSkinButton1");
    StringGrid *grid = w.grid();
    // Row 2 is written straight into the grid, because the incomplete line is what's being tested.
    // Its rate is set to 1, so the quantity or the price is the one figure missing.
    grid->setCell(Model, 2, QStringLiteral("6205"));
    grid->setCell(Company, 2, QStringLiteral("SKF"));
    grid->setCell(Quantity, 2, quantity);
    grid->setCell(Price, 2, price);
    grid->setCell(Rate, 2, QStringLiteral("1"));

    // 按原销售价定价<退出> keeps what 核价 gave.
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton3");
        return dialog.result();
    });
    press(&w, "bsSkinButton6");
    QCOMPARE(script.pending(), 0);
    QVERIFY(boxes.shown().isEmpty());
    // No expense was entered, so the cost price stays 100, the retail price is 100 x 1.3 = 130 and
    // the cost total 3 x 100 = 300.
    QCOMPARE(cells(w, 1, {PriceCost, Retail, CostTotal}), QStringLiteral("100|130|300"));
    // Three empty cells joined give "||": the incomplete line gets no price at all, not even a 0,
    // and no message comes up.
    QCOMPARE(cells(w, 2, {PriceCost, Retail, CostTotal}), QStringLiteral("||"));
}

// Compares the whole state after each action in one long run, since what a button allows depends
// on how the window got there and not only on the last press.
void TestStocknewWindow::statesRuleButtonsGridAndKeys()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    addSupplier(db);
    msgbox::ScriptedResponder boxes;
    Tstocknew w(db);
    w.show();
    modal::Script script;
    const QString idle = QStringLiteral("新增 编缉 删除 核价 | off");
    const QString editing = QStringLiteral("保存 放弃 核价 备注信息 | edit popup F8 F9 header");
    QCOMPARE(stateOf(w), idle);

    script.then(oneLine(QStringLiteral("6204"), QStringLiteral("2"), QStringLiteral("5")));
    press(&w, "bsSkinButton1");
    QCOMPARE(stateOf(w), editing);
    child<QLineEdit>(&w, "bsSkinEdit2")->setText(kSupplier);
    boxes.answer(true);
    press(&w, "bsSkinButton4"); // the first save gives the number: 核价 stays
    // Saving closes the grid, the line keys and the header together, and makes 入库 and 打印
    // available.
    QCOMPARE(stateOf(w), QStringLiteral("新增 编缉 删除 核价 入库 打印 | view"));
    press(&w, "bsSkinButton2");
    QCOMPARE(stateOf(w), editing);
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    // After the second save, which kept the number it already had, 核价 is no longer enabled. This
    // is the one difference from the state after the first save.
    QCOMPARE(stateOf(w), QStringLiteral("新增 编缉 删除 入库 打印 | view"));

    // 新增, then the saved draft loaded over the new line and posted: the
    // window ends where it began.
    script.then(oneLine(QStringLiteral("7000"), QStringLiteral("1"), QStringLiteral("9")));
    press(&w, "bsSkinButton1");
    QCOMPARE(stateOf(w), editing);
    // Answers the question about the unsaved new line. It is queued before loadDraft because the
    // picker opens only after Yes.
    boxes.answer(true);
    loadDraft(w);
    QCOMPARE(w.cell(Model, 1), QStringLiteral("6204"));
    // A loaded draft differs from one just saved: the grid is for viewing in both, but here F8, F9
    // and 备注信息 work as well.
    QCOMPARE(stateOf(w), QStringLiteral("新增 编缉 删除 入库 备注信息 打印 | view F8 F9"));
    boxes.answer(true);
    press(&w, "bsSkinButton7");
    QCOMPARE(stateOf(w), idle);
    // 编缉 with nothing loaded also leads to the editing state, and 放弃 goes back to idle after its
    // question.
    press(&w, "bsSkinButton2");
    QCOMPARE(stateOf(w), editing);
    boxes.answer(true);
    press(&w, "bsSkinButton5");
    QCOMPARE(stateOf(w), idle);
    QCOMPARE(script.pending(), 0);
    const QString saved = QStringLiteral("执行操作成功! ");
    // boxes is never cleared in this test, so the list gives all the messages of the run in order.
    // One box too many or too few at any stage shows up here.
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), saved, QStringLiteral("确认要保存记录吗？"),
                                         saved, QStringLiteral("你确认不保存记录吗？"), QStringLiteral("确认要入库吗？"),
                                         saved, QStringLiteral("确认要放弃记录吗？")}));
}

// The dialog has to choose its row when a line is saved, not when it opens, because the user can
// type into the grid while it is up.
void TestStocknewWindow::lineDialogNeverOverwritesATypedLine()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    msgbox::ScriptedResponder boxes;
    Tstocknew w(db);
    w.show();
    modal::Script script;
    script.then(oneLine(QStringLiteral("6204"), QStringLiteral("10"), QStringLiteral("2")));
    press(&w, "bsSkinButton1");

    // F9 appends after row 1; while its dialog is open a line is typed into
    // row 2 and a stray amount into row 3.
    QTest::keyClick(w.grid(), Qt::Key_F9);
    auto *d = w.findChild<Taddstocknew *>();
    QVERIFY(d && d->isVisible());
    // Row 2 was the next free row when F9 was pressed. With a model typed in, it counts as a line
    // and is passed over.
    typeInto(*w.grid(), Model, 2, QStringLiteral("7000"));
    // Row 3 gets an amount but no model, so it still counts as free and receives the dialog's
    // first line.
    typeInto(*w.grid(), CostTotal, 3, QStringLiteral("99"));
    d->field(2)->setText(QStringLiteral("NSK"));
    enterReceivingLine(*d, QStringLiteral("6205"), QStringLiteral("3"), QStringLiteral("1.5"));
    enterReceivingLine(*d, QStringLiteral("6206"), QStringLiteral("1"), QStringLiteral("4"));
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(w.cell(Model, 2), QStringLiteral("7000"));
    // The row without a line is taken whole: nothing of the stray cells stays.
    QCOMPARE(cells(w, 3, {Model, Company, Quantity, Price, Total, CostTotal}), QStringLiteral("6205|NSK|3|1.5|4.5|"));
    // The second line goes on after row 3, so the dialog moves past the row it has just filled.
    QCOMPARE(w.cell(Model, 4), QStringLiteral("6206"));
}

void TestStocknewWindow::pastedPriceMustBeANumber()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    msgbox::ScriptedResponder boxes;
    Tstocknew w(db);
    w.show();
    modal::Script script;
    // Leaves the line dialog without a line, which still puts the window in edit mode with an
    // empty row 1 to paste into.
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton2");
        return dialog.result();
    });
    press(&w, "bsSkinButton1");
    StringGrid *grid = w.grid();
    grid->setFocus();
    grid->setCurrentCell(Price, 1);
    QTest::keyClick(grid, Qt::Key_F2); // the cell editor opens
    // The cell editor is a child that holds the focus inside the grid. The paste has to go to it,
    // so the check makes sure it isn't the grid itself.
    QWidget *editor = grid->focusWidget();
    QVERIFY(editor && editor != grid);

    // Pasting a negative number leaves the cell empty, so the paste is refused as a whole and not
    // cut down to 117.
    QGuiApplication::clipboard()->setText(QStringLiteral("-117"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.cell(Price, 1), QString());
    // A price is taken as if typed, and the line follows it.
    QGuiApplication::clipboard()->setText(QStringLiteral("117"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // The pasted price sets off the same arithmetic as typing: the empty rate takes the window's
    // 1, and 117 x 1 = 117.00.
    QCOMPARE(cells(w, 1, {Price, Rate, InPrice}), QStringLiteral("117|1|117.00"));
}

// Builds main() with a QApplication, which the widgets and the clipboard need. The .moc include
// has to follow because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestStocknewWindow)
#include "tst_stocknew_window.moc"
