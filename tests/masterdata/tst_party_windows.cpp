/*
 * Drives the list windows, dialogs and pickers through their widgets and checks the grid, the
 * message texts and the database after each action. A modal dialog blocks its caller, so what
 * happens inside it is queued first in a modal::Script; the dialogs then take the steps in the
 * order they open, nested ones included. msgbox::ScriptedResponder records the message boxes and
 * answers the questions. Parties found by a search are inserted by plain SQL, while those made in
 * the add dialogs go through the window's own save.
 */
#include "DataModuleFixture.h"
#include "Frm_client.h"
#include "Frm_client_select.h"
#include "Frm_supplier.h"
#include "Frm_supplier3.h"
#include "MasterdataFixture.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberFormat.h"
#include "PartyDialog.h"
#include "PartyPrint.h"
#include "PartyRecords.h"
#include "PartyWindows.h"
#include "PdfText.h"
#include "QueryCode.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace testui;

// The customer and supplier windows driven as a user does: the lists with
// their add and modify dialogs, the pickers, and the printed list.
class TestPartyWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before the other slots and skips them if it fails, so no test starts from
    // the wrong directory.
    void initTestCase();
    void listsOpenByName();
    void additionsAreSavedTogether();
    void savingStoredRowsIsRefused();
    void badCreditLosesNothing();
    void enterSelectsTheNextField_data();
    void enterSelectsTheNextField();
    void gridRowsAfterSearch_data();
    void gridRowsAfterSearch();
    void modifyRenamesAllOrNothing_data();
    void modifyRenamesAllOrNothing();
    void deleteTakesOnlyThatRow();
    void customerPickReturnsToItsOpener();
    void supplierPickerSearch();
    void printedListInPdf();
};

namespace {

// The add dialog issues ids for the current day, so the expected ones are built from the same
// date.
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

void addParty(Database &db, PartyKind kind, const QString &id, const QString &name, const QString &street = {})
{
    const PartyTable &s = partyTable(kind);
    // Fills the columns that the dialogs, pickers and the printed list show, with the query code
    // derived from the name as the add dialog derives it. Region and street are asked for by kind,
    // because the two party tables do not use the same columns for them; a customer's region is in
    // address.
    sql::exec(db,
              QStringLiteral("INSERT INTO %1 (%2, name, code, calling, %3, %4, telephone, fax, taskman, postcode, "
                             "bankname, banknumber, noth, remark, cash, honortotal, ArrearCash) "
                             "VALUES (?, ?, ?, '冶金', '华东', ?, '021-555', '021-556', '王工', '200000', '工行', "
                             "'6222', 'T001', '老客户', 30, 100000, 12.5)")
                  .arg(s.table, s.idColumn, s.regionColumn(), s.streetColumn()),
              {id, name, QueryCodeOf(name), street});
}

// The warning names the class of the dialog that opened instead, which shows at once that the
// script's steps and the dialogs have got out of step.
TPartyDialog *partyDialog(QDialog &dialog)
{
    auto *d = qobject_cast<TPartyDialog *>(&dialog);
    if (!d)
        qWarning("not a party dialog: %s", dialog.metaObject()->className());
    return d;
}

// A modal step: fill the add dialog and press 保存.
auto fillAndSave(const QString &name, const QString &industry = QStringLiteral("冶金"),
                 const QString &region = QStringLiteral("华东"))
{
    // The step runs later, when the window opens the dialog, so it captures by value; references
    // to the caller's temporary strings would be gone by then.
    return [=](QDialog &dialog) {
        TPartyDialog *d = partyDialog(dialog);
        d->field(QStringLiteral("name"))->setText(name);
        d->field(QStringLiteral("calling"))->setText(industry);
        d->field(partyTable(d->kind()).regionColumn())->setText(region);
        // Buttons are found by object name: in the party dialogs bsSkinButton1 is 保存 and
        // bsSkinButton2 is 退出.
        press(&dialog, "bsSkinButton1");
        return dialog.result();
    };
}

// Rows as "a|b|c", numbers in their shortest form, sorted.
QStringList stored(Database &db, const QString &select)
{
    QStringList rows = testdb::rowTexts(db, select);
    rows.sort();
    return rows;
}

// Gives direct access to the table widget, whose rows count from 0. The window's own cellText(),
// gridRow() and selectCell() count parties from 1, so item(0, 16) and cellText(1, 16) are the same
// cell.
QTableWidget *gridOf(QWidget &window)
{
    return child<QTableWidget>(&window, "StringGrid1");
}

} // namespace

