/*
 * Opens the line dialogs of the documents one at a time and works them by keyboard, against a
 * target that records lines instead of a document window. A DialogMaker in the test data hides the
 * different constructors, so one test body serves the dialogs of a table. The first test types a
 * bad number and expects one message and no line; the second presses Enter from field to field and
 * follows the focus. Both use a scratch SQLite database, which some of the dialogs need.
 */
#include "Frm_addstocknew.h"
#include "Frm_moveaddstocknew.h"
#include "Frm_storagecon.h"
#include "Frm_storageinv.h"
#include "Frm_storageloan.h"
#include "Frm_storagemovesell.h"
#include "Frm_storagequote.h"
#include "Frm_storagesell.h"
#include "LineTarget.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "PurchaseLineDialog.h"
#include "TestDatabase.h"
#include "TestWidgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Takes the place of the document that a dialog writes its line to. It reports row 1 as the target
// and no row as filled, so a dialog does not meet an existing line. An empty written list proves
// that nothing was handed over.
class RecordingTarget : public LineTarget
{
public:
    int targetRow() const override { return 1; }
    bool holdsLine(int) const override { return false; }
    void writeLine(const QStringList &cells) override { written << cells; }
    QList<QStringList> written;
};

using DialogMaker = std::function<std::unique_ptr<QDialog>(LineTarget &, Database &)>;

// One stock lot with its fields filled, for the dialogs that start from a picked batch. It is
// built anew for each dialog, so no test sees another's changes.
PickedBatch lot()
{
    PickedBatch b;
    b.stockid = QStringLiteral("ST_1");
    b.model = QStringLiteral("6205-ZZ");
    b.company = QStringLiteral("瓦轴");
    b.depot = QStringLiteral("一号库");
    b.quantity = QStringLiteral("50");
    b.inprice = QStringLiteral("1");
    b.stid = QStringLiteral("1");
    return b;
}

const BatchTotals kTotals{50, 1};

// Makes a maker for the dialogs that are built from a picked lot and its totals. The database
// argument is ignored and is there just to fit the common signature.
template <typename Dialog>
DialogMaker fromLot()
{
    return [](LineTarget &target, Database &) { return std::make_unique<Dialog>(target, lot(), kTotals, nullptr); };
}

// Makes a maker for the dialogs that get the database in place of a lot.
template <typename Dialog>
DialogMaker receiving()
{
    return [](LineTarget &target, Database &db) { return std::make_unique<Dialog>(target, db, nullptr); };
}

} // namespace

// Needed to carry the makers as a column of test data.
Q_DECLARE_METATYPE(DialogMaker)

// Every line dialog takes what is typed as it stands and refuses a text that
// is no number, or a number its column cannot hold exactly, with the
// conversion message; no line is written from it.
class TestLineDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { CurrentRights = QStringLiteral("W"); }
    void aTypedTextThatIsNoNumberIsRefused_data();
    void aTypedTextThatIsNoNumberIsRefused();
    void enterMovesAlongTheFields_data();
    void enterMovesAlongTheFields();
};

