/*
 * Checks the lookup tables from issuing ids and parsing numbers up to the windows that edit rows
 * and the pickers that hand one back. The window tests press and type into child widgets found by
 * object name, while a ScriptedResponder collects the message boxes and a modal::Script supplies
 * the steps for dialogs. A step has to be queued before the press that opens its dialog, because
 * that press does not return until the dialog has closed. insertRow and tableRows build their SQL
 * from the definition of the lookup kind, so tables can be filled and read back without a window.
 */
#include "DataModuleFixture.h"
#include "Frm_append_lookup.h"
#include "Frm_lookup_picker.h"
#include "LookupTable.h"
#include "LookupWindows.h"
#include "MasterdataFixture.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "ModelDialogs.h"
#include "NumberText.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace testui;

// Tests with engine rows run once for each row; the others use SQLite or no database. Windows are
// locals declared after the database, and C++ destroys locals in reverse order, so a window is
// gone before the database it refers to.
class TestLookups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowsOpenByName_data();
    void windowsOpenByName();
    void nextId_data();
    void nextId();
    void numberText_data();
    void numberText();
    void addModifyDelete_data() { testdb::addEngineRows(); }
    void addModifyDelete();
    void idsContinueFromTheTable_data() { testdb::addEngineRows(); }
    void idsContinueFromTheTable();
    void addChecksInput_data();
    void addChecksInput();
    void modifyRefusesBadRate();
    void rememberedRowBelongsToItsWindow();
    void pickerReturnsToItsOpener();
    void cancelledPickLeavesCaller();
    void pickerSearch_data() { testdb::addEngineRows(); }
    void pickerSearch();
};

namespace {

// The values must start with the id and then follow the order of def.columnNames(); a currency,
// for example, takes id, name and rate. Table and column names come from the definition and are
// placed in the SQL text, while the values are bound to one "?" per column.
void insertRow(Database &db, LookupKind kind, const QVariantList &values)
{
    const LookupDef &def = lookupDef(kind);
    const QStringList columns = QStringList{def.idColumn} + def.columnNames();
    sql::exec(db,
              QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(def.table, columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
              values);
}

// Each row starts with its id, which is also the sort key, so expected lists can be written in id
// order as in "001|江苏|南京".
QStringList tableRows(Database &db, LookupKind kind)
{
    const LookupDef &def = lookupDef(kind);
    return testdb::rowTexts(db, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                          .arg(def.idColumn, def.columnNames().join(QStringLiteral(", ")), def.table));
}

// Edit windows and pickers both name their table DBGridEh1, so this helper serves either.
QTableWidget *grid(QWidget *window)
{
    return child<QTableWidget>(window, "DBGridEh1");
}

// A modal step that reads the modify dialog's edits, types and presses a button.
auto modifyStep(QStringList *seen, const QStringList &typed, const char *buttonName)
{
    // The lambda runs later, when the dialog opens. It copies the pointer, not the list, so the
    // list behind seen must still exist then; typed is copied and may be a temporary.
    return [=](QDialog &dialog) {
        // Fields are numbered from 1 without gaps, and the first missing number ends the loop.
        // This lets one step serve dialogs with one field or several.
        for (int i = 1;; ++i) {
            auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("bsSkinEdit%1").arg(i));
            // Each text is read before it is overwritten, so seen shows what the dialog opened
            // with. Entries are appended, so a list used for several dialogs has to be cleared in
            // between.
            if (!edit)
                break;
            *seen << edit->text();
            // A shorter typed list leaves the remaining fields as they are; an empty one only
            // reads.
            if (i <= typed.size())
                edit->setText(typed[i - 1]);
        }
        // The result is taken after the press, so it reflects what the button did to the dialog.
        press(&dialog, buttonName);
        return dialog.result();
    };
}

} // namespace

void TestLookups::windowsOpenByName_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::newRow("industries") << "Tappend_calling" << "设置行业分类";
    QTest::newRow("regions") << "Tappend_address" << "设置地区分类";
    QTest::newRow("classes") << "Tappend_class" << "设置轴承类别";
    QTest::newRow("brands") << "Tappend_company" << "添加品牌";
    QTest::newRow("packages") << "Tappend_pack" << "添加包装";
    QTest::newRow("warehouses") << "Tappend_depot" << "添加库房信息";
    QTest::newRow("units") << "Tappend_unit" << "设置单位信息";
    QTest::newRow("currencies") << "Tappend_coin" << "添加新币";
    QTest::newRow("invoice types") << "Tappend_invoice" << "添加发票";
    QTest::newRow("payment methods") << "Tappend_pay" << "添加开户方式";
    QTest::newRow("model catalogue") << "TChangeModel_Frm" << "型号对换";
}

