/*
 * Works the loan and return windows through their named buttons and fields, then reads the result
 * from the cells, the recorded boxes and the tables. A dialog is served by a step queued in
 * modal::Script before the action that opens it, because that action does not return until the
 * dialog has closed. Answers to questions are set in advance for the same reason. Stock and
 * earlier documents come from loanfixture, and the user and rights are globals set once before the
 * first test.
 */
#include "Frm_loan.h"
#include "Frm_returnloan.h"
#include "LoanFixture.h"
#include "LoanGrid.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "ReturnLoanGrid.h"
#include "Sql.h"
#include "StockMovesWindows.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace loanfixture;
using testui::cells;
using testui::child;
using testui::doubleClickCell;
using testui::enterLine;
using testui::enabled;
using testui::press;
using testui::text;
using testui::typeInto;

// The loan and loan-return windows driven as a user does: lines from the
// lot picker through the loan dialog, or from a posted loan; save, print,
// post; the questions at 退出 and at a load over unsaved lines.
class TestLoanWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void loanFromLotPickerToPosting();
    void loanDialogLimits_data();
    void loanDialogLimits();
    void returnFromLoanToPosting();
    void unsavedWorkAsksFirst();
};

namespace {

// Read once at program start and expected inside new document numbers.
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

// visualRect is in viewport coordinates, so the click has to go to the viewport and not to the
// view itself.
void pickLot(QDialog &picker, int row)
{
    auto *list = child<QTableView>(&picker, "DBGridEh1");
    testui::doubleClick(list->viewport(), list->visualRect(list->model()->index(row, 1)).center());
}

// The lot picker: search every lot, take the first, leave.
auto takeFirstLot(QString *totals = nullptr)
{
    // Captures by value because the step runs after this function has returned. Only the pointer
    // is copied, so the string behind totals must outlive the script.
    return [=](QDialog &picker) {
        testui::type(&picker, "bsSkinEdit1", QString());
        press(&picker, "bsSkinButton2");
        // The totals arrive some time after the search, so the label is read only once
        // waitForTotals reports them.
        if (totals && testui::waitForTotals(&picker))
            *totals = child<QLabel>(&picker, "bsSkinStdLabel9")->text();
        // The dialog for quantity and price is served by the step queued after this one.
        pickLot(picker, 0);
        press(&picker, "bsSkinButton4");
        // Hands back the result that the picker's own button has set.
        return picker.result();
    };
}

} // namespace

void TestLoanWindows::initTestCase()
{
    QVERIFY(testfiles::enterSourceTree());
    CurrentUserName = QStringLiteral("张三");
    CurrentRights = QStringLiteral("H4H5W");
}

