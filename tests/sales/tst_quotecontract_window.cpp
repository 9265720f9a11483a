/*
 * Drives the quotation and contract windows through real widgets against a scratch SQLite
 * database, then compares the cells, message texts and stored rows with exact expected values.
 * Modal dialogs block the test code, so each is answered by a step queued in a `modal::Script`
 * before the click that opens it, and `pending()` reaching 0 shows that the queued dialogs did
 * open. Message boxes are answered in the same way, from replies queued in advance. The user name
 * and rights are globals that nothing here resets, so a value set in one slot carries over to
 * later ones.
 */
#include "ContractGrid.h"
#include "Frm_contract.h"
#include "Frm_quote.h"
#include "ForcedFailure.h"
#include "LoginGlobals.h"
#include "LookupWindows.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PartyWindows.h"
#include "QuoteContractFixture.h"
#include "QuoteGrid.h"
#include "SalesWindows.h"
#include "Sql.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using testui::cells;
using testui::child;
using testui::doubleClick;
using testui::enabled;
using testui::press;
using testui::text;

// The quotation and contract windows driven as a user does: customer through
// its picker, lines from the stock look-up through the line dialog, save,
// print preview, load through the draft picker, file.
class TestQuoteContractWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this slot once before the others, which then run in the order declared here.
    void initTestCase();
    void quotationFromLookupToFiling();
    void failedSaveKeepsTheEditing();
    void mistypedPriceIsRefusedAndTheWindowLives();
    void contractFromLookupToFiling();
};

namespace {

// Computed once during static initialisation, before any slot runs. It forms the middle of the
// expected document numbers: prefix, then yyyyMMdd, then 001 for the first document in an empty
// database.
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

// 6204 SKF: 4 at cost 10 and 6 at cost 12 in 一号库, 5 at cost 20 in 二号库.
void addStock(Database &db)
{
    // The first two lots name no warehouse and fall into 一号库. The averages expected later come
    // from these numbers: all lots give 15 pieces at (40 + 72 + 100) / 15 = 14.1333333333333,
    // while 一号库 alone gives 10 at (40 + 72) / 10 = 11.2. Changing a quantity or cost here changes
    // both.
    sellfixture::addLot(db, QStringLiteral("ST_1|1|4|10|10|2024-01-01"));
    sellfixture::addLot(db, QStringLiteral("ST_2|1|6|12|12|2024-02-01"));
    sellfixture::addLot(db, QStringLiteral("ST_3|1|5|20|20|2024-02-01|二号库"));
    // The contact, fax and postcode given here reappear in the window's fields and in the saved
    // rows, so the later checks depend on them.
    sql::exec(db, QStringLiteral("INSERT INTO clienttable2 (name, taskman, telephone, fax, postcode, address) "
                                 "VALUES ('华东机电', '王五', '021-1', '021-2', '200000', '上海')"));
}

// Grid rows count from 1 and model rows from 0, hence `row - 1`. The click goes to the viewport
// because `visualRect` returns viewport coordinates. The look-up runs inside this call, so its
// steps must already be queued.
void openLookupAt(DocumentEditor &w, int row)
{
    StringGrid *grid = w.grid();
    doubleClick(grid->viewport(), grid->visualRect(grid->model()->index(row - 1, 1)).center());
}

// Here `row` is the model's own index and starts at 0, unlike in `openLookupAt`. The line dialog
// opens from this double-click, so the step queued for it runs before this function returns.
void pickLot(QDialog &lookup, int row)
{
    auto *list = child<QTableView>(&lookup, "DBGridEh1");
    doubleClick(list->viewport(), list->visualRect(list->model()->index(row, 1)).center());
}

// The search has to come first because it fills the list whose first row is then double-clicked.
// That double-click also closes the dialog, so the step only passes on the result already set.
modal::Script::Step pickCustomer()
{
    return [](QDialog &dialog) {
        press(&dialog, "searchButton");
        testui::doubleClickRow(child<QTableWidget>(&dialog, "DBGridEh1"), 0);
        return dialog.result();
    };
}

// The line dialog: quantity and price, 确定; its totals noted.
modal::Script::Step enterPricedLine(const QString &quantity, const QString &price, QStringList *totals = nullptr)
{
    // Capturing by value copies both strings, since the step runs long after the caller's
    // temporaries are gone. Only the pointer `totals` is copied, so the list behind it must
    // outlive the step. The labels are read before `enterLine` closes the dialog.
    return [=](QDialog &dialog) {
        if (totals)
            *totals << child<QLabel>(&dialog, "bsSkinStdLabel4")->text() + '|'
                           + child<QLabel>(&dialog, "bsSkinStdLabel6")->text();
        return testui::enterLine(quantity, price)(dialog);
    };
}

} // namespace