void TestPartyWindows::initTestCase()
{
    // The layouts are read from Report/ under the working directory.
    QVERIFY(testfiles::enterSourceTree());
}

void TestPartyWindows::listsOpenByName()
{
    TESTDB_OPEN_SQLITE(scratch);
    // createWindow() is given no database, unlike the windows built directly elsewhere, so the
    // data module is set up before the first window is created.
    ScratchDataModule module(scratch, masterdataCatalogue());
    QVERIFY(module.ready());
    registerPartyWindows();
    msgbox::ScriptedResponder boxes;
    for (const auto &[className, caption] : {std::pair{"Tclient", "新增客户"}, std::pair{"Tsupplier", "新增供应商"}}) {
        std::unique_ptr<QWidget> window(windows::createWindow(QLatin1String(className), nullptr));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString::fromUtf8(caption));
        QVERIFY(!qobject_cast<QDialog *>(window.get())); // modeless
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        auto *list = qobject_cast<TPartyList *>(window.get());
        // The row count at opening, for both kinds. A search may change it, see
        // gridRowsAfterSearch_data().
        QCOMPARE(list->gridRowCount(), 101);
        QVERIFY(!gridOf(*window)->isEnabled());
        // A list opens for viewing: adding, saving and cancelling stay disabled until 编辑 is
        // pressed.
        for (const char *off : {"addButton", "saveButton", "cancelButton"})
            QVERIFY(!child<QPushButton>(window.get(), off)->isEnabled());
        // Takes the class out of the registry again, so that the registration does not outlive
        // this test.
        windows::unregisterWindow(QLatin1String(className));
    }
    QVERIFY(boxes.shown().isEmpty());
}