void TestLookups::windowsOpenByName()
{
    QFETCH(QString, className);
    QFETCH(QString, caption);
    TESTDB_OPEN_SQLITE(scratch);
    // createWindow below gets a class name and a parent but no database, so the data module has to
    // be up before it is called.
    ScratchDataModule module(scratch, masterdataCatalogue());
    QVERIFY(module.ready());
    registerLookupWindows();
    msgbox::ScriptedResponder boxes;
    // Created without a parent, so the unique_ptr is the window's only owner.
    std::unique_ptr<QWidget> window(windows::createWindow(className, nullptr));
    QVERIFY(window);
    QCOMPARE(window->metaObject()->className(), className.toLatin1());
    QCOMPARE(window->windowTitle(), caption);
    QVERIFY(qobject_cast<QDialog *>(window.get())); // so that a modal entry runs it modally
    // Tappend_pay is the one window in the table that stays on top. The comparison fails both when
    // it loses the flag and when another window gains it.
    QCOMPARE(bool(window->windowFlags() & Qt::WindowStaysOnTopHint), className == QLatin1String("Tappend_pay"));
    QVERIFY(boxes.shown().isEmpty());
    windows::unregisterWindow(className);
}

// The next id is the highest number found plus one, padded with zeros to at least three digits.
// The width is a minimum, so 999 is followed by 1000 and nothing is cut off.
void TestLookups::nextId_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty table") << QStringList{} << QStringLiteral("001");
    QTest::newRow("after 009") << QStringList{QStringLiteral("001"), QStringLiteral("009")} << QStringLiteral("010");
    QTest::newRow("after 099") << QStringList{QStringLiteral("099"), QStringLiteral("012")} << QStringLiteral("100");
    QTest::newRow("after 999") << QStringList{QStringLiteral("999")} << QStringLiteral("1000");
    // In text order "999" is last; the number decides, so 1000 is not issued twice.
    QTest::newRow("after 1000") << QStringList{QStringLiteral("1000"), QStringLiteral("999")} << QStringLiteral("1001");
    // Only " 005 " counts, after trimming, so the next id is 006. Reading "1e3" as a number would
    // make it 1001.
    QTest::newRow("odd ids passed over")
        << QStringList{QStringLiteral(" 005 "), QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("-7"),
                       QStringLiteral("1e3")}
        << QStringLiteral("006");
}

void TestLookups::nextId()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, next);
    QCOMPARE(lookupids::nextAfter(ids), next);
}

// The value column is compared only for rows that are numbers; the 0.0 in the others is filler.
void TestLookups::numberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << QStringLiteral("17") << true << 17.0;
    QTest::newRow("decimal with blanks") << QStringLiteral(" 6.83 ") << true << 6.83;
    QTest::newRow("signed, point first") << QStringLiteral("-.5") << true << -0.5;
    QTest::newRow("exponent") << QStringLiteral("1.5e2") << true << 150.0;
    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("blanks") << QStringLiteral("   ") << false << 0.0;
    // A comma is never taken as a separator, neither for decimals nor for thousands. "1,000" is
    // therefore refused rather than read as 1 or 1000.
    QTest::newRow("decimal comma") << QStringLiteral("6,83") << false << 0.0;
    QTest::newRow("thousands") << QStringLiteral("1,000") << false << 0.0;
    QTest::newRow("letters after") << QStringLiteral("17%") << false << 0.0;
    // The C function strtod accepts both "inf" and "0x10", so these two rows guard against handing
    // the text to such a conversion unchecked.
    QTest::newRow("infinity") << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("hex") << QStringLiteral("0x10") << false << 0.0;
}

void TestLookups::numberText()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> parsed = numbertext::parse(text);
    QCOMPARE(parsed.has_value(), isNumber);
    // Reading an empty optional is undefined behaviour, so the value is looked at only when one is
    // expected.
    if (isNumber)
        QCOMPARE(*parsed, value);
}

