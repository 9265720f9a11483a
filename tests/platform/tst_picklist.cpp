/*
 * Drives the picklist helpers through real widgets: Enter in a search box, filling a grid, and
 * reading behind a busy panel. Each test builds its own dialog, so no state passes from one to the
 * next. The helpers return plain widgets, which the tests then press, fill and inspect directly.
 * Message boxes go to a scripted responder, which must exist before a read fails.
 */
#include "MessageService.h"
#include "PickList.h"
#include "Sql.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

class TestPickList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enterInSearchMovesToButtonThenSearches_data();
    void enterInSearchMovesToButtonThenSearches();
    void fillReplacesRowsAndPlacesCurrentCell_data();
    void fillReplacesRowsAndPlacesCurrentCell();
    void readHidesBusyPanelAndReportsErrors();
};

void TestPickList::enterInSearchMovesToButtonThenSearches_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestPickList::enterInSearchMovesToButtonThenSearches()
{
    QFETCH(int, key);
    QDialog dialog;
    const picklist::SearchBox search = picklist::makeSearchBox(&dialog, {.buttonName = QStringLiteral("searchButton")});
    // The null arguments are parts this picker goes without; the search box, the grid and the exit
    // button are enough for the test.
    picklist::layOutPicker(&dialog, nullptr, search.box, nullptr, picklist::makeListGrid(&dialog, {}, {}),
                           picklist::makeExitButton(&dialog));
    int searches = 0;
    connect(search.button, &QPushButton::clicked, &dialog, [&] { ++searches; });
    dialog.show();
    // focusWidget() reports a widget only while the application has an active window, so the
    // dialog must be active before keys are sent.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    search.edit->setFocus();
    QTest::keyClick(search.edit, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), search.button);
    // The first key press moves the focus and must not search as well; the same key on the button
    // then makes the count 1.
    QCOMPARE(searches, 0);
    QTest::keyClick(search.button, Qt::Key(key));
    QCOMPARE(searches, 1);
    QVERIFY(dialog.isVisible()); // a search never closes the picker
}

using Current = picklist::CurrentCell;

void TestPickList::fillReplacesRowsAndPlacesCurrentCell_data()
{
    QTest::addColumn<Current>("current");
    QTest::addColumn<int>("newRows");
    QTest::addColumn<int>("currentRow");
    // Qt reports row -1 when a grid has no current cell.
    QTest::newRow("none") << Current::None << 3 << -1;
    QTest::newRow("none, fewer rows") << Current::None << 1 << -1;
    QTest::newRow("first row") << Current::FirstRow << 3 << 0;
    QTest::newRow("first row, none found") << Current::FirstRow << 0 << -1;
}

void TestPickList::fillReplacesRowsAndPlacesCurrentCell()
{
    QFETCH(Current, current);
    QFETCH(int, newRows);
    QFETCH(int, currentRow);
    QDialog dialog;
    QTableWidget *grid = picklist::makeListGrid(&dialog, {QStringLiteral("a"), QStringLiteral("b")}, {});
    picklist::fillGrid(grid, QList<QStringList>(4, {QStringLiteral("old"), QStringLiteral("old")}), Current::None);
    // Row 2 also exists after a fill with three rows, so a current cell left behind would show as
    // 2 where the "none" case expects -1.
    grid->setCurrentCell(2, 0); // the old rows' current cell goes with them

    QList<int> rows;
    for (int i = 0; i < newRows; ++i)
        rows << i;
    picklist::fillGrid(
        grid, rows, [](int i) { return QStringList{QString::number(i), QStringLiteral("x")}; }, current);
    QCOMPARE(grid->rowCount(), newRows);
    for (int r = 0; r < newRows; ++r) {
        QCOMPARE(grid->item(r, 0)->text(), QString::number(r));
        QCOMPARE(grid->item(r, 1)->text(), QStringLiteral("x"));
    }
    QCOMPARE(grid->currentRow(), currentRow);
}

void TestPickList::readHidesBusyPanelAndReportsErrors()
{
    msgbox::ScriptedResponder boxes;
    QDialog dialog;
    QLabel *panel = picklist::makeBusyPanel(&dialog);
    QVERIFY(panel->isHidden());

    // The dialog is never shown, so isVisible() would be false throughout; isHidden() tells
    // whether the panel itself was hidden.
    bool shownWhileReading = false;
    QVERIFY(picklist::read(&dialog, panel, [&] { shownWhileReading = !panel->isHidden(); }));
    QVERIFY(shownWhileReading);
    QVERIFY(panel->isHidden());
    QVERIFY(boxes.shown().isEmpty());

    QVERIFY(!picklist::read(&dialog, panel, [] { throw DbError(QStringLiteral("no such table: depottable")); }));
    QVERIFY(panel->isHidden());
    // The user's words in the box, the driver's own text behind its details.
    QCOMPARE(boxes.texts(), QStringList{msgbox::databaseFailureText()});
    QCOMPARE(boxes.shown().constFirst().detail, QStringLiteral("no such table: depottable"));
    // A read without a panel is allowed and still reports its failure, which makes the second box.
    QVERIFY(!picklist::read(&dialog, nullptr, [] { throw DbError(QStringLiteral("gone")); }));
    QCOMPARE(boxes.shown().size(), 2);
}

QTEST_MAIN(TestPickList)
#include "tst_picklist.moc"