void TestPartyWindows::additionsAreSavedTogether()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    // The industry picker lists these rows, counted from 0, so row 1 is 机械. It differs from the
    // industry fillAndSave() types in, which lets the stored rows tell the two additions apart.
    sql::exec(db, QStringLiteral("INSERT INTO calling (callingid, type) VALUES ('001', '冶金'), ('002', '机械')"));
    msgbox::ScriptedResponder boxes;
    Tclient w(db);
    // Adding is disabled until editing is switched on.
    w.editClick();

    modal::Script script;
    // First addition: the pickers and the remark dialog fill their fields; the
    // code follows the name; a missing region is refused.
    script.then([&](QDialog &dialog) {
        TPartyDialog *d = partyDialog(dialog);
        auto text = [d](const char *column) { return d->field(QLatin1String(column))->text(); };
        // QCOMPARE and QVERIFY leave the function they stand in with a plain return, which a step
        // that returns a result cannot do. Inside this small lambda a failed check ends only the
        // checks, and the step still goes on to press a button and close the dialog.
        [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("客户新增"));
            QCOMPARE(text("cash"), QStringLiteral("30"));
            QCOMPARE(text("honortotal"), QStringLiteral("100000"));
            d->field(QStringLiteral("name"))->setText(QStringLiteral("上海轴承公司"));
            QCOMPARE(text("code"), QStringLiteral("SHZCGS"));
            // The name is changed once more to show that the code follows each change: SHZCGS
            // becomes BJZCGS.
            d->field(QStringLiteral("name"))->setText(QStringLiteral("北京轴承公司"));
            QCOMPARE(text("code"), QStringLiteral("BJZCGS"));
            doubleClick(d->field(QStringLiteral("calling"))); // picks row 1: 机械
            doubleClick(d->field(QStringLiteral("calling"))); // left with 退出: stays 机械
            QCOMPARE(text("calling"), QStringLiteral("机械"));
            doubleClick(d->field(QStringLiteral("remark")));
            QCOMPARE(text("remark"), QStringLiteral("按月结算"));
        }();
        // Region is the one required field still empty. The refusal must leave the dialog open,
        // since the next lines fill the region and press the same button again.
        press(&dialog, "bsSkinButton1");
        [&] { QVERIFY(boxes.sawText(QStringLiteral("请添写完整的信息! "))); }();
        d->field(QStringLiteral("address"))->setText(QStringLiteral("华北"));
        press(&dialog, "bsSkinButton1");
        return dialog.result();
    });
    // These three steps belong to dialogs opened from within the first one: the industry picker
    // twice, then the remark memo. They are queued before addClick(), because that call returns
    // only when the add dialog has closed.
    script.then(pickRow(1));
    script.then(pressExit());
    script.then([](QDialog &memo) {
        child<QPlainTextEdit>(&memo, "bsSkinMemo1")->setPlainText(QStringLiteral("按月结算"));
        press(&memo, "bsSkinButton1");
        return memo.result();
    });
    w.addClick();
    // The second addition keeps the first; a third one is left with 退出.
    script.then(fillAndSave(QStringLiteral("天津轴承")));
    w.addClick();
    script.then([](QDialog &dialog) {
        press(&dialog, "bsSkinButton2");
        return dialog.result();
    });
    w.addClick();
    // No step is left over, so all the expected dialogs really opened. The addition left with 退出
    // adds no row, which leaves two pending.
    QCOMPARE(script.pending(), 0);
    QCOMPARE(w.pendingAdditions(), 2);
    QCOMPARE(w.cellText(1, 3), QStringLiteral("北京轴承公司"));
    QCOMPARE(w.cellText(1, 18), QStringLiteral("cl_") + kToday + QStringLiteral("001"));
    QCOMPARE(w.cellText(2, 3), QStringLiteral("天津轴承"));
    // The second id is issued from the table, where the first is not stored yet.
    QCOMPARE(w.cellText(2, 18), QStringLiteral("cl_") + kToday + QStringLiteral("001"));

    // The refusal of the missing region is still recorded; without clearing it the comparison with
    // a single text would fail.
    boxes.clear();
    w.saveClick();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("执行成功! ")});
    QCOMPARE(stored(db, QStringLiteral("SELECT name, calling, address, code, remark, cash, honortotal, ArrearCash FROM clienttable2")),
             QStringList({QStringLiteral("北京轴承公司|机械|华北|BJZCGS|按月结算|30|100000|0"),
                           QStringLiteral("天津轴承|冶金|华东|TJZC||30|100000|0")}));
    // A row whose id was taken by the row before it gets the next.
    QCOMPARE(stored(db, QStringLiteral("SELECT clientid FROM clienttable2")),
             QStringList({QStringLiteral("cl_") + kToday + QStringLiteral("001"), QStringLiteral("cl_") + kToday + QStringLiteral("002")}));
    // The id issued during the save is written back to the grid. Otherwise the row would go on
    // showing 001, which belongs to the other customer.
    QCOMPARE(w.cellText(2, 18), QStringLiteral("cl_") + kToday + QStringLiteral("002"));
    QCOMPARE(w.pendingAdditions(), 0);
    QVERIFY(!child<QPushButton>(&w, "saveButton")->isEnabled());
}

void TestPartyWindows::savingStoredRowsIsRefused()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260101001"), QStringLiteral("甲"));
    msgbox::ScriptedResponder boxes;
    Tclient w(db);
    // The search text is empty, so the stored customer is listed. The grid then holds no addition,
    // only a row that is already in the table.
    w.searchClick();
    QCOMPARE(w.cellText(1, 3), QStringLiteral("甲"));
    // Amounts read from the table show two decimals; one typed into the add dialog stays as typed,
    // such as 500 in badCreditLosesNothing().
    QCOMPARE(w.cellText(1, 17), QStringLiteral("100000.00"));
    w.saveClick();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("对不起！该已存在，不能在保存! ")});
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM clienttable2")).toInt(), 1);
}