void TestLookups::addModifyDelete()
{
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    msgbox::ScriptedResponder boxes;
    modal::Script dialogs;
    Tappend_address window(db);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("设置地区分类"));
    auto *addBox = child<QGroupBox>(&window, "addBox");
    QVERIFY(!addBox->isVisible());

    press(&window, "addButton");
    QVERIFY(addBox->isVisible());
    // The grid is locked while a new row is being typed, so the chosen row cannot change
    // underneath; saving unlocks it again.
    QVERIFY(!grid(&window)->isEnabled());
    type(&window, "bsSkinEdit1", QStringLiteral(" 江苏 "));
    type(&window, "bsSkinEdit2", QStringLiteral("南京"));
    press(&window, "saveButton");
    // The blanks typed around 江苏 are gone, and the empty table issued 001.
    QCOMPARE(tableRows(db, LookupKind::Region), QStringList{QStringLiteral("001|江苏|南京")});
    // After a save the box stays open with cleared fields, ready for the next entry.
    QVERIFY(addBox->isVisible());
    QVERIFY(grid(&window)->isEnabled());
    QCOMPARE(text(&window, "bsSkinEdit1"), QString());

    // A missing city is refused; blanks count as typed and are stored empty.
    type(&window, "bsSkinEdit1", QStringLiteral("浙江"));
    // The city field was cleared by the last save, so it is truly empty here. The refusal keeps 浙江
    // in the first field, which is why only the city is typed before the next save.
    press(&window, "saveButton");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("编号和姓名不能为空")});
    QCOMPARE(tableRows(db, LookupKind::Region).size(), 1);
    type(&window, "bsSkinEdit2", QStringLiteral("  "));
    press(&window, "saveButton");
    // The check for missing input looks at the raw text and trimming happens later, so two blanks
    // pass and end up as an empty city.
    QCOMPARE(tableRows(db, LookupKind::Region),
             (QStringList{QStringLiteral("001|江苏|南京"), QStringLiteral("002|浙江|")}));
    QCOMPARE(gridColumn(grid(&window), 0), (QStringList{QStringLiteral("江苏"), QStringLiteral("浙江")}));

    // "取消" keeps what was typed for the next opening of the box.
    type(&window, "bsSkinEdit1", QStringLiteral("未完"));
    // Cancelling differs from saving: it hides the box but does not clear the fields.
    press(&window, "cancelButton");
    QVERIFY(!addBox->isVisible());
    press(&window, "addButton");
    QCOMPARE(text(&window, "bsSkinEdit1"), QStringLiteral("未完"));
    press(&window, "cancelButton");

    // Modify the clicked row.
    clickRow(grid(&window), 1);
    // Grid rows count from 0, so clicking row 1 selects the second region.
    QCOMPARE(window.rememberedRow().id, QStringLiteral("002"));
    QStringList seen;
    dialogs.then(modifyStep(&seen, {QStringLiteral("浙江"), QStringLiteral(" 杭州 ")}, "modifyButton"));
    press(&window, "modifyButton");
    // What the dialog showed on opening: the stored name and the empty city, before the new texts
    // were typed.
    QCOMPARE(seen, (QStringList{QStringLiteral("浙江"), QString()}));
    QCOMPARE(tableRows(db, LookupKind::Region),
             (QStringList{QStringLiteral("001|江苏|南京"), QStringLiteral("002|浙江|杭州")}));
    QCOMPARE(gridColumn(grid(&window), 1), (QStringList{QStringLiteral("南京"), QStringLiteral("杭州")}));
    // The remembered row takes over the stored, trimmed values. Otherwise the next "修改" would open
    // with the old city.
    QCOMPARE(window.rememberedRow().values, (QStringList{QStringLiteral("浙江"), QStringLiteral("杭州")}));

    // Delete it; the window forgets the row that is gone.
    seen.clear();
    // With nothing typed the fields stay untouched and the row is deleted as it stands.
    dialogs.then(modifyStep(&seen, {}, "deleteButton"));
    press(&window, "modifyButton");
    QCOMPARE(tableRows(db, LookupKind::Region), QStringList{QStringLiteral("001|江苏|南京")});
    QVERIFY(window.rememberedRow().isEmpty());

    // With no row chosen, "修改" changes nothing and says nothing.
    seen.clear();
    dialogs.then(modifyStep(&seen, {QStringLiteral("改"), QStringLiteral("改")}, "modifyButton"));
    press(&window, "modifyButton");
    // The dialog still opens when no row is remembered, but both fields are empty and the texts
    // typed into them are dropped.
    QCOMPARE(seen, (QStringList{QString(), QString()}));
    QCOMPARE(tableRows(db, LookupKind::Region), QStringList{QStringLiteral("001|江苏|南京")});
    // The single message of the whole test is the one about the missing city; neither the deletion
    // nor the change without a row added another.
    QCOMPARE(boxes.texts().size(), 1);
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(dialogs.unexpected(), 0);
}

