/*
 * Drives the staff and carrier pickers with mouse events and checks that a pick comes back only to
 * the window whose call opened the dialog. Steps are queued in a modal::Script before the blocking
 * pick() calls; an opening uses up the next step, so their order must match the order of the
 * calls. pick() hands back an optional text, which pickInto() copies into a line edit. The staff
 * tests need a data module with inserted users before a picker is built; the carrier test needs no
 * database.
 */
#include "DataModuleFixture.h"
#include "Frm_modsys.h"
#include "Frm_selectname.h"
#include "ModalRunner.h"
#include "ShellFixture.h"
#include "TestDatabase.h"
#include "TestWidgets.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

class TestPickers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void staffPickerListsEveryUser_data() { testdb::addEngineRows(); }
    void staffPickerListsEveryUser();
    void staffPickReachesOnlyItsOpener_data();
    void staffPickReachesOnlyItsOpener();
    void carrierPickReachesOnlyItsOpener();
};

namespace {

QTableWidget *gridOf(QDialog &dialog)
{
    return testui::child<QTableWidget>(&dialog, "DBGridEh1");
}

QStringList gridNames(QDialog &dialog)
{
    return testui::gridColumn(gridOf(dialog), 0);
}

// Takes the first row with that name, so test users need distinct names. A missing name gives -1
// and a warning but does not end the test here.
int rowOf(QDialog &dialog, const QString &name)
{
    const int row = int(gridNames(dialog).indexOf(name));
    if (row < 0)
        qWarning("%s is not in the grid", qPrintable(name));
    return row;
}

// As a user does it: the first click makes the row current.
void doubleClickRow(QDialog &dialog, int row)
{
    testui::doubleClickRow(gridOf(dialog), row);
}

// A title double-click names no row, so the pick has to come from the row the first click made
// current. The header takes mouse input on its viewport; x = 20 hits the first title as long as
// that column is wider than 20 pixels.
void clickRowThenDoubleClickTitle(QDialog &dialog, int row)
{
    QTableWidget *grid = gridOf(dialog);
    testui::clickRow(grid, row);
    QTest::mouseDClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
}

// A document window's staff field: a double-click opens the picker and a
// pick replaces the text.
void pickInto(QLineEdit &field, const std::optional<QString> &picked)
{
    // No value means a cancelled picker and keeps the old text; an empty string would count as a
    // value and clear the field.
    if (picked)
        field.setText(*picked);
}

} // namespace

void TestPickers::staffPickerListsEveryUser()
{
    TESTDB_OPEN(scratch);
    // Tselectname gets no database argument, so the data module must be ready before a picker is
    // built.
    ScratchDataModule data(scratch, shellCatalogue());
    QVERIFY(data.ready());
    insertUser(data.db(), QStringLiteral("controller"), QStringLiteral("管理员"), QStringLiteral("x"));
    insertUser(data.db(), QStringLiteral("QV001"), QStringLiteral("张三"), QStringLiteral("x"));

    Tselectname picker;
    QCOMPARE(picker.windowTitle(), QStringLiteral("请双击选中记录"));
    QCOMPARE(gridOf(picker)->columnCount(), 1);
    QCOMPARE(gridOf(picker)->horizontalHeaderItem(0)->text(), QStringLiteral("                           姓  名"));
    QStringList names = gridNames(picker);
    // Sorted so that the grid's row order does not matter. QString sorts by code unit, which puts
    // 张 (U+5F20) before 管 (U+7BA1), the reverse of the insertion order above.
    names.sort();
    QCOMPARE(names, QStringList({QStringLiteral("张三"), QStringLiteral("管理员")}));

    // A user added meanwhile is in the next opening.
    insertUser(data.db(), QStringLiteral("QV002"), QStringLiteral("李四"), QStringLiteral("x"));
    Tselectname next;
    QCOMPARE(gridNames(next).size(), 3);
}

void TestPickers::staffPickReachesOnlyItsOpener_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("onTitle");
    QTest::newRow("sqlite: double-click on the row") << QStringLiteral("sqlite") << false;
    QTest::newRow("sqlite: double-click on the title") << QStringLiteral("sqlite") << true;
    QTest::newRow("postgres: double-click on the row") << QStringLiteral("postgres") << false;
}

