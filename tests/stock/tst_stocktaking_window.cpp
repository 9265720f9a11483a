/*
 * Drives the stocktaking window TInventorying through its named widgets and checks the message
 * boxes it raises, the cells of its grid and the rows left in the database. The tests open their
 * own scratch schemas and build the window over that connection, with lots and totals put in first
 * where they are needed. A dialog blocks the call that opens it, so its handler is queued in a
 * modal::Script before the click, and the pending count shows whether the steps were used up. The
 * tests share the global user and rights, which the last test changes and clears.
 */
#include "Frm_Inventorying.h"
#include "InventoryGrid.h"
#include "LoanFixture.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "Rights.h"
#include "Sql.h"
#include "StockMovesWindows.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace loanfixture;
using namespace inventory;
using testui::cells;
using testui::child;
using testui::doubleClickCell;
using testui::press;
using testui::text;

// The stocktaking window driven as a user does: lines from the lot picker
// through the line dialog, saved without a question, posted as saved;
// a fraction refused at save; drafts loaded through the draft picker.
class TestStocktakingWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the slots in the order declared, with initTestCase first.
    // queryOpensStocktakingHistory leaves CurrentRights empty, so a test placed after it does not
    // have the rights set at the start.
    void initTestCase();
    void linesFromLotPickerToPosting();
    void fractionRefusedAtSave();
    void postingTakesWhatWasSaved();
    void draftPickerLoadsIntoItsWindow();
    void queryOpensStocktakingHistory();
};

namespace {

// Read once at program start. The expected document numbers are built from it and match as long as
// the save falls on the same day.
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

// The line dialog: the difference, then 确定; 取消 when still open.
modal::Script::Step enterCount(const QString &quantity)
{
    // Captured by value: the step runs later, from inside the dialog's event loop, when the
    // argument of enterCount may be gone.
    return [=](QDialog &dialog) {
        QTest::keyClicks(child<QLineEdit>(&dialog, "bsSkinEdit1"), quantity);
        press(&dialog, "bsSkinButton1");
        // A refused entry leaves the dialog open. Unless it is cancelled here, its event loop goes
        // on and the picker beneath it never gets control back.
        if (dialog.isVisible())
            press(&dialog, "bsSkinButton2");
        return dialog.result();
    };
}

// The lot picker: search every lot, take the listed ones in turn, leave.
modal::Script::Step takeLots(QList<int> rows)
{
    // A double click on a lot opens the line dialog, which the next step of the script answers
    // while this step is still waiting in its loop. The steps for the line dialogs therefore
    // follow takeLots in the list, one for each row taken.
    return [=](QDialog &picker) {
        press(&picker, "bsSkinButton2");
        auto *list = child<QTableView>(&picker, "DBGridEh1");
        for (int row : rows)
            testui::doubleClick(list->viewport(), list->visualRect(list->model()->index(row, 1)).center());
        press(&picker, "bsSkinButton4");
        return picker.result();
    };
}

// Lots of 6204 (3 oldest, then 4) and of 6205 (2).
void addLots(Database &db)
{
    // pricecost and inprice both get the one price, and total is quantity times price, so ST_1
    // starts at 3 × 80 = 240.
    const auto lot = [&db](const char *model, const char *stockid, int quantity, double inprice, const char *day) {
        sql::exec(db,
                  QStringLiteral("INSERT INTO storagedetail (stockid, stid, model, company, depot, quantity, "
                                 "loanquantity, pricecost, inprice, total, stocktime, retail, job, minprice, unit, "
                                 "class, pack) VALUES (?, 1, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 0, 0, '套', 'P0', '纸盒')"),
                  {QLatin1String(stockid), QLatin1String(model), kBrand, kDepot, quantity, inprice, inprice,
                   quantity * inprice, QLatin1String(day)});
    };
    lot("6204", "ST_1", 3, 80, "2024-01-01");
    lot("6204", "ST_2", 4, 90, "2024-02-01");
    lot("6205", "ST_3", 2, 50, "2024-01-01");
    // The totals have to agree with the lots above: 3 + 4 = 7 for 6204 and 2 for 6205. A lot added
    // there needs its quantity added here.
    for (const char *model : {"6204", "6205"})
        sql::exec(db, QStringLiteral("INSERT INTO storage (model, company, depot, quantity) VALUES (?, ?, ?, ?)"),
                  {QLatin1String(model), kBrand, kDepot, QLatin1String(model) == QLatin1String("6204") ? 7 : 2});
}

// Opens the lot picker on the model cell of the row and runs the steps.
void pickFromRow(TInventorying &w, int row, const QList<modal::Script::Step> &steps)
{
    // The script has to exist before the double click, which returns only after the dialogs have
    // closed.
    modal::Script script;
    for (const modal::Script::Step &step : steps)
        script.then(step);
    w.grid()->setCurrentCell(Model, row);
    doubleClickCell(*w.grid(), Model, row);
    // A failed comparison in a helper is recorded but returns only from the helper; the calling
    // test goes on.
    QCOMPARE(script.pending(), 0);
}

QStringList lotRows(Database &db)
{
    return testdb::rowTexts(db, QStringLiteral("SELECT stockid, quantity, total FROM storagedetail ORDER BY stockid"));
}

} // namespace