void TestLookups::idsContinueFromTheTable()
{
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    LookupTable units(db, lookupDef(LookupKind::Unit));
    QCOMPARE(units.nextId(), QStringLiteral("001"));
    // The highest number is 1000, although "999" and "abc" sort after it as text, so the next id
    // is 1001.
    for (const char *id : {"099", "1000", "999", "abc"})
        insertRow(db, LookupKind::Unit, {QString::fromLatin1(id), QStringLiteral("套")});
    QCOMPARE(units.nextId(), QStringLiteral("1001"));
    // Asking for an id does not reserve it: the call here gives 1001 again, as the check above
    // did. Only the insert makes the next call move on to 1002.
    units.insert(units.nextId(), {QStringLiteral(" 个 ")});
    QCOMPARE(units.nextId(), QStringLiteral("1002"));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT type FROM unittable WHERE unitid = '1001'")), QStringList{QStringLiteral("个")});
}

// The kind travels as an int and is cast back in the test, so the enum need not be known to Qt's
// meta-type system.
void TestLookups::addChecksInput_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message"); // empty: stored
    QTest::addColumn<bool>("isError");    // the standard error box
    QTest::newRow("rate in letters") << int(LookupKind::Currency) << QStringList{QStringLiteral("美元"), QStringLiteral("abc")}
                                     << QStringLiteral("输入的数据有误! \n原因：“abc”不是有效的数字。") << true;
    QTest::newRow("rate with a comma") << int(LookupKind::Currency) << QStringList{QStringLiteral("美元"), QStringLiteral("6,8")}
                                       << QStringLiteral("输入的数据有误! \n原因：“6,8”不是有效的数字。") << true;
    // The same empty field gives two different messages. A currency's rate is required, so the
    // plain notice about missing input appears; an invoice's tax rate is optional, so it gets as
    // far as the number check and fails there with the error box.
    QTest::newRow("rate missing") << int(LookupKind::Currency) << QStringList{QStringLiteral("美元"), QString()}
                                  << QStringLiteral("编号和姓名不能为空") << false;
    QTest::newRow("rate given") << int(LookupKind::Currency) << QStringList{QStringLiteral("美元"), QStringLiteral(" 6.83 ")}
                                << QString() << false;
    // The tax rate is not required, but an empty one is no number.
    QTest::newRow("tax rate empty") << int(LookupKind::Invoice) << QStringList{QStringLiteral("增值税"), QString()}
                                    << QStringLiteral("输入的数据有误! \n原因：没有填写数值。") << true;
    QTest::newRow("tax rate 17") << int(LookupKind::Invoice) << QStringList{QStringLiteral("增值税"), QStringLiteral("17")}
                                 << QString() << false;
}

void TestLookups::addChecksInput()
{
    QFETCH(int, kind);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(bool, isError);
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    msgbox::ScriptedResponder boxes;
    // Uses the general window with the kind passed in, so one test body covers currencies and
    // invoice types; both have exactly the two fields that are typed below.
    TLookupList window(LookupKind(kind), db);
    window.show();
    press(&window, "addButton");
    type(&window, "bsSkinEdit1", typed[0]);
    type(&window, "bsSkinEdit2", typed[1]);
    press(&window, "saveButton");

    const QStringList rows = tableRows(db, LookupKind(kind));
    if (message.isEmpty()) {
        QVERIFY(boxes.shown().isEmpty());
        QCOMPARE(rows.size(), 1);
        // Rows read "id|name|number", so section 2 is the number. It is compared as a double
        // because the database may write it differently from what was typed.
        const QString number = rows[0].section(QLatin1Char('|'), 2);
        QCOMPARE(number.toDouble(), typed[1].trimmed().toDouble());
    } else {
        // A refusal shows exactly one box, stores no row and leaves the typed text in place to be
        // corrected.
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(boxes.shown()[0].kind == msgbox::Kind::Error, isError);
        QVERIFY(rows.isEmpty());
        QCOMPARE(text(&window, "bsSkinEdit1"), typed[0]); // nothing lost
    }
}