void TestPickers::staffPickReachesOnlyItsOpener()
{
    TESTDB_OPEN(scratch);
    QFETCH(bool, onTitle);
    ScratchDataModule data(scratch, shellCatalogue());
    QVERIFY(data.ready());
    insertUser(data.db(), QStringLiteral("controller"), QStringLiteral("管理员"), QStringLiteral("x"));
    insertUser(data.db(), QStringLiteral("QV001"), QStringLiteral("张三"), QStringLiteral("x"));
    insertUser(data.db(), QStringLiteral("QV002"), QStringLiteral("李四"), QStringLiteral("x"));

    QLineEdit firstWindow(QStringLiteral("王五"));
    QLineEdit secondWindow(QStringLiteral("赵六"));
    modal::Script script;
    // Captures by reference hold because the step runs while pick() below is still on the stack.
    // It returns Rejected even though a row was picked, so the name that arrives cannot stem from
    // the step's own result.
    script.then([&](QDialog &dialog) {
        const int row = rowOf(dialog, QStringLiteral("李四"));
        onTitle ? clickRowThenDoubleClickTitle(dialog, row) : doubleClickRow(dialog, row);
        return int(QDialog::Rejected);
    });
    script.then([](QDialog &dialog) {
        dialog.reject(); // the close box
        return int(QDialog::Rejected);
    });

    pickInto(firstWindow, Tselectname::pick(&firstWindow));
    // This opening is cancelled and must yield no value. If the choice were kept in shared state,
    // 李四 from the first call would replace 赵六 here.
    pickInto(secondWindow, Tselectname::pick(&secondWindow));
    // Without this check, a second picker that never opened would also leave 赵六 in place and look
    // like a cancel.
    QCOMPARE(script.pending(), 0);
    QCOMPARE(firstWindow.text(), QStringLiteral("李四"));
    QCOMPARE(secondWindow.text(), QStringLiteral("赵六")); // not the other window's pick

    // The named getter reads the instance it is asked.
    Tselectname picker;
    // With show() instead of pick() control stays in the test, so the getter can be read before
    // and after the double-click without a script step.
    picker.show();
    QVERIFY(picker.GetPickedStaffName().isEmpty());
    doubleClickRow(picker, rowOf(picker, QStringLiteral("张三")));
    QCOMPARE(picker.GetPickedStaffName(), QStringLiteral("张三"));
    QCOMPARE(picker.result(), int(QDialog::Accepted));
}

void TestPickers::carrierPickReachesOnlyItsOpener()
{
    QLineEdit firstRemark(QStringLiteral("自提"));
    QLineEdit secondRemark(QStringLiteral("自提"));
    QStringList captions;
    bool anyChecked = false;
    modal::Script script;
    script.then([&](QDialog &dialog) {
        for (int i = 1; i <= 5; ++i) {
            auto *button = dialog.findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(i));
            // Collected by object name from 1 to 5, so the comparison below ties each caption to
            // its number, and the click on number 4 must deliver the fourth text, 中铁快运.
            captions << button->text();
            anyChecked = anyChecked || button->isChecked();
        }
        auto *button = dialog.findChild<QRadioButton *>(QStringLiteral("RadioButton4"));
        // QTest clicks the middle of a widget by default, which can miss a radio button stretched
        // beyond its text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); // on the indicator
        return int(QDialog::Rejected);
    });
    script.then([&](QDialog &dialog) {
        for (auto *button : dialog.findChildren<QRadioButton *>())
            anyChecked = anyChecked || button->isChecked(); // every opening starts unchecked
        dialog.reject();
        return int(QDialog::Rejected);
    });

    pickInto(firstRemark, Tmodsys::pick(&firstRemark));
    pickInto(secondRemark, Tmodsys::pick(&secondRemark));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(captions, QStringList({QStringLiteral("盛辉货运"), QStringLiteral("通立达"), QStringLiteral("快件包裹"),
                                    QStringLiteral("中铁快运"), QStringLiteral("闽南快运")}));
    QVERIFY(!anyChecked);
    QCOMPARE(firstRemark.text(), QStringLiteral("中铁快运"));
    QCOMPARE(secondRemark.text(), QStringLiteral("自提"));

    Tmodsys picker;
    QVERIFY(picker.PickedTransport().isEmpty());
    // click() needs no mouse event, so this picker does not have to be shown.
    picker.findChild<QRadioButton *>(QStringLiteral("RadioButton1"))->click();
    QCOMPARE(picker.PickedTransport(), QStringLiteral("盛辉货运"));
}

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