void TestQuoteContractWindow::initTestCase()
{
    QVERIFY(testfiles::enterSourceTree());
    CurrentUserName = QStringLiteral("张三");
    registerSalesWindows();
    // The document windows open master data's pickers by name.
    registerLookupWindows();
    // Registration must precede the first double-click on a field that opens a picker, because the
    // windows find pickers by name.
    registerPartyWindows();
    QVERIFY(windows::hasWindow(QStringLiteral("Tquote")));
    QVERIFY(windows::hasWindow(QStringLiteral("Tcontract")));
}

void TestQuoteContractWindow::quotationFromLookupToFiling()
{
    using namespace quote;
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, salesCatalogue());
    addStock(db);
    CurrentRights = QStringLiteral("H1W");
    msgbox::ScriptedResponder boxes;
    Tquote w(db);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("报价单"));
    QCOMPARE(text(&w, "bsSkinEdit3"), QStringLiteral("张三"));
    // Save and file both start disabled; starting a new document does not enable filing, which
    // needs a saved one.
    QVERIFY(!enabled(&w, "bsSkinButton4") && !enabled(&w, "bsSkinButton6"));

    press(&w, "bsSkinButton1");
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));
    QVERIFY(!enabled(&w, "bsSkinButton6")); // nothing saved to file
    modal::Script script;
    script.then(pickCustomer());
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));
    QCOMPARE(text(&w, "bsSkinEdit2"), sellfixture::kCustomer);
    QCOMPARE(text(&w, "bsSkinEdit9"), QStringLiteral("王五"));

    // Two lots from one opening of the look-up; the totals count every warehouse.
    QString caption;
    QStringList listed;
    QStringList dialogTotals;
    bool listKept = false;
    // Results are carried out through captured locals and checked after the look-up has closed.
    // The references stay valid because the step runs inside `openLookupAt` below.
    script.then([&](QDialog &lookup) {
        caption = child<QPushButton>(&lookup, "bsSkinButton1")->text();
        press(&lookup, "bsSkinButton2");
        // The totals arrive separately from the search itself, so the labels are read only after
        // this wait.
        testui::waitForTotals(&lookup);
        listed << child<QLabel>(&lookup, "bsSkinStdLabel9")->text() << child<QLabel>(&lookup, "bsSkinStdLabel11")->text();
        pickLot(lookup, 0);
        pickLot(lookup, 2);
        // A search that finds nothing leaves the quotation's list usable.
        child<QLineEdit>(&lookup, "bsSkinEdit1")->setText(QStringLiteral("no such model"));
        press(&lookup, "bsSkinButton2");
        listKept = child<QWidget>(&lookup, "DBGridEh1")->isEnabled();
        press(&lookup, "bsSkinButton4");
        return lookup.result();
    });
    // These two steps are queued after the look-up's step but run while it is still active, one
    // inside each `pickLot` call, in the order the lots are picked.
    script.then(enterPricedLine(QStringLiteral("3"), QStringLiteral("117"), &dialogTotals));
    script.then(enterPricedLine(QStringLiteral("2"), QStringLiteral("12.345"), &dialogTotals));
    openLookupAt(w, 1);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(caption, QStringLiteral("打印"));
    QVERIFY(listKept);
    QCOMPARE(listed, (QStringList{"15", "14.1333333333333"}));
    // Both dialogs show the same pair although the lots differ, because a quotation counts the
    // stock of all warehouses.
    QCOMPARE(dialogTotals, (QStringList{"15|14.1333333333333", "15|14.1333333333333"}));
    // Prices are padded to two decimals but not rounded to them: 117 shows as 117.00 while 12.345
    // keeps its third digit. The total is 3 × 117 + 2 × 12.345 = 375.69.
    QCOMPARE(cells(w, 1, {Model, Company, Price, Quantity, Amount}), QStringLiteral("6204|SKF|117.00|3|351.00"));
    QCOMPARE(cells(w, 2, {Price, Quantity, Amount}), QStringLiteral("12.345|2|24.69"));
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel8")->text(), QStringLiteral("375.69"));

    // Drops whatever boxes appeared while lines were added, so the list compared below holds only
    // those from saving. The one queued answer is for the question; the success notice needs none.
    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{"确认要保存记录吗？", "执行保存操作成功! "}));
    const QString number = QStringLiteral("qu_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    QCOMPARE(w.state(), Tquote::State::Saved);
    // Each line is stored as its own row with the customer's details repeated, and `total` holds
    // the line amount, not the document's sum.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno, client, taskman, fax, price, total FROM quotetable ORDER BY mno")),
             (QStringList{"1|华东机电|王五|021-2|117|351", "2|华东机电|王五|021-2|12.345|24.69"}));

    int pages = 0;
    script.then(testui::readPreview(nullptr, &pages));
    boxes.clear();
    press(&w, "bsSkinButton8");
    QCOMPARE(script.pending(), 0);
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join('\n')));
    QCOMPARE(pages, 1);

    // No `clear()` is needed here, since the preview was just shown to have raised no box.
    boxes.answer(true);
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), (QStringList{"确认要归案吗？", "执行操作成功! "}));
    // The order is numeric: sorted as text, 117 would come before 12.345.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quoteid, price FROM quotetable2 ORDER BY price")),
             (QStringList{number + "|12.345", number + "|117"}));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM quotetable")).toInt(), 0);
    QCOMPARE(w.state(), Tquote::State::Idle);
    QCOMPARE(w.lineCount(), 0);
    QVERIFY(!enabled(&w, "bsSkinButton6"));
}