void TestLookups::modifyRefusesBadRate()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    insertRow(db, LookupKind::Currency, {QStringLiteral("001"), QStringLiteral("美元"), 6.8});
    msgbox::ScriptedResponder boxes;
    modal::Script dialogs;
    Tappend_coin window(db);
    window.show();
    clickRow(grid(&window), 0);
    // Recorded inside the step, because the dialog can only be asked while it is running; the
    // check follows once the press below has returned.
    bool stayedOpen = false;
    dialogs.then([&](QDialog &dialog) {
        type(&dialog, "bsSkinEdit1", QStringLiteral("美金"));
        type(&dialog, "bsSkinEdit2", QStringLiteral("6.8x"));
        press(&dialog, "modifyButton");
        stayedOpen = dialog.isVisible();
        // The refused change leaves the dialog open, so the step has to leave through the exit
        // button or the press that opened it would never return.
        press(&dialog, "exitButton");
        return dialog.result();
    });
    press(&window, "modifyButton");
    QVERIFY(stayedOpen);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("输入的数据有误! \n原因：“6.8x”不是有效的数字。")});
    // The new name 美金 was valid but is not stored either: a bad rate stops the whole change.
    QCOMPARE(tableRows(db, LookupKind::Currency), QStringList{QStringLiteral("001|美元|6.8")});
}

void TestLookups::rememberedRowBelongsToItsWindow()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    insertRow(db, LookupKind::Industry, {QStringLiteral("001"), QStringLiteral("电力")});
    insertRow(db, LookupKind::Industry, {QStringLiteral("002"), QStringLiteral("冶金")});
    msgbox::ScriptedResponder boxes;
    modal::Script dialogs;
    Tappend_calling first(db), second(db), untouched(db);
    first.show();
    second.show();
    untouched.show();
    clickRow(grid(&first), 0);
    clickRow(grid(&second), 1);

    // The window clicked last is used first, and then the one clicked before it. If the windows
    // shared one remembered row, the first would show 冶金 or the edited 钢铁 instead of its own 电力,
    // and the untouched one would not be empty.
    QStringList seenByFirst, seenBySecond, seenByUntouched;
    dialogs.then(modifyStep(&seenBySecond, {QStringLiteral("钢铁")}, "modifyButton"));
    press(&second, "modifyButton");
    dialogs.then(modifyStep(&seenByFirst, {}, "exitButton"));
    press(&first, "modifyButton");
    dialogs.then(modifyStep(&seenByUntouched, {}, "exitButton"));
    press(&untouched, "modifyButton");

    QCOMPARE(seenBySecond, QStringList{QStringLiteral("冶金")});
    QCOMPARE(seenByFirst, QStringList{QStringLiteral("电力")});
    QCOMPARE(seenByUntouched, QStringList{QString()});
    QCOMPARE(tableRows(db, LookupKind::Industry),
             (QStringList{QStringLiteral("001|电力"), QStringLiteral("002|钢铁")}));
    QVERIFY(boxes.shown().isEmpty());
}

void TestLookups::pickerReturnsToItsOpener()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    insertRow(db, LookupKind::Brand, {QStringLiteral("001"), QStringLiteral("SKF"), QStringLiteral("斯凯孚")});
    insertRow(db, LookupKind::Brand, {QStringLiteral("002"), QStringLiteral("NSK"), QStringLiteral("恩斯克")});
    msgbox::ScriptedResponder boxes;
    modal::Script dialogs;

    // Two model dialogs: the brand picked for one never reaches the other.
    TAddModel_Frm opener(db), other(db);
    opener.show();
    other.show();
    dialogs.then(pickRow(1));
    // The double click opens the brand picker modally, and the step queued above picks its second
    // row.
    doubleClick(opener.edit(ModelColumn::PP));
    QCOMPARE(opener.edit(ModelColumn::PP)->text(), QStringLiteral("NSK"));
    QCOMPARE(other.edit(ModelColumn::PP)->text(), QString());

    // Two pickers open at once keep their own picks.
    Tcompany picked(db), waiting(db);
    // Shown with show() and not run modally, so that both pickers can be open at the same time.
    picked.show();
    waiting.show();
    doubleClickRow(grid(&picked), 0);
    QVERIFY(!picked.isVisible());
    // The pick can still be read after the picker has closed itself, since the object outlives its
    // window on screen.
    QCOMPARE(picked.GetPickedBrand(), QStringLiteral("SKF"));
    QVERIFY(waiting.isVisible());
    // hasPick() tells "nothing chosen" from a chosen row whose text is empty; the text alone could
    // not.
    QVERIFY(!waiting.hasPick());
    QCOMPARE(waiting.GetPickedBrand(), QString());
    QCOMPARE(dialogs.unexpected(), 0);
    QVERIFY(boxes.shown().isEmpty());
}