void TestStocktakingWindow::initTestCase()
{
    QVERIFY(testfiles::enterSourceTree());
    CurrentUserName = QStringLiteral("张三");
    CurrentRights = QStringLiteral("EW");
}

void TestStocktakingWindow::linesFromLotPickerToPosting()
{
    registerStockMoveWindows();
    QVERIFY(windows::hasWindow(QStringLiteral("TInventorying")));
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    addLots(db);
    msgbox::ScriptedResponder boxes;
    TInventorying w(db);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("库存盘点"));
    QCOMPARE(child<QComboBox>(&w, "ComboBox1")->currentText(), QStringLiteral("正常盘库"));
    QVERIFY(!testui::enabled(&w, "bsSkinButton6"));

    press(&w, "bsSkinButton1");
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));
    // 新增 also clears the kind shown at the start. It is chosen again before the lines, and the
    // save writes it to both lines as remark1.
    QCOMPARE(child<QComboBox>(&w, "ComboBox1")->currentText(), QString());
    child<QComboBox>(&w, "ComboBox1")->setCurrentText(QStringLiteral("公司报损"));
    // One opening of the picker fills row 1, then row 2; an empty
    // difference keeps the dialog open.
    pickFromRow(w, 1, {takeLots({0, 2, 2}), enterCount(QStringLiteral("5")), enterCount(QString()),
                       enterCount(QStringLiteral("-1"))});
    // Three takes give three messages: the 6204 lot with 5, the 6205 lot with no entry, which is
    // refused and cancelled, and the 6205 lot again with -1. That is why row index 2 is taken
    // twice.
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("执行成功! "), QStringLiteral("数量和销售价格不能为空! "),
                                         QStringLiteral("执行成功! ")}));
    // 5 is more than either lot of 6204 holds (3 and 4), yet the line is accepted: it is spread
    // over the lots only at the posting.
    QCOMPARE(cells(w, 1, {Model, Company, Quantity, Depot, Class, Pack, Unit}),
             QStringLiteral("6204|SKF|5|一号库|P0|纸盒|套"));
    QCOMPARE(cells(w, 2, {Model, Quantity}), QStringLiteral("6205|-1"));

    // A filled row is never replaced unasked.
    boxes.clear();
    // Set before the picker opens, since the question is raised while the dialogs are running. The
    // refusal keeps the 5 and drops the 9.
    boxes.answer(false);
    pickFromRow(w, 1, {takeLots({0}), enterCount(QStringLiteral("9"))});
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("该行已有数据，是否替换？")});
    QCOMPARE(cells(w, 1, {Model, Quantity}), QStringLiteral("6204|5"));

    // Saved without a question.
    boxes.clear();
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("执行操作成功! ")});
    const QString number = QStringLiteral("In_") + kToday + QStringLiteral("001");
    QCOMPARE(text(&w, "bsSkinEdit1"), number);
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno, model, quantity, remark1 FROM Inventorytable ORDER BY mno")),
             (QStringList{QStringLiteral("1|6204|5|公司报损"), QStringLiteral("2|6205|-1|公司报损")}));
    QVERIFY(testui::enabled(&w, "bsSkinButton6"));

    // 打印 shows the saved draft.
    {
        boxes.clear();
        int pages = 0;
        QString title;
        modal::Script script;
        script.then(testui::readPreview(&title, &pages));
        press(&w, "bsSkinButton7");
        QCOMPARE(script.pending(), 0);
        QCOMPARE(pages, 1);
        QCOMPARE(boxes.texts(), QStringList());
    }

    // Posted without a question.
    boxes.clear();
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("执行操作成功! ")});
    // A positive difference takes stock out, oldest lot first: 5 empties ST_1 (3) and takes 2 of
    // ST_2, leaving 2 × 90 = 180. A negative one puts stock in: -1 raises ST_3 from 2 to 3, worth
    // 3 × 50 = 150.
    QCOMPARE(lotRows(db), (QStringList{"ST_1|0|0", "ST_2|2|180", "ST_3|3|150"}));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT model, quantity FROM storage ORDER BY model")),
             (QStringList{"6204|2", "6205|3"}));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT Inventoryid, quantity FROM Inventorytable2 ORDER BY quantity")),
             (QStringList{number + "|-1", number + "|5"}));
    QCOMPARE(w.state(), DocumentEditor::State::Idle);
    QCOMPARE(text(&w, "bsSkinEdit1"), QString());

    // 执行 on an empty document.
    boxes.clear();
    press(&w, "bsSkinButton1");
    // This press brings no box; the single text collected below comes from saving a document
    // without lines.
    press(&w, "bsSkinButton6");
    QVERIFY(!testui::enabled(&w, "bsSkinButton6"));
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("请填写信息，然后在保存! ")});
}