void TestQuoteContractWindow::failedSaveKeepsTheEditing()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, salesCatalogue());
    addStock(db);
    // Only the second line's insert is made to fail, so the save breaks after it has begun and not
    // at its first statement.
    testdb::forceFailure(db, QStringLiteral("quotetable"), QStringLiteral("INSERT"), QStringLiteral("NEW.mno = 2"));
    msgbox::ScriptedResponder boxes;
    Tquote w(db);
    w.show();
    press(&w, "bsSkinButton1");
    modal::Script script;
    script.then(pickCustomer());
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));
    // Writes the lines straight into the grid, bypassing the look-up, so the amounts must be
    // supplied too: 20 × 2 gives 40.00.
    w.grid()->changeLines([](GridLines &lines) {
        lines.writeRow(1, {"", "6204", "SKF", "10", "1", "10.00"});
        lines.writeRow(2, {"", "6205", "SKF", "20", "2", "40.00"});
    });
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{"确认要保存记录吗？", "执行保存操作失败! "}));
    QCOMPARE(w.state(), Tquote::State::Editing);
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));
    QCOMPARE(w.lineCount(), 2);
    QVERIFY(enabled(&w, "bsSkinButton4"));
    // No number record remains from the failed save, matching the header that still reads 新增单据.
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM quoteid")).toInt(), 0);
}

