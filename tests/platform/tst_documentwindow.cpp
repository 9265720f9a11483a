#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "LineTarget.h"
#include "MessageService.h"
#include "StringGrid.h"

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
    void removeDraftRefusesAsksAndReports_data();
    void removeDraftRefusesAsksAndReports();
    void postingTakesOnlyWhatWasSaved_data();
    void postingTakesOnlyWhatWasSaved();
    void lineGoesOverAHeldRowOnlyWhenAllowed_data();
    void lineGoesOverAHeldRowOnlyWhenAllowed();
};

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
    ok->setAutoDefault(true);
    ok->setDefault(true);
    int presses = 0;
    connect(ok, &QPushButton::clicked, &dialog, [&] { ++presses; });
    docwindow::enterMovesFocus(first, second);
    docwindow::enterMovesFocus(second, ok);
    docwindow::enterMovesFocus(last, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // The field Enter lands in has its kept text selected, as after Tab, so
    // the value typed again replaces it.
    second->setText(QStringLiteral("NSK"));
    first->setFocus();
    QTest::keyClick(first, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), second);
    QCOMPARE(second->selectedText(), QStringLiteral("NSK"));
    QTest::keyClicks(second, QStringLiteral("NSK"));
    QCOMPARE(second->text(), QStringLiteral("NSK"));
    QTest::keyClick(second, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), ok);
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
    auto accessibleName = [value] { return QAccessible::queryAccessibleInterface(value)->text(QAccessible::Name); };
    QCOMPARE(accessibleName(), QStringLiteral("0.00"));
    value->setText(QStringLiteral("1,234.50"));
    QCOMPARE(accessibleName(), QStringLiteral("1,234.50"));

    // The caption stays reachable: it labels the value and describes it.
    QCOMPARE(caption->buddy(), value);
    QCOMPARE(QAccessible::queryAccessibleInterface(value)->text(QAccessible::Description), QStringLiteral("总金额："));
    const auto labels = QAccessible::queryAccessibleInterface(value)->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), caption);
}

void TestDocumentWindow::removeDraftRefusesAsksAndReports_data()
{
    QTest::addColumn<bool>("holdsLine");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("removes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("removed");
    const QString ask = QStringLiteral("确认要删除记录吗？");
    QTest::newRow("no lines") << false << true << true << QStringList{QStringLiteral("请保存后在删除! ")} << false;
    QTest::newRow("answered no") << true << false << true << QStringList{ask} << false;
    QTest::newRow("deleted") << true << true << true << QStringList{ask, QStringLiteral("删除成功")} << true;
    QTest::newRow("delete failed") << true << true << false << QStringList{ask, QStringLiteral("删除失败")} << false;
}

void TestDocumentWindow::removeDraftRefusesAsksAndReports()
{
    QFETCH(bool, holdsLine);
    QFETCH(bool, yes);
    QFETCH(bool, removes);
    QFETCH(QStringList, texts);
    QFETCH(bool, removed);
    msgbox::ScriptedResponder boxes;
    boxes.answer(yes);
    StringGrid::Setup setup;
    setup.titles = QStringList{QStringLiteral("序号"), QStringLiteral("型号")};
    StringGrid grid(setup);
    if (holdsLine)
        grid.setCell(1, 1, QStringLiteral("6204"));
    int calls = 0;
    const bool result = docwindow::removeDraft(nullptr, &grid, [&] {
        ++calls;
        return removes ? DocumentOutcome::success(QStringLiteral("删除成功"))
                       : DocumentOutcome::refusal(QStringLiteral("删除失败"));
    });
    QCOMPARE(result, removed);
    QCOMPARE(boxes.texts(), texts);
    // Only an answered Yes deletes.
    QCOMPARE(calls, holdsLine && yes ? 1 : 0);
}

void TestDocumentWindow::postingTakesOnlyWhatWasSaved_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<bool>("confirms");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("posted");
    QTest::newRow("saved before") << false << false << true << QStringList{"confirm", "post"} << true;
    QTest::newRow("saved first") << true << true << true << QStringList{"save", "confirm", "post"} << true;
    QTest::newRow("save refused") << true << false << true << QStringList{"save"} << false;
    QTest::newRow("not confirmed") << true << true << false << QStringList{"save", "confirm"} << false;
}

void TestDocumentWindow::postingTakesOnlyWhatWasSaved()
{
    QFETCH(bool, unsaved);
    QFETCH(bool, saves);
    QFETCH(bool, confirms);
    QFETCH(QStringList, steps);
    QFETCH(bool, posted);
    msgbox::ScriptedResponder boxes;
    QWidget window;
    QLabel *busy = docwindow::makeBusyPanel(&window);
    QStringList done;
    bool busyWhilePosting = false;
    const docwindow::PostSteps postSteps{
        .unsaved = unsaved,
        .save = [&] { done << "save"; return saves; },
        .confirm = [&] { done << "confirm"; return confirms; },
        .post =
            [&] {
                done << "post";
                busyWhilePosting = !busy->isHidden();
                return DocumentOutcome::success(QStringLiteral("执行操作成功! "));
            },
    };
    QCOMPARE(docwindow::postSaved(&window, busy, postSteps), posted);
    QCOMPARE(done, steps);
    QCOMPARE(busyWhilePosting, posted);
    QVERIFY(busy->isHidden());
    QCOMPARE(boxes.texts(), posted ? QStringList{QStringLiteral("执行操作成功! ")} : QStringList{});
}

void TestDocumentWindow::lineGoesOverAHeldRowOnlyWhenAllowed_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("allowed");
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
        bool holdsLine(int row) const override { return m_held && row == 3; }
        void writeLine(const QStringList &) override {}

    private:
        bool m_held;
    } target(held);
    msgbox::ScriptedResponder boxes;
    boxes.answer(yes);
    QCOMPARE(docwindow::confirmReplaceLine(nullptr, target), allowed);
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