void TestStocktakingWindow::fractionRefusedAtSave()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    addLots(db);
    msgbox::ScriptedResponder boxes;
    TInventorying w(db);
    press(&w, "bsSkinButton1");
    pickFromRow(w, 1, {takeLots({0}), enterCount(QStringLiteral("1.5"))});
    boxes.clear();
    press(&w, "bsSkinButton4");
    // The line dialog took 1.5 as it was typed; the save is the step that insists on a whole
    // number.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("输入的数据有误! \n原因：“1.5”不是有效的整数。")});
    // No number spent, nothing stored, the line kept.
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("新增单据"));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT COUNT(*) FROM Inventorytable")), QStringList{"0"});
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT COUNT(*) FROM Inventoryid")), QStringList{"0"});
    QCOMPARE(cells(w, 1, {Model, Quantity}), QStringLiteral("6204|1.5"));

    QVERIFY(w.grid()->setCell(Quantity, 1, QStringLiteral("2")));
    boxes.clear();
    press(&w, "bsSkinButton4");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("执行操作成功! ")});
    // Still 001, so the refused save has not used up a number.
    QCOMPARE(text(&w, "bsSkinEdit1"), QStringLiteral("In_") + kToday + QStringLiteral("001"));
}

void TestStocktakingWindow::postingTakesWhatWasSaved()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    addLots(db);
    msgbox::ScriptedResponder boxes;
    TInventorying w(db);
    press(&w, "bsSkinButton1");
    pickFromRow(w, 1, {takeLots({0}), enterCount(QStringLiteral("5"))});
    press(&w, "bsSkinButton4");
    // A saved document's lines are not typed into.
    QCOMPARE(w.grid()->mode(), StringGrid::Mode::View);
    // A change the window holds anyway is saved before the posting, which
    // posts what was saved.
    QVERIFY(w.grid()->setCell(Quantity, 1, QStringLiteral("2")));
    // setCell gets past the view mode, which stops typing only, so the window now holds 2 while
    // the saved line still has 5.
    QVERIFY(w.holdsUnsavedChanges());
    boxes.clear();
    press(&w, "bsSkinButton6");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("执行操作成功! ")});
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quantity FROM Inventorytable2")), QStringList{"2"});
    // The 2 come from ST_1 alone: 3 - 2 = 1, worth 80. Posting the 5 saved first would have
    // emptied ST_1 and cut into ST_2.
    QCOMPARE(lotRows(db), (QStringList{"ST_1|1|80", "ST_2|4|360", "ST_3|2|100"}));
}