void TestPartyWindows::badCreditLosesNothing()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    msgbox::ScriptedResponder boxes;
    Tclient w(db);
    w.editClick();

    // The add dialog refuses a limit that is no number and keeps its fields.
    modal::Script script;
    script.then([&](QDialog &dialog) {
        TPartyDialog *d = partyDialog(dialog);
        // The middle character is the letter O, so this is no number. fillAndSave() does not touch
        // the limit, which is why it can fill the other fields afterwards and press 保存.
        d->field(QStringLiteral("honortotal"))->setText(QStringLiteral("1O0"));
        fillAndSave(QStringLiteral("甲"))(dialog);
        [&] {
            QVERIFY(dialog.isVisible());
            QCOMPARE(boxes.shown().size(), 1);
            QCOMPARE(boxes.shown()[0].kind, msgbox::Kind::Error);
            QVERIFY(boxes.shown()[0].text.contains(QStringLiteral("原因：信用额“1O0”")));
        }();
        // Only the limit is corrected. That the second press succeeds shows that name, industry
        // and region survived the refusal.
        d->field(QStringLiteral("honortotal"))->setText(QStringLiteral("500"));
        press(&dialog, "bsSkinButton1");
        return dialog.result();
    });
    w.addClick();
    QCOMPARE(w.cellText(1, 17), QStringLiteral("500"));

    // A credit cell emptied in the grid stops 保存 with a message; nothing is lost.
    gridOf(w)->item(0, 16)->setText(QString());
    // Clears the error shown by the add dialog, so that the one box counted below comes from the
    // save.
    boxes.clear();
    w.saveClick();
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].kind, msgbox::Kind::Error);
    QVERIFY(boxes.shown()[0].text.contains(QStringLiteral("原因：信用天数没有填写数值。")));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM clienttable2")).toInt(), 0);
    QCOMPARE(w.cellText(1, 3), QStringLiteral("甲"));
    // The grid's current cell moves to the credit days that are missing, so the user lands on the
    // value to correct.
    QCOMPARE(gridOf(w)->currentColumn(), 16);

    // The same addition is saved after the correction, without being entered again: 45 from the
    // grid and 500 from the dialog.
    gridOf(w)->item(0, 16)->setText(QStringLiteral("45"));
    boxes.clear();
    w.saveClick();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("执行成功! ")});
    QCOMPARE(stored(db, QStringLiteral("SELECT name, cash, honortotal FROM clienttable2")), QStringList{QStringLiteral("甲|45|500")});
}

void TestPartyWindows::enterSelectsTheNextField_data()
{
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("kept");
    // 100000 is the limit the add dialog starts with. Typed again without the selection, it would
    // become 100000100000.
    QTest::newRow("customer add: credit days to limit") << false << "cash" << "honortotal" << "100000";
    QTest::newRow("supplier modify: name to contact") << true << "name" << "taskman" << "Wang";
}

void TestPartyWindows::enterSelectsTheNextField()
{
    QFETCH(bool, supplier);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, kept);
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    // Used by the modify dialog only; the add dialog of the other row starts from its own
    // defaults.
    PartyRow row(PartyKind::Supplier);
    row.setValue(QStringLiteral("name"), QStringLiteral("甲"));
    row.setValue(QStringLiteral("taskman"), QStringLiteral("Wang"));
    std::unique_ptr<TPartyDialog> d;
    if (supplier)
        d = std::make_unique<Tmodifysupplier>(db, row);
    else
        d = std::make_unique<Tclient2>(db);
    d->show();
    // A widget receives keyboard focus only in an active window, so the test waits for that before
    // it sends the key; otherwise focusWidget() would not give the next field.
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));

    // The field Enter lands in has its kept text selected, so a value typed
    // again replaces it instead of being added to it.
    d->field(from)->setFocus();
    QTest::keyClick(d->field(from), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d->field(to));
    QCOMPARE(d->field(to)->selectedText(), kept);
    QTest::keyClicks(d->field(to), kept);
    QCOMPARE(d->field(to)->text(), kept);
}