// 数量 2 and Enter, then 1.2.3 and Enter in 单价, with a real box: the box
// says why, the price stays the number it was, and the window goes on.
void TestQuoteContractWindow::mistypedPriceIsRefusedAndTheWindowLives()
{
    using namespace quote;
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, salesCatalogue());
    Tquote w(db);
    w.show();
    // Typed keys need a focused, active window, so the test cannot go on until this one is.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    press(&w, "bsSkinButton1");
    StringGrid *grid = w.grid();
    testui::typeInto(*grid, Quantity, 1, QStringLiteral("2"));
    testui::keyPress(*grid, Qt::Key_Return);

    // Answers real boxes by pressing Return, unlike the scripted responder used by the other
    // slots.
    testui::AnsweredBoxes boxes(Qt::Key_Return);
    testui::doubleClickCell(*grid, Price, 1);
    testui::typeKeys(*grid, QStringLiteral("1.2.3"));
    testui::keyPress(*grid, Qt::Key_Return);
    // Lets posted events run before the box texts and cells are examined.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The message quotes “1.2.”, so the refusal comes at the second point, before the 3. The price
    // stays 1.2 and the amount follows it: 2 × 1.2 = 2.40.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("输入的数据有误! \n原因：“1.2.”不是有效的数字。")});
    QCOMPARE(cells(w, 1, {Price, Quantity, Amount}), QStringLiteral("1.2|2|2.40"));

    testui::typeInto(*grid, Price, 1, QStringLiteral("1.5"));
    testui::keyPress(*grid, Qt::Key_Return);
    QCOMPARE(cells(w, 1, {Price, Quantity, Amount}), QStringLiteral("1.5|2|3.00"));
    // Still one box: the valid price 1.5 raised no further complaint.
    QCOMPARE(boxes.texts().size(), 1);
}