void TestStocktakingWindow::draftPickerLoadsIntoItsWindow()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    addLots(db);
    msgbox::ScriptedResponder boxes;
    TInventorying saved(db);
    press(&saved, "bsSkinButton1");
    child<QLineEdit>(&saved, "Edit2")->setText(QStringLiteral("年终"));
    pickFromRow(saved, 1, {takeLots({2}), enterCount(QStringLiteral("-2"))});
    press(&saved, "bsSkinButton4");
    const QString number = text(&saved, "bsSkinEdit1");

    TInventorying other(db);
    // Cancelled: the window stays as it was.
    {
        modal::Script script;
        script.then([](QDialog &picker) {
            press(&picker, "Button2");
            return picker.result();
        });
        testui::doubleClick(child<QLineEdit>(&other, "bsSkinEdit1"));
        QCOMPARE(script.pending(), 0);
    }
    QCOMPARE(text(&other, "bsSkinEdit1"), QString());
    QCOMPARE(other.state(), DocumentEditor::State::Idle);

    modal::Script script;
    script.then([](QDialog &picker) {
        testui::type(&picker, "Edit1", QStringLiteral("6205"));
        press(&picker, "Button1");
        testui::doubleClickRow(child<QTableWidget>(&picker, "DBGridEh1"), 0);
        return picker.result();
    });
    testui::doubleClick(child<QLineEdit>(&other, "bsSkinEdit1"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(&other, "bsSkinEdit1"), number);
    QCOMPARE(text(&other, "Edit2"), QStringLiteral("年终"));
    // Empty, not the 正常盘库 a window starts with: no kind was chosen after 新增 cleared it, and the
    // load shows what was saved.
    QCOMPARE(child<QComboBox>(&other, "ComboBox1")->currentText(), QString());
    QCOMPARE(cells(other, 1, {Model, Quantity, Depot}), QStringLiteral("6205|-2|一号库"));
    QCOMPARE(other.state(), DocumentEditor::State::Loaded);
    // The line of saved is in row 1, so an empty row 2 shows that the load has not added anything
    // to that window.
    QCOMPARE(cells(saved, 2, {Model}), QString());
}

void TestStocktakingWindow::queryOpensStocktakingHistory()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, stockMovesCatalogue());
    const QString history = QStringLiteral("Tindex_inventory");
    // The registry is shared by the tests of this program, so a window that may already be
    // registered under this name is taken out before the bare dialog goes in.
    windows::unregisterWindow(history);
    windows::registerWindow(history, [](QWidget *parent) -> QWidget * {
        auto *dialog = new QDialog(parent);
        dialog->setObjectName(QStringLiteral("stocktakingHistory"));
        return dialog;
    });
    TInventorying w(db);
    // Its history is a daily query: guarded by "J3" as the menu guards it.
    msgbox::ScriptedResponder boxes;
    CurrentRights = QStringLiteral("E");
    press(&w, "bsSkinButton8");
    QCOMPARE(boxes.texts(), QStringList{rights::refusalText});
    CurrentRights = QStringLiteral("EJ3");
    QString opened;
    modal::Script script;
    // The name is read to prove which window opened. reject() then ends the dialog's loop; without
    // it the press on bsSkinButton8 would not return.
    script.then([&opened](QDialog &dialog) {
        opened = dialog.objectName();
        dialog.reject();
        return dialog.result();
    });
    press(&w, "bsSkinButton8");
    QCOMPARE(script.pending(), 0);
    QCOMPARE(opened, QStringLiteral("stocktakingHistory"));
    CurrentRights.clear();
    windows::unregisterWindow(history);
}

QTEST_MAIN(TestStocktakingWindow)
#include "tst_stocktaking_window.moc"