void TestPartyWindows::gridRowsAfterSearch_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("rows");
    // The count includes one row besides the parties: 150 found need 151. A short customer list is
    // set to 100 rows, while 98 suppliers leave the 101 of the opening window. With 99 suppliers
    // the count becomes 99 + 1 = 100, one less than with 98, so both sides of that step are
    // tested.
    QTest::newRow("3 customers") << int(PartyKind::Customer) << 3 << 100;
    QTest::newRow("150 customers") << int(PartyKind::Customer) << 150 << 151;
    QTest::newRow("98 suppliers") << int(PartyKind::Supplier) << 98 << 101;
    QTest::newRow("99 suppliers") << int(PartyKind::Supplier) << 99 << 100;
    QTest::newRow("150 suppliers") << int(PartyKind::Supplier) << 150 << 151;
}

void TestPartyWindows::gridRowsAfterSearch()
{
    QFETCH(int, kind);
    QFETCH(int, found);
    QFETCH(int, rows);
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    const PartyKind k = PartyKind(kind);
    // The number is padded to three digits, giving ids from 20260101001 up to 20260101150 after
    // the prefix.
    for (int i = 1; i <= found; ++i)
        addParty(db, k, partyTable(k).idPrefix + QStringLiteral("20260101%1").arg(i, 3, 10, QLatin1Char('0')),
                 QStringLiteral("轴承%1").arg(i));
    msgbox::ScriptedResponder boxes;
    // The conditional operator needs a common type, and the two window classes do not convert to
    // each other; the cast makes both sides a TPartyList pointer.
    std::unique_ptr<TPartyList> w(k == PartyKind::Customer ? static_cast<TPartyList *>(new Tclient(db))
                                                           : new Tsupplier(db));
    w->searchClick();
    QCOMPARE(w->gridRowCount(), rows);
    QCOMPARE(w->filledRows(), found);
    QVERIFY(boxes.shown().isEmpty());

    // A search without a match says so and empties the grid; the rows of the search before must
    // not stay behind.
    type(w.get(), "searchEdit", QStringLiteral("无此"));
    w->searchClick();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("没有找到相应的记录! ")});
    QCOMPARE(w->filledRows(), 0);
}

void TestPartyWindows::modifyRenamesAllOrNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("customer") << int(PartyKind::Customer);
    QTest::newRow("supplier") << int(PartyKind::Supplier);
}