// The cause is the part of the message after the fixed beginning, which the test puts in front.
// The number under test is usually typed in the second field, with a good quantity of 2 in the
// first, so the number is the one thing wrong.
void TestLineDialogs::aTypedTextThatIsNoNumberIsRefused_data()
{
    QTest::addColumn<DialogMaker>("make");
    QTest::addColumn<QString>("quantityField");
    QTest::addColumn<QString>("numberField");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cause");

    // The loan dialog takes the lot without totals, so fromLot does not fit its constructor.
    const DialogMaker loan = [](LineTarget &target, Database &) {
        return std::make_unique<Tstorageloan>(target, lot(), nullptr);
    };
    // Hides the template of the same name inside this function.
    const DialogMaker receiving = [](LineTarget &target, Database &db) {
        return std::make_unique<Taddstocknew>(target, db, nullptr);
    };
    const QString bad = QStringLiteral("“1.2.3”不是有效的数字。");
    const QString price30 = QStringLiteral("123456789012345678901234567890");
    const QString tooLong = QStringLiteral("“%1”超过15位有效数字，无法准确保存。").arg(price30);
    QTest::newRow("quotation") << fromLot<Tstoragequote>() << "bsSkinEdit1" << "bsSkinEdit2" << "2" << "1.2.3" << bad;
    QTest::newRow("contract") << fromLot<Tstoragecon>() << "bsSkinEdit1" << "bsSkinEdit2" << "2" << "1.2.3" << bad;
    QTest::newRow("sales bill") << fromLot<Tstoragesell>() << "bsSkinEdit1" << "bsSkinEdit2" << "2" << "1.2.3" << bad;
    QTest::newRow("purchase order") << fromLot<Tstorageorder>() << "bsSkinEdit1" << "bsSkinEdit2" << "2" << "1.2.3"
                                    << bad;
    QTest::newRow("loan") << loan << "bsSkinEdit1" << "bsSkinEdit2" << "2" << "1.2.3" << bad;
    QTest::newRow("transfer out") << fromLot<Tstoragemovesell>() << "bsSkinEdit1" << "bsSkinEdit2" << "2" << "1.2.3"
                                  << bad;
    QTest::newRow("goods received") << receiving << "bsSkinEdit3" << "bsSkinEdit4" << "2" << "1.2.3" << bad;
    // This dialog has no separate quantity, so that name is empty and the test skips the field.
    // The minus sign is a key the field accepts, which is why the bad text is made of minus signs.
    QTest::newRow("stocktaking") << fromLot<Tstorageinv>() << "" << "bsSkinEdit1" << "" << "-1-2"
                                 << QStringLiteral("“-1-2”不是有效的数字。");
    // A number its column cannot hold exactly is refused as it stands.
    QTest::newRow("sales bill, 30-digit price") << fromLot<Tstoragesell>() << "bsSkinEdit1" << "bsSkinEdit2" << "2"
                                                << price30 << tooLong;
    QTest::newRow("goods received, 30-digit price") << receiving << "bsSkinEdit3" << "bsSkinEdit4" << "2" << price30
                                                    << tooLong;
    // Ten digits before the point and six after it make 16, one more than can be kept exactly.
    QTest::newRow("quotation, 16 digits") << fromLot<Tstoragequote>() << "bsSkinEdit1" << "bsSkinEdit2" << "2"
                                          << "1234567890.123456"
                                          << QStringLiteral("“1234567890.123456”超过15位有效数字，无法准确保存。");
    // Here the quantity is the bad value and the price of 1.5 is fine. 3000000000 is a proper
    // number but larger than an int can hold.
    QTest::newRow("loan, quantity past the largest integer")
        << loan << "bsSkinEdit1" << "bsSkinEdit2" << "3000000000" << "1.5"
        << QStringLiteral("“3000000000”超过了整数的上限2147483647。");
    // A 1 with 15 zeros has 16 digits. Zeros at the end count as well, although the value itself
    // is round.
    QTest::newRow("transfer out, a 16-digit whole price")
        << fromLot<Tstoragemovesell>() << "bsSkinEdit1" << "bsSkinEdit2" << "2" << "1000000000000000"
        << QStringLiteral("“1000000000000000”超过15位有效数字，无法准确保存。");
    // The sign does not count as a digit; the 16 digits after it are the cause.
    QTest::newRow("stocktaking, 16 digits") << fromLot<Tstorageinv>() << "" << "bsSkinEdit1" << "" << "-1000000000000000"
                                            << QStringLiteral("“-1000000000000000”超过15位有效数字，无法准确保存。");
}

void TestLineDialogs::aTypedTextThatIsNoNumberIsRefused()
{
    QFETCH(DialogMaker, make);
    QFETCH(QString, quantityField);
    QFETCH(QString, numberField);
    QFETCH(QString, quantity);
    QFETCH(QString, typed);
    QFETCH(QString, cause);

    // The database and the target are declared before the dialog, so they outlive it; the dialog
    // is given references to both.
    testdb::Scratch scratch(QStringLiteral("sqlite"));
    QVERIFY2(scratch.ready(), qPrintable(scratch.problem()));
    RecordingTarget target;
    const std::unique_ptr<QDialog> dialog = make(target, scratch.db());
    dialog->show();
    const auto field = [&](const QString &name) { return dialog->findChild<QLineEdit *>(name); };
    QLineEdit *number = field(numberField);
    QVERIFY(number);
    if (!quantityField.isEmpty()) {
        QVERIFY(field(quantityField));
        QTest::keyClicks(field(quantityField), quantity);
    }
    // When the quantity is in bsSkinEdit3, bsSkinEdit1 is the model and is filled in, so that a
    // missing model is not what gets reported. In the other dialogs bsSkinEdit1 holds the quantity
    // or the number itself and must not be overwritten.
    if (QLineEdit *model = field(QStringLiteral("bsSkinEdit1")); model && quantityField == QLatin1String("bsSkinEdit3"))
        model->setText(QStringLiteral("6205-ZZ"));
    QTest::keyClicks(number, typed);
    QCOMPARE(number->text(), typed); // as typed, no key dropped

    // Created after the typing, so the one message it is expected to hold comes from pressing the
    // button.
    msgbox::ScriptedResponder boxes;
    testui::press(dialog.get(), "bsSkinButton1");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("输入的数据有误! \n原因：") + cause});
    QVERIFY(target.written.isEmpty());
    // The dialog stays open with the typed text unchanged, so the user can correct it.
    QVERIFY(dialog->isVisible());
    QCOMPARE(number->text(), typed);
}