void TestLookups::cancelledPickLeavesCaller()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    insertRow(db, LookupKind::Currency, {QStringLiteral("001"), QStringLiteral("美元"), 6.83});
    insertRow(db, LookupKind::Invoice, {QStringLiteral("001"), QStringLiteral("增值税"), 17.0});
    msgbox::ScriptedResponder boxes;
    modal::Script dialogs;

    dialogs.then(pickRow(0));
    // pick() runs the dialog and returns an optional, so a cancelled choice cannot be mistaken for
    // a row with an empty name or a zero rate.
    const std::optional<PickedCurrency> currency = Tcoin::pick(db);
    QVERIFY(currency);
    QCOMPARE(currency->coin, QStringLiteral("美元"));
    QCOMPARE(currency->rate, QStringLiteral("6.83"));
    dialogs.then(pickRow(0));
    const std::optional<PickedInvoiceType> invoice = TFtype::pick(db);
    QVERIFY(invoice);
    // The stored 17.0 comes back as "17", without the decimal part, while 6.83 above keeps its
    // digits.
    QCOMPARE(invoice->taxRate, QStringLiteral("17"));

    // Leaving with "退出" hands back nothing: no rate of 0, no rate of 17.
    dialogs.then(pressExit());
    QVERIFY(!Tcoin::pick(db));
    dialogs.then(pressExit());
    QVERIFY(!TFtype::pick(db));

    // The caller's field keeps what it had.
    TAddModel_Frm opener(db);
    opener.show();
    dialogs.then(pickRow(0));
    doubleClick(opener.edit(ModelColumn::WB));
    // A real pick fills the field first. The cancelled one below then has something to lose, which
    // an empty field would not show.
    QCOMPARE(opener.edit(ModelColumn::WB)->text(), QStringLiteral("美元"));
    dialogs.then(pressExit());
    doubleClick(opener.edit(ModelColumn::WB));
    QCOMPARE(opener.edit(ModelColumn::WB)->text(), QStringLiteral("美元"));
    QCOMPARE(dialogs.pending(), 0);
    QVERIFY(boxes.shown().isEmpty());
}

void TestLookups::pickerSearch()
{
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    insertRow(db, LookupKind::Region, {QStringLiteral("001"), QStringLiteral("江苏"), QStringLiteral("南京")});
    insertRow(db, LookupKind::Region, {QStringLiteral("002"), QStringLiteral("O'Hare"), QStringLiteral("Chicago")});
    insertRow(db, LookupKind::Region, {QStringLiteral("003"), QStringLiteral("浙江"), QStringLiteral("杭州")});
    msgbox::ScriptedResponder boxes;
    Taddressing picker(db);
    picker.show();
    QCOMPARE(picker.windowTitle(), QStringLiteral("请双击选中地区分类"));
    QCOMPARE(picker.rowCount(), 3);

    auto *search = child<QLineEdit>(&picker, "searchEdit");
    // The text may stand anywhere in the name: 江 begins 江苏 but ends 浙江, so two rows remain.
    search->setText(QStringLiteral("江"));
    QCOMPARE(picker.rowCount(), 2);
    // The city is not searched; double-clicking the empty list does nothing.
    search->setText(QStringLiteral("南京"));
    QCOMPARE(picker.rowCount(), 0);
    // Called directly because the list has no row left to click. The handler must cope with having
    // no current row, leave the window open and record no pick.
    picker.DBGridEh1DblClick();
    QVERIFY(picker.isVisible());
    QVERIFY(!picker.hasPick());
    // A quote is just text, and case does not matter.
    search->setText(QStringLiteral("o'h"));
    // "o'h" finds O'Hare. A quote pasted into the SQL text would have ended the string early.
    QCOMPARE(picker.rowCount(), 1);
    doubleClickRow(grid(&picker), 0);
    // The search runs on the first column, but the pick returns the second, so looking for O'Hare
    // yields Chicago.
    QCOMPARE(picker.GetPickedRegion(), QStringLiteral("Chicago"));
    QVERIFY(boxes.shown().isEmpty());
}

// These tests create widgets, which need a full QApplication; the variant without a GUI would not
// do.
QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