void TestQuoteContractWindow::contractFromLookupToFiling()
{
    using namespace contract;
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, salesCatalogue());
    addStock(db);
    sql::exec(db, QStringLiteral("INSERT INTO invoicetable (inid, type, qrate) VALUES ('001', '增值税票', 13)"));
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name) VALUES ('泽尔莫拉轴承有限公司')"));
    CurrentRights = QStringLiteral("HW");
    msgbox::ScriptedResponder boxes;
    Tcontract w(db);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("销售合同"));
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));

    press(&w, "bsSkinButton1");
    modal::Script script;
    // Two steps for two pickers, used in order: the customer first, then the first invoice type.
    script.then(pickCustomer());
    script.then(testui::pickRow(0));
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit3"));
    testui::type(&w, "bsSkinEdit4", QStringLiteral("人民币"));
    QCOMPARE(text(&w, "bsSkinEdit3"), QStringLiteral("增值税票"));

    // The contract's look-up counts the lot's warehouse; its 销售历史 needs "J3".
    QStringList dialogTotals;
    bool crossReference = true;
    script.then([&](QDialog &lookup) {
        crossReference = child<QPushButton>(&lookup, "bsSkinButton6")->isEnabled();
        press(&lookup, "bsSkinButton5");
        press(&lookup, "bsSkinButton2");
        pickLot(lookup, 1);
        press(&lookup, "bsSkinButton4");
        return lookup.result();
    });
    script.then(enterPricedLine(QStringLiteral("4"), QStringLiteral("12.5"), &dialogTotals));
    openLookupAt(w, 1);
    QCOMPARE(script.pending(), 0);
    QVERIFY(!crossReference); // no program configured
    QCOMPARE(boxes.texts(),
             (QStringList{"对不起你没有权限打开，要正常使用请与管理员联系! ", "执行成功! "}));
    // Only 一号库 is counted here, giving 10 at 11.2, where the quotation showed 15 at
    // 14.1333333333333 for the same stock.
    QCOMPARE(dialogTotals, QStringList{"10|11.2"});
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(cells(w, 1, {Model, Quantity, Price, Amount, Arrival}), "6204|4|12.50|50.00|" + today);

    // An arrival date typed stays when cells are selected again.
    w.grid()->setCurrentCell(Arrival, 1);
    w.grid()->setCell(Arrival, 1, QStringLiteral("2024-05-01"));
    w.grid()->setCurrentCell(Quantity, 1);
    w.grid()->setCurrentCell(Arrival, 1);
    QCOMPARE(w.cell(Arrival, 1), QStringLiteral("2024-05-01"));

    // The terms dialog offers the usual clauses; 确定 takes them.
    script.then([](QDialog &dialog) {
        // `QCOMPARE` leaves its function with a bare `return`, which does not compile in a lambda
        // that returns a value. The inner void lambda absorbs it, so after a failed check the step
        // still goes on to close the dialog.
        [&] {
            QCOMPARE(child<QPlainTextEdit>(&dialog, "bsSkinMemo3")->toPlainText(), QStringLiteral("原厂包装，不回收"));
            QCOMPARE(child<QPlainTextEdit>(&dialog, "bsSkinMemo5")->toPlainText(), QString());
        }();
        testui::type(&dialog, "bsSkinEdit2", QStringLiteral("宁波"));
        press(&dialog, "bsSkinButton1");
        return dialog.result();
    });
    press(&w, "bsSkinButton7");
    QCOMPARE(w.contractTerms().ConAddress, QStringLiteral("宁波"));

    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{"确认要保存记录吗？", "操作成功。"}));
    const QString number = QStringLiteral("CO_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    // The typed arrival date is stored as `endtime`. `Dtotal` spells 4 × 12.5 = 50.00 digit by
    // digit with zeros kept: 伍拾, 零元, 零角, 零分.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT client, type, coin, postcode, endtime, remark3, ConAddress, Dtotal "
                                                 "FROM contract")),
             QStringList{"华东机电|增值税票|人民币|200000|2024-05-01|原厂包装，不回收|宁波|伍拾零元零角零分"});

    int pages = 0;
    script.then(testui::readPreview(nullptr, &pages));
    boxes.clear();
    press(&w, "bsSkinButton8");
    QCOMPARE(script.pending(), 0);
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join('\n')));
    QCOMPARE(pages, 1);

    // 放弃, then the draft picker brings the whole contract back.
    press(&w, "bsSkinButton5");
    // Lines and terms must be empty at this point, so that the values checked after loading can
    // only have come from the database.
    QCOMPARE(w.lineCount(), 0);
    QCOMPARE(w.contractTerms().ConAddress, QString());
    script.then([](QDialog &dialog) {
        auto *list = child<QTableWidget>(&dialog, "DBGridEh1");
        [&] { QCOMPARE(testui::gridColumn(list, 2), QStringList{"6204"}); }();
        testui::doubleClickRow(list, 0);
        return dialog.result();
    });
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    QCOMPARE(text(&w, "bsSkinEdit4"), QStringLiteral("人民币"));
    QCOMPARE(cells(w, 1, {Model, Quantity, Price, Arrival}), QStringLiteral("6204|4|12.50|2024-05-01"));
    QCOMPARE(w.contractTerms().ConAddress, QStringLiteral("宁波"));
    QCOMPARE(w.state(), Tcontract::State::Saved);

    // Filing asks nothing.
    boxes.clear();
    // No answer is queued because filing a contract raises no question, unlike filing a quotation.
    // The rows move from `contract` to `contract2` under the same number.
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), QStringList{"操作成功。"});
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT contractid, mno, quantity, ConAddress FROM contract2")),
             QStringList{number + "|1|4|宁波"});
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM contract")).toInt(), 0);
    QCOMPARE(w.state(), Tcontract::State::Idle);
}

// Supplies the `main` that creates the application object widgets require. The `.moc` include
// after it is needed because the `Q_OBJECT` class is declared in a source file, not a header.
QTEST_MAIN(TestQuoteContractWindow)
#include "tst_quotecontract_window.moc"