void TestPartyWindows::modifyRenamesAllOrNothing()
{
    QFETCH(int, kind);
    const PartyKind k = PartyKind(kind);
    const PartyTable &parties = partyTable(k);
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    addParty(db, k, parties.idPrefix + QStringLiteral("20260101001"), QStringLiteral("旧名"), QStringLiteral("南京路1号"));
    for (const PartyNameColumn &t : parties.renamed)
        sql::exec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES ('旧名')").arg(t.table, t.column));
    // Reads the name from all the document tables in one list. It can be used only until one of
    // them is dropped, after which the remaining tables are read in a loop of their own.
    auto documentNames = [&] {
        QStringList names;
        for (const PartyNameColumn &t : parties.renamed)
            names << testdb::rowTexts(db, QStringLiteral("SELECT %1 FROM %2").arg(t.column, t.table));
        return names;
    };

    msgbox::ScriptedResponder boxes;
    std::unique_ptr<TPartyList> w(k == PartyKind::Customer ? static_cast<TPartyList *>(new Tclient(db))
                                                           : new Tsupplier(db));
    // The window has to be laid out before the double-click below, which aims at the cell's
    // position on screen.
    w->show();
    w->searchClick();
    w->editClick();
    // The name is in column 3 for customers and 4 for suppliers, so the position is looked up by
    // kind.
    const int nameColumn = parties.position(QStringLiteral("name"));
    QTableWidget *grid = gridOf(*w);

    modal::Script script;
    script.then([&](QDialog &dialog) {
        TPartyDialog *d = partyDialog(dialog);
        // The dialog starts from the stored party. The street is a value given by this test, so it
        // also shows that the column was chosen rightly for the kind.
        [&] {
            QCOMPARE(d->mode(), TPartyDialog::Mode::Modify);
            QCOMPARE(d->field(parties.streetColumn())->text(), QStringLiteral("南京路1号"));
            QCOMPARE(d->field(QStringLiteral("remark"))->text(), QStringLiteral("老客户"));
        }();
        // The blank at the end must be gone in the grid, the party table and the documents alike.
        d->field(QStringLiteral("name"))->setText(QStringLiteral("新名 "));
        d->field(QStringLiteral("telephone"))->setText(QStringLiteral("010-1"));
        press(&dialog, "bsSkinButton1");
        return dialog.result();
    });
    // As a user does it: a click on the name, then a double-click.
    doubleClick(grid->viewport(), grid->visualRect(grid->model()->index(0, nameColumn)).center());
    QCOMPARE(script.pending(), 0);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("修改成功! ")});
    QCOMPARE(w->cellText(1, nameColumn), QStringLiteral("新名"));
    QCOMPARE(w->cellText(1, parties.position(QStringLiteral("telephone"))), QStringLiteral("010-1"));
    // Both kinds have four name columns in the documents, with one row inserted in each.
    QCOMPARE(documentNames(), QStringList(4, QStringLiteral("新名")));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT name, telephone, remark FROM %1").arg(parties.table)),
             QStringList{QStringLiteral("新名|010-1|老客户")});

    // One of the four tables fails: the party and every document keep the name.
    sql::exec(db, QStringLiteral("DROP TABLE %1").arg(parties.renamed[2].table));
    boxes.clear();
    script.then([&](QDialog &dialog) {
        partyDialog(dialog)->field(QStringLiteral("name"))->setText(QStringLiteral("第三名"));
        press(&dialog, "bsSkinButton1");
        [&] { QVERIFY(dialog.isVisible()); }(); // stays open to correct or leave
        press(&dialog, "bsSkinButton2");
        return dialog.result();
    });
    w->selectCell(1, nameColumn);
    w->gridDoubleClick();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("修改失败! ")});
    // The grid keeps the last name that was saved. It must not take over 第三名 from a dialog whose
    // save failed.
    QCOMPARE(w->cellText(1, nameColumn), QStringLiteral("新名"));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT name FROM %1").arg(parties.table)), QStringList{QStringLiteral("新名")});
    QStringList left;
    for (const PartyNameColumn &t : parties.renamed)
        if (t.table != parties.renamed[2].table)
            left << testdb::rowTexts(db, QStringLiteral("SELECT %1 FROM %2").arg(t.column, t.table));
    QCOMPARE(left, QStringList(3, QStringLiteral("新名")));

    // Without 编辑 a double-click on the name opens nothing.
    w->cancelClick(); // answered No: nothing happens
    QVERIFY(w->isEditing());
    // Now the question is answered Yes, and editing ends. The search and the chosen cell then set
    // up the same state in which the double-click opened the dialog before, so only the missing
    // edit mode can hold it back.
    boxes.answer(true);
    w->cancelClick();
    w->searchClick();
    w->selectCell(1, nameColumn);
    w->gridDoubleClick();
    // Counts dialogs that opened without a queued step; one opened by the last double-click would
    // show up here.
    QCOMPARE(script.unexpected(), 0);
}

void TestPartyWindows::deleteTakesOnlyThatRow()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    const QStringList names{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    for (int i = 0; i < names.size(); ++i)
        addParty(db, PartyKind::Supplier, QStringLiteral("su_2026010100%1").arg(i + 1), names[i]);
    msgbox::ScriptedResponder boxes;
    Tsupplier w(db);
    w.searchClick();

    // No row chosen yet.
    boxes.answer(true);
    // The search alone chooses no row, so the request ends with the hint and all three suppliers
    // remain.
    w.deleteClick();
    QCOMPARE(boxes.texts().last(), QStringLiteral("请正确选中一条记录，然后在进行删除! "));

    boxes.clear();
    boxes.answer(true);
    // Row 1 is 甲, the first supplier; column 4 is the name.
    w.selectCell(1, 4);
    w.deleteClick();
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("确认要删除记录吗？"), QStringLiteral("删除成功! ")}));
    // Sorted by code unit, 丙 comes before 乙, whereas the grid below keeps them in the order of
    // their ids.
    QCOMPARE(stored(db, QStringLiteral("SELECT name FROM suppliertable2")), QStringList({QStringLiteral("丙"), QStringLiteral("乙")}));
    // The other suppliers stay in the grid, moved up and numbered.
    QCOMPARE(w.filledRows(), 2);
    QCOMPARE(w.cellText(1, 4), QStringLiteral("乙"));
    // Column 0 holds the running number and is counted anew: 乙 was number 2 and is now 1. Row 3 is
    // blank, as only two suppliers are left.
    QCOMPARE(w.cellText(1, 0), QStringLiteral("1"));
    QCOMPARE(w.cellText(2, 4), QStringLiteral("丙"));
    QCOMPARE(w.cellText(3, 4), QString());
}