void TestLoanWindows::loanFromLotPickerToPosting()
{
    // Makes both windows known to the registry by name; the windows below are still built
    // directly.
    registerStockMoveWindows();
    QVERIFY(windows::hasWindow(QStringLiteral("Tloan")) && windows::hasWindow(QStringLiteral("Treturnloan")));
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name) VALUES ('泽尔莫拉轴承有限公司')"));
    addLot(db, QStringLiteral("ST_1|1|10|0|2.5"));
    addStockTotal(db, 10);
    msgbox::ScriptedResponder boxes;
    Tloan w(db);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("借出单"));
    QCOMPARE(text(&w, "bsSkinEdit3"), QStringLiteral("张三"));
    // These are the save and post buttons, which stay off as long as no document has been started.
    QVERIFY(!enabled(&w, "bsSkinButton4") && !enabled(&w, "bsSkinButton6"));

    press(&w, "bsSkinButton1");
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));
    testui::type(&w, "bsSkinEdit2", kCustomer);

    modal::Script script;
    QString totals;
    // Steps are used up in the order they are queued: the picker first, then the line dialog.
    script.then(takeFirstLot(&totals));
    script.then(enterLine(QStringLiteral("3"), QStringLiteral("2.5")));
    w.grid()->setCurrentCell(loan::Model, 1);
    doubleClickCell(*w.grid(), loan::Model, 1);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(totals, QStringLiteral("10"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("执行成功! ")});
    QCOMPARE(cells(w, 1, {loan::Model, loan::Company, loan::Price, loan::Quantity, loan::StockId, loan::Depot, loan::Stid}),
             QStringLiteral("6204|SKF|2.5|3|ST_1|一号库|1"));
    typeInto(*w.grid(), loan::Remark, 1, QStringLiteral("demo"));

    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行操作成功! ")}));
    // The database is empty, so this is number 001 of the day.
    const QString number = QStringLiteral("lo_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    // The price was 2.5 before the save and is 2.50 now, so the save also rewrites the cells.
    QCOMPARE(cells(w, 1, {loan::Price, loan::Remark}), QStringLiteral("2.50|demo"));
    QCOMPARE(w.state(), DocumentEditor::State::Saved);
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel7")->text(), QStringLiteral("3.00"));

    // The preview shows the saved draft.
    boxes.clear();
    int pages = 0;
    script.then(testui::readPreview(nullptr, &pages));
    press(&w, "bsSkinButton7");
    QCOMPARE(script.pending(), 0);
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    QCOMPARE(pages, 1);

    boxes.answer(true);
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要借出吗？"), QStringLiteral("执行操作成功! ")}));
    // Posting moves 3 of 10 pieces from stock to lent, and the total follows the stock that is
    // left: 7 × 2.5 = 17.5.
    QCOMPARE(lots(db), QStringList{QStringLiteral("ST_1|7|3|17.5")});
    // The line now stands in loantable2 with nothing given back yet.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT loanid, remark, alquantity FROM loantable2")),
             QStringList{number + QStringLiteral("|demo|0")});
    // The window lets go of the posted loan and is ready for another one.
    QCOMPARE(w.lineCount(), 0);
    QCOMPARE(text(&w, "bsSkinEdit1"), QString());
    QCOMPARE(w.state(), DocumentEditor::State::Idle);
}

void TestLoanWindows::loanDialogLimits_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("written");
    // The lent quantity of the lot plays no part: 10 of 10 available pass.
    QTest::newRow("all available") << "10" << "2" << "执行成功! " << "10";
    QTest::newRow("above available") << "11" << "2" << "借出数量大于库存不能执行，请重输在确定! " << "";
    QTest::newRow("no price") << "1" << "" << "数量和销售价格不能为空! " << "";
    QTest::newRow("zero passes the dialog") << "0" << "2" << "执行成功! " << "0";
}

void TestLoanWindows::loanDialogLimits()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, box);
    QFETCH(QString, written);
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    // Ten in stock and five lent, so a limit that subtracted the lent pieces would show up as a
    // refusal of 10.
    addLot(db, QStringLiteral("ST_1|1|10|5|2.5"));
    msgbox::ScriptedResponder boxes;
    Tloan w(db);
    w.show();
    press(&w, "bsSkinButton1");
    modal::Script script;
    script.then(takeFirstLot());
    script.then([&](QDialog &dialog) {
        // enterLine only builds a step; it is called here at once, so that a refused dialog can be
        // dealt with in the same step.
        enterLine(quantity, price)(dialog);
        // A refused entry leaves the dialog open. It has to be cancelled, or the picker behind it
        // could never be left.
        if (dialog.isVisible())
            press(&dialog, "bsSkinButton2"); // refused: 取消
        return dialog.result();
    });
    w.grid()->setCurrentCell(loan::Model, 1);
    doubleClickCell(*w.grid(), loan::Model, 1);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(boxes.texts(), QStringList{box});
    // Stays empty after a refusal, so a rejected quantity does not reach the grid.
    QCOMPARE(w.cell(loan::Quantity, 1), written);
}