void TestLineDialogs::enterMovesAlongTheFields_data()
{
    QTest::addColumn<DialogMaker>("make");
    QTest::addColumn<QStringList>("path"); // from the first field; the last stop keeps the focus on Enter
    QTest::addColumn<QStringList>("stuck"); // fields where Enter does nothing

    // The last stop is the button, where the path ends without a further Enter.
    const QStringList twoFields{"bsSkinEdit1", "bsSkinEdit2", "bsSkinButton1"};
    // bsSkinEdit5 and bsSkinEdit6 are left out because Enter passes over them; the rows below list
    // them as stuck. The path ends in a field and not on a button, so the test sends one more
    // Enter there.
    const QStringList receivingPath{"bsSkinEdit1", "bsSkinEdit2", "bsSkinEdit3",  "bsSkinEdit4", "bsSkinEdit7",
                                    "bsSkinEdit8", "bsSkinEdit9", "bsSkinEdit10", "bsSkinEdit11", "bsSkinEdit12"};
    const DialogMaker loan = [](LineTarget &target, Database &) {
        return std::make_unique<Tstorageloan>(target, lot(), nullptr);
    };
    QTest::newRow("quotation") << fromLot<Tstoragequote>() << twoFields << QStringList();
    QTest::newRow("contract") << fromLot<Tstoragecon>() << twoFields << QStringList();
    QTest::newRow("sales bill") << fromLot<Tstoragesell>() << twoFields << QStringList();
    QTest::newRow("inquiry") << fromLot<Tstorageinquire>() << QStringList{"bsSkinEdit1", "bsSkinButton1"}
                             << QStringList();
    QTest::newRow("purchase order") << fromLot<Tstorageorder>() << twoFields << QStringList();
    QTest::newRow("loan") << loan << twoFields << QStringList();
    QTest::newRow("transfer out") << fromLot<Tstoragemovesell>() << twoFields << QStringList();
    QTest::newRow("stocktaking") << fromLot<Tstorageinv>() << QStringList{"bsSkinEdit1", "bsSkinButton1"}
                                 << QStringList();
    QTest::newRow("goods received") << receiving<Taddstocknew>() << receivingPath
                                    << QStringList{"bsSkinEdit5", "bsSkinEdit6"};
    QTest::newRow("transfer in") << receiving<Tmoveaddstocknew>() << receivingPath
                                 << QStringList{"bsSkinEdit5", "bsSkinEdit6"};
}

// The focus starts in the first field and Enter moves it along the fields
// as the user fills them, to 确定 where there is one; Enter in a field off
// the path, or in the last field of a dialog that enters line after line,
// leaves the focus where it is and writes nothing.
void TestLineDialogs::enterMovesAlongTheFields()
{
    QFETCH(DialogMaker, make);
    QFETCH(QStringList, path);
    QFETCH(QStringList, stuck);

    testdb::Scratch scratch(QStringLiteral("sqlite"));
    QVERIFY2(scratch.ready(), qPrintable(scratch.problem()));
    RecordingTarget target;
    const std::unique_ptr<QDialog> dialog = make(target, scratch.db());
    dialog->show();
    // The focus can be read only once the window is up, so the test waits for it before looking at
    // the first field.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // Gives an empty name when nothing has the focus, so a lost focus shows up as a failed
    // comparison and not as a crash.
    const auto focusName = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    QCOMPARE(focusName(), path.first());

    msgbox::ScriptedResponder boxes;
    // A path of n stops takes n - 1 presses. With three stops the first Enter must lead to
    // bsSkinEdit2 and the second to bsSkinButton1. The key goes to whichever widget has the focus,
    // so each step builds on the one before.
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), path.at(i + 1));
    }
    if (!path.last().startsWith(QLatin1String("bsSkinButton"))) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), path.last());
    }
    for (const QString &name : stuck) {
        auto *field = dialog->findChild<QLineEdit *>(name);
        QVERIFY(field);
        // Enter does not lead to these fields, so the focus is put there by hand before the key is
        // pressed.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(focusName(), name);
    }
    // Checked once at the end for the whole walk: no Enter on the way may have raised a message,
    // written a line or closed the dialog.
    QVERIFY(boxes.shown().isEmpty());
    QVERIFY(target.written.isEmpty());
    QVERIFY(dialog->isVisible());
}

QTEST_MAIN(TestLineDialogs)
#include "tst_line_dialogs.moc"