void TestPartyWindows::customerPickReturnsToItsOpener()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260101001"), QStringLiteral("上海轴承公司"), QStringLiteral("南京路1号"));
    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260101002"), QStringLiteral("北京轴承厂"), QStringLiteral("长安街2号"));
    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260101003"), QStringLiteral("天津五金"));
    msgbox::ScriptedResponder boxes;

    // Two windows of one kind, each with its own customer field.
    QLineEdit first, second;
    modal::Script script;
    script.then([](QDialog &dialog) {
        auto *grid = child<QTableWidget>(&dialog, "DBGridEh1");
        [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("请双击选中客户"));
            QCOMPARE(grid->rowCount(), 0); // empty until a search
        }();
        type(&dialog, "searchEdit", QStringLiteral("zc")); // the query code, any case
        press(&dialog, "searchButton");
        [&] {
            // The text fits the codes of both bearing customers but not the third one's. Column 5
            // shows the outstanding amount, 12.5 in the table, with two decimals.
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->item(1, 5)->text(), QStringLiteral("12.50"));
        }();
        // Rows count from 0, so this picks 北京轴承厂, the second of the two.
        return pickRow(1)(dialog);
    });
    // pick() returns the choice by value, so it belongs to this caller alone and no later picker
    // can change it.
    const std::optional<PickedCustomer> picked = Tclient_select::pick(db, nullptr);
    QVERIFY(picked);
    first.setText(picked->name);
    QCOMPARE(picked->name, QStringLiteral("北京轴承厂"));
    QCOMPARE(picked->address, QStringLiteral("长安街2号"));
    QCOMPARE(picked->region, QStringLiteral("华东"));
    QCOMPARE(picked->industry, QStringLiteral("冶金"));
    QCOMPARE(picked->contact, QStringLiteral("王工"));
    QCOMPARE(picked->taxNo, QStringLiteral("T001"));
    QCOMPARE(picked->bankNumber, QStringLiteral("6222"));

    // The second window's picker finds nothing and is left: its field stays,
    // and the first window's pick is not handed to it.
    second.setText(QStringLiteral("原客户"));
    script.then([](QDialog &dialog) {
        type(&dialog, "searchEdit", QStringLiteral("无此"));
        press(&dialog, "searchButton");
        return pressExit()(dialog);
    });
    // Built directly instead of through pick(), so that the picker can still be asked after it has
    // closed. Left without a choice it must report none and give an empty name.
    Tclient_select picker(db);
    modal::exec(picker);
    QVERIFY(!picker.picked());
    QCOMPARE(picker.GetPickedCustomerName(), QString());
    // The opener takes the name over only if something was picked; copying it regardless would
    // replace 原客户 with an empty text.
    if (picker.picked())
        second.setText(picker.GetPickedCustomerName());
    QCOMPARE(second.text(), QStringLiteral("原客户"));
    QCOMPARE(first.text(), QStringLiteral("北京轴承厂"));
    QVERIFY(boxes.shown().isEmpty()); // the customer picker says nothing about an empty result
}