void TestLoanWindows::returnFromLoanToPosting()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    addLot(db, QStringLiteral("ST_1|1|10|0|2"));
    // Both lines draw on the same lot: 4 + 2 lent leave 4 in stock, worth 8.
    const QString loanid = postLoan(db, {loanLine(4), loanLine(2)});
    msgbox::ScriptedResponder boxes;
    Treturnloan w(db);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("归还单"));
    QCOMPARE(child<QPushButton>(&w, "bsSkinButton2")->text(), QStringLiteral("编缉"));
    press(&w, "bsSkinButton1");

    modal::Script script;
    script.then([](QDialog &picker) {
        // No closing button is pressed here: the double click on the loan ends the picker by
        // itself.
        press(&picker, "bsSkinButton1");
        testui::doubleClickRow(child<QTableView>(&picker, "DBGridEh1"), 0);
        return picker.result();
    });
    testui::doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(&w, "bsSkinEdit2"), loanid);
    QCOMPARE(text(&w, "bsSkinEdit3"), kCustomer);
    using namespace returnloan;
    // The loan line arrives with its full open quantity of 4, nothing returned so far, and the
    // keys that tie it to its lot and its loan line.
    QCOMPARE(cells(w, 1, {Model, Quantity, Taskman, StockId, Returned, Lent, Stid, LoanLineKey}),
             QStringLiteral("6204|4|张三|ST_1|0|4|1|1"));
    QVERIFY(!w.grid()->isColumnEditable(Lent));
    // Only the first line goes back, and only 3 of it.
    w.grid()->changeLines([](GridLines &lines) { lines.clearRow(2); });
    // Emptied first, so that the typed 3 stands alone and does not join the 4 already in the cell.
    w.grid()->setCell(Quantity, 1, QString());
    typeInto(*w.grid(), Quantity, 1, QStringLiteral("3"));

    boxes.answer(true);
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要保存记录吗？"), QStringLiteral("执行操作成功! ")}));
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("rl_") + kToday + QStringLiteral("001"));

    boxes.clear();
    int pages = 0;
    script.then(testui::readPreview(nullptr, &pages));
    press(&w, "bsSkinButton7");
    QCOMPARE(script.pending(), 0);
    QCOMPARE(pages, 1);

    boxes.answer(true);
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("确认要归还吗？"), QStringLiteral("执行操作成功! ")}));
    // The 3 pieces go back into the lot: 4 + 3 = 7 in stock, 6 - 3 = 3 still lent, and 7 × 2 = 14.
    QCOMPARE(lots(db), QStringList{QStringLiteral("ST_1|7|3|14")});
    // Only the first loan line is credited; the one cleared from the return keeps 0.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno, alquantity FROM loantable2 ORDER BY mno")),
             (QStringList{QStringLiteral("1|3"), QStringLiteral("2|0")}));
    QCOMPARE(w.state(), DocumentEditor::State::Idle);
}

void TestLoanWindows::unsavedWorkAsksFirst()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    // Leaves one draft in loantable, the row that the count at the end expects to find alone.
    saveLoan(db, {loanLine(2)});
    msgbox::ScriptedResponder boxes;
    Tloan w(db);
    w.show();
    press(&w, "bsSkinButton1");
    // A new document with just a customer already counts as unsaved work.
    testui::type(&w, "bsSkinEdit2", kCustomer);

    // Loading a draft over unsaved work asks; No keeps the window as it is.
    boxes.answer(false);
    // No script step is queued, since after a No the picker must not open.
    testui::doubleClick(child<QLineEdit>(&w, "bsSkinEdit1"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("你确认不保存记录吗？")});
    QCOMPARE(text(&w, "bsSkinEdit2"), kCustomer);

    // 退出 asks too; No keeps the window open.
    boxes.clear();
    boxes.answer(false);
    press(&w, "bsSkinButton9");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("你确认不保存记录吗？")});
    QVERIFY(w.isVisible());

    // A line without its quantity is refused, not dropped.
    boxes.clear();
    w.grid()->writeLine(1, loanLine(1).toCells());
    // Leaves a line that has a model but no quantity.
    w.grid()->setCell(loan::Quantity, 1, QString());
    press(&w, "bsSkinButton4");
    // The refusal is the only box, so the check comes before the question whether to save.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("请把信息填写完整,才能进行保存。")});
    QCOMPARE(w.cell(loan::Model, 1), kModel);
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM loantable")).toInt(), 1);
}

QTEST_MAIN(TestLoanWindows)
#include "tst_loan_windows.moc"
