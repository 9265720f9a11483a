/*
 * Checks three shared pieces of the document windows: the path that Enter takes between fields,
 * what a value label tells assistive technology, and the question asked before a line replaces a
 * row. The widgets are real, while a scripted responder answers the message box, so no test waits
 * for a user. The focus test has to show its dialog and wait until it is active before it sends
 * keys.
 */
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "LineTarget.h"
#include "MessageService.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestDocumentWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enterMovesAlongThePathOnly_data();
    void enterMovesAlongThePathOnly();
    void valueLabelIsNamedByItsValue();
    void lineGoesOverAHeldRowOnlyWhenAllowed_data();
    void lineGoesOverAHeldRowOnlyWhenAllowed();
};

// Qt reports the main key and the one on the number pad as different codes, so a handler that
// knows only one of them fails one of these rows.
void TestDocumentWindow::enterMovesAlongThePathOnly_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestDocumentWindow::enterMovesAlongThePathOnly()
{
    QFETCH(int, key);
    QDialog dialog;
    auto *first = new QLineEdit(&dialog);
    auto *second = new QLineEdit(&dialog);
    auto *last = new QLineEdit(&dialog);
    QPushButton *ok = docwindow::makeButton(&dialog, 1, QStringLiteral("确定"));
    // A default button in a QDialog is pressed by an Enter that no field consumes. Making it the
    // default lets a key that escapes the path show up in presses.
    ok->setAutoDefault(true);
    ok->setDefault(true);
    int presses = 0;
    connect(ok, &QPushButton::clicked, &dialog, [&] { ++presses; });
    // The path runs from first to second to ok. The last field gets no target, so Enter must be
    // swallowed there and focus must stay.
    docwindow::enterMovesFocus(first, second);
    docwindow::enterMovesFocus(second, ok);
    docwindow::enterMovesFocus(last, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // focusWidget() gives a dependable answer only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // The field Enter lands in has its kept text selected, as after Tab, so
    // the value typed again replaces it.
    second->setText(QStringLiteral("NSK"));
    first->setFocus();
    QTest::keyClick(first, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), second);
    QCOMPARE(second->selectedText(), QStringLiteral("NSK"));
    // Without the selection these keys would be added to the old text and give NSKNSK.
    QTest::keyClicks(second, QStringLiteral("NSK"));
    QCOMPARE(second->text(), QStringLiteral("NSK"));
    QTest::keyClick(second, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), ok);
    // The key that moved the focus to the button must not press it as well.
    QCOMPARE(presses, 0);
    // Off the path Enter does nothing: the default button stays unpressed.
    last->setFocus();
    QTest::keyClick(last, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), last);
    QCOMPARE(presses, 0);
    QVERIFY(dialog.isVisible());
}

void TestDocumentWindow::valueLabelIsNamedByItsValue()
{
    QWidget window;
    auto *caption = new QLabel(QStringLiteral("总金额："), &window);
    QLabel *value = docwindow::makeValue(caption, &window, QStringLiteral("bsSkinStdLabel10"), QStringLiteral("0.00"));
    // Asks the accessibility interface again on each call, so the result follows the label as it
    // stands at that moment.
    auto accessibleName = [value] { return QAccessible::queryAccessibleInterface(value)->text(QAccessible::Name); };
    QCOMPARE(accessibleName(), QStringLiteral("0.00"));
    // A name set once when the label was made would still read 0.00 after this.
    value->setText(QStringLiteral("1,234.50"));
    QCOMPARE(accessibleName(), QStringLiteral("1,234.50"));

    // The caption stays reachable: it labels the value and describes it.
    QCOMPARE(caption->buddy(), value);
    QCOMPARE(QAccessible::queryAccessibleInterface(value)->text(QAccessible::Description), QStringLiteral("总金额："));
    // Each entry pairs the interface of a related object with the kind of relation. The single
    // entry must lead back to the caption, which is how a screen reader finds it.
    const auto labels = QAccessible::queryAccessibleInterface(value)->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), caption);
}

void TestDocumentWindow::lineGoesOverAHeldRowOnlyWhenAllowed_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("allowed");
    // The scripted answer here is no, yet the line is allowed, so the result cannot have come from
    // a question.
    QTest::newRow("free row") << false << false << true;
    QTest::newRow("held row, OK") << true << true << true;
    QTest::newRow("held row, Cancel") << true << false << false;
}

void TestDocumentWindow::lineGoesOverAHeldRowOnlyWhenAllowed()
{
    QFETCH(bool, held);
    QFETCH(bool, yes);
    QFETCH(bool, allowed);

    // A window seen only through the interface its dialogs know.
    class Target : public LineTarget
    {
    public:
        explicit Target(bool held) : m_held(held) {}
        int targetRow() const override { return 3; }
        // Only row 3, the target row, can be held. Asking about another row would get false, show
        // no box and fail the held cases.
        bool holdsLine(int row) const override { return m_held && row == 3; }
        void writeLine(const QStringList &) override {}

    private:
        bool m_held;
    } target(held);
    // Must be in place, with its answer, before the call that may open a box.
    msgbox::ScriptedResponder boxes;
    boxes.answer(yes);
    QCOMPARE(docwindow::confirmReplaceLine(nullptr, target), allowed);
    // Returning here also keeps shown()[0] below from being read on an empty list.
    if (!held) {
        QVERIFY(boxes.shown().isEmpty());
        return;
    }
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("警告！"));
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("该行已有数据，是否替换？"));
    QCOMPARE(boxes.shown()[0].icon, msgbox::Icon::Question);
}

QTEST_MAIN(TestDocumentWindow)
#include "tst_documentwindow.moc"