void TestPartyWindows::supplierPickerSearch()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    addParty(db, PartyKind::Supplier, QStringLiteral("su_20260101001"), QStringLiteral("哈尔滨轴承"), QStringLiteral("中山路9号"));
    msgbox::ScriptedResponder boxes;
    modal::Script script;
    script.then([&](QDialog &dialog) {
        auto *grid = child<QTableWidget>(&dialog, "DBGridEh1");
        [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("请双击选中供应商"));
            QVERIFY(!grid->isEnabled());
        }();
        type(&dialog, "searchEdit", QStringLiteral("无此"));
        press(&dialog, "searchButton");
        // Unlike the customer picker, this one reports an empty result. Its grid stays disabled,
        // and it is enabled only once a search has found a supplier.
        [&] {
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("没有找到相应的记录! ")});
            QVERIFY(!grid->isEnabled());
        }();
        type(&dialog, "searchEdit", QStringLiteral("轴承 ")); // the blank is trimmed away
        press(&dialog, "searchButton");
        [&] {
            QVERIFY(grid->isEnabled());
            QCOMPARE(grid->rowCount(), 1);
        }();
        return pickRow(0)(dialog);
    });
    const std::optional<PickedSupplier> picked = Tsupplier3::pick(db, nullptr);
    QVERIFY(picked);
    QCOMPARE(picked->name, QStringLiteral("哈尔滨轴承"));
    QCOMPARE(picked->address, QStringLiteral("中山路9号"));
    QCOMPARE(picked->telephone, QStringLiteral("021-555"));
    QCOMPARE(picked->fax, QStringLiteral("021-556"));
    QCOMPARE(picked->contact, QStringLiteral("王工"));
}

void TestPartyWindows::printedListInPdf()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    // The company name heads the printed list.
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name) VALUES (?)"), {QStringLiteral("泽尔莫拉轴承有限公司")});
    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260101001"), QStringLiteral("上海轴承公司"), QStringLiteral("南京路1号"));
    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260101002"), QStringLiteral("北京轴承厂"), QStringLiteral("长安街2号"));
    msgbox::ScriptedResponder boxes;
    Tclient w(db);
    w.searchClick();

    // 打印 previews the rows through the print table, which is empty after.
    QString title;
    int pages = 0;
    modal::Script script;
    // The step reads the title and page count out of the preview dialog. Both variables are filled
    // before printClick() returns, as the preview is modal.
    script.then(testui::readPreview(&title, &pages));
    w.printClick();
    QCOMPARE(script.pending(), 0);
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QCOMPARE(title, QStringLiteral("客户资料打印"));
    QCOMPARE(pages, 1);
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM clienttable")).toInt(), 0);

    QList<PartyRow> rows;
    // Takes the rows from the grid as 打印 does, counting from 1. Their amounts are texts such as
    // 100000.00, which printRows() has to accept as numbers.
    for (int r = 1; r <= w.filledRows(); ++r)
        rows << w.gridRow(r);
    TPartyPrint print(PartyKind::Customer, PartyRecords(db, PartyKind::Customer).printRows(rows),
                      QStringLiteral("泽尔莫拉轴承有限公司"));
    // Fixes the date so that the printed text can be compared. Month and day are printed without
    // leading zeros, as 2026-1-6.
    print.setPrintDate(QDate(2026, 1, 6));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("client.pdf"));
    QString error;
    QVERIFY2(print.printToPdf(pdf, &error), qPrintable(error));
    const QStringList text = pdftext::pages(pdf, &error);
    // Both customers fit on one page, so all the texts below are looked for in text[0]. On failure
    // the message shows the read error and what was extracted.
    QVERIFY2(text.size() == 1, qPrintable(error + text.join(QStringLiteral("\n----\n"))));
    // Covers the heading, the date, a column title and the values of both customers. The limit is
    // printed with a thousands separator, 100,000.00, which neither the table nor the grid has.
    for (const QString &expected :
         {QStringLiteral("泽尔莫拉轴承有限公司"), QStringLiteral("客户名录"), QStringLiteral("打印时间：2026-1-6"),
          QStringLiteral("单位名称"), QStringLiteral("上海轴承公司"), QStringLiteral("南京路1号"), QStringLiteral("北京轴承厂"),
          QStringLiteral("长安街2号"), QStringLiteral("021-555"), QStringLiteral("100,000.00")})
        QVERIFY2(text[0].contains(expected), qPrintable(expected + QStringLiteral(" missing from\n") + text[0]));
}

QTEST_MAIN(TestPartyWindows)
#include "tst_party_windows.moc"
