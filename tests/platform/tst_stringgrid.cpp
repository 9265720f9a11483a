/*
 * Drives a StringGrid with key, mouse and clipboard events and checks its cells, current position,
 * row count and message boxes. makeGrid builds a shown grid in Edit mode, by default from
 * inquiryLike; fill writes lines from row 1 on, and rowsOf reads them back as strings to compare.
 * Row 0 of the lines is the heading and column 0 holds the row number, so lines().rowCount() is
 * one more than the model's row count. Tests that watch for boxes create their responder before
 * the key or command that may raise one.
 */
#include "MessageService.h"
#include "StringGrid.h"
#include "TestWidgets.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Command = StringGrid::Command;
using KeyFilter = StringGrid::KeyFilter;
using testui::AnsweredBoxes;
using testui::keyPress;
using testui::typeKeys;

// Columns 1 model, 2 brand (picker, copied down), 3 quantity (digits),
// 4 price (decimal), 5 remark, 6 spare; rows 1 to 5.
StringGrid::Setup inquiryLike()
{
    StringGrid::Setup s;
    s.titles = QStringList{"序号", "型号", "品牌", "数量", "单价", "备注"};
    // Counts the heading row, so the model shows five rows.
    s.rowCount = 6;
    s.keyFilters = {{3, KeyFilter::Digits}, {4, KeyFilter::Decimal}};
    s.pickers = {{1, 0}, {2, 1}};
    s.copyDownColumns = {2};
    // A line lacking model or brand is a gap for the three commands below. That is why inserting
    // at row 2 in popupCommands treats B||2, which has no brand, differently from C|c|3.
    const auto modelBrand = GridLines::filled({1, 2});
    s.gapTests = {{Command::InsertRow, modelBrand}, {Command::DiscardAbove, modelBrand},
                  {Command::DiscardBelow, modelBrand}};
    s.columnColours = {{3, StringGrid::clInfoBk()}, {4, StringGrid::clSkyBlue()}};
    return s;
}

// The caller owns the grid, which goes away at the end of the test. It is shown at a fixed size
// because the mouse tests click at positions taken from visible cells.
std::unique_ptr<StringGrid> makeGrid(const StringGrid::Setup &setup = inquiryLike())
{
    auto grid = std::make_unique<StringGrid>(setup);
    grid->setObjectName(QStringLiteral("StringGrid1"));
    grid->resize(700, 300);
    grid->setMode(StringGrid::Mode::Edit);
    grid->show();
    return grid;
}

// Each string is one line, its cells split at the bar and written from column 1 on: "B||2" gives
// model B, an empty brand and quantity 2. All cells are written inside a single changeLines call.
void fill(StringGrid &grid, const QStringList &rows)
{
    grid.changeLines([&](GridLines &lines) {
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split(QLatin1Char('|'));
            for (int c = 0; c < cells.size(); ++c)
                lines.setCell(c + 1, r + 1, cells[c]);
        }
    });
}

// Covers columns 1 to 3 only and stops at the last occupied row, so empty rows at the end are left
// out while an empty row between two lines shows up as "||".
QStringList rowsOf(const StringGrid &grid)
{
    QStringList out;
    for (int r = 1; r <= grid.lines().lastOccupiedRow(); ++r)
        out << QStringList{grid.cell(1, r), grid.cell(2, r), grid.cell(3, r)}.join(QLatin1Char('|'));
    return out;
}

// The model has no heading row, hence row - 1, while its columns match the grid's. The point is in
// viewport coordinates, so clicks must be sent to viewport() and not to the grid.
QPoint centreOf(const StringGrid &grid, int col, int row)
{
    return grid.visualRect(grid.model()->index(row - 1, col)).center();
}

} // namespace

class TestStringGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void setupShapesTheGrid();
    void keyFilters_data();
    void keyFilters();
    void everyWayIntoACellPassesTheFilter_data();
    void everyWayIntoACellPassesTheFilter();
    void typingThatCanBeNoNumberIsRefused_data();
    void typingThatCanBeNoNumberIsRefused();
    void aCellFilledPastTheLimitCanBeShortened();
    void aRefusalLeavesTheEditorAlive_data();
    void aRefusalLeavesTheEditorAlive();
    void enterMovesRightAndWrapsWithNewRow_data();
    void enterMovesRightAndWrapsWithNewRow();
    void downArrowAppendsRow();
    void f8AsksAndDeletesOnlyWithModel();
    void popupCommands_data();
    void popupCommands();
    void doubleClickRequestsArmedPick();
    void selectingRowWithoutModelCopiesDown();
};

void TestStringGrid::setupShapesTheGrid()
{
    auto grid = makeGrid();
    QCOMPARE(grid->lines().colCount(), 7); // the spare column added
    QCOMPARE(grid->model()->rowCount(), 5);
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("型号"));
    QCOMPARE(grid->cell(0, 5), QStringLiteral("5"));
    QCOMPARE(grid->accessibleName(), QStringLiteral("型号 品牌 数量 单价 备注"));
    // The setup leaves spareWidth alone, so this is its default.
    QCOMPARE(grid->columnWidth(6), 3);
    QVERIFY(!grid->isColumnEditable(0));
    QVERIFY(!grid->isColumnEditable(6));

    const auto *menu = grid->findChild<QMenu *>(QStringLiteral("pm1"));
    QVERIFY(menu);
    QStringList captions;
    for (const QAction *action : menu->actions())
        captions << action->objectName() + action->text();
    // Each entry is the object name joined to the text, so names, captions and their order are
    // checked in one comparison.
    QCOMPARE(captions, (QStringList{"N1放弃本行", "N2插入一行", "N3仅留本行", "N4放弃上面", "N5放弃下面"}));

    StringGrid::Setup two = inquiryLike();
    two.popupItems = {Command::DiscardRow, Command::DiscardBelow};
    // Without a width there is no spare column, which leaves the six titled ones.
    two.spareWidth = 0;
    StringGrid other(two);
    QCOMPARE(other.lines().colCount(), 6);
    QCOMPARE(other.popupMenu()->actions().size(), 2);
    // An item keeps the name that belongs to its command: DiscardBelow is still N5 although it is
    // now the second entry.
    QVERIFY(other.findChild<QAction *>(QStringLiteral("N5")));
    QVERIFY(!other.findChild<QAction *>(QStringLiteral("N2")));
}

void TestStringGrid::keyFilters_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");

    // A refused key is dropped and the ones after it still land: of 1a2.5- the digits filter
    // leaves 125, and the decimal filter also keeps the point, giving 12.5.
    QTest::newRow("digits") << 3 << "1a2.5-" << "125";
    // The first key finds no editor open yet, and being refused it must not keep the 7 from
    // landing.
    QTest::newRow("digits, wrong first key") << 3 << "x7" << "7";
    QTest::newRow("digits and point") << 4 << "1a2.5-" << "12.5";
    QTest::newRow("no filter") << 5 << "1a2.5-" << "1a2.5-";
}

void TestStringGrid::keyFilters()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, cell);

    auto grid = makeGrid();
    QSignalSpy edited(grid.get(), &StringGrid::cellEdited);
    grid->setFocus();
    grid->setCurrentCell(col, 1);
    typeKeys(*grid, typed);
    QCOMPARE(grid->cell(col, 1), cell); // each key lands at once
    QVERIFY(!edited.isEmpty());
    QCOMPARE(edited.last(), (QVariantList{col, 1}));
}

void TestStringGrid::everyWayIntoACellPassesTheFilter_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell"); // the cell held "5" before

    QTest::newRow("Ctrl+V, negative price") << "paste" << 4 << "-117" << "5";
    QTest::newRow("Ctrl+V, price copied with its line break") << "paste" << 4 << "117\n" << "117";
    // A paste is refused as a whole: the cell keeps its 5 and is not given a 15 with the point
    // taken out.
    QTest::newRow("Ctrl+V, point into a quantity") << "paste" << 3 << "1.5" << "5";
    QTest::newRow("Ctrl+V in the open editor, negative") << "editor" << 4 << "-117" << "5";
    // In the open editor the text goes in at the cursor, so 5 becomes 5.25; on a cell without an
    // editor a paste replaces the content, as 117 does above.
    QTest::newRow("Ctrl+V in the open editor, decimals") << "editor" << 4 << ".25" << "5.25";
    QTest::newRow("written by the program") << "program" << 4 << "-117" << "5";
    QTest::newRow("free text column") << "program" << 5 << "-117" << "-117";
    // In such a column the filter holds for keys only, so the program may store text that could
    // not be typed.
    QTest::newRow("picked text in a keys-only column") << "keys only" << 4 << "套" << "套";
}

void TestStringGrid::everyWayIntoACellPassesTheFilter()
{
    QFETCH(QString, way);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, cell);

    StringGrid::Setup setup = inquiryLike();
    if (way == QLatin1String("keys only"))
        setup.keysOnlyColumns = {col};
    auto grid = makeGrid(setup);
    QSignalSpy edited(grid.get(), &StringGrid::cellEdited);
    grid->setFocus();
    grid->setCurrentCell(col, 1);
    // Typing the 5 leaves the editor open behind it, while setCell fills the cell without opening
    // one; the target check below depends on this difference.
    if (way == QLatin1String("editor"))
        typeKeys(*grid, QStringLiteral("5"));
    else
        QVERIFY(grid->setCell(col, 1, QStringLiteral("5")));
    QGuiApplication::clipboard()->setText(text);
    // Putting the 5 in may already have signalled, and only what the paste causes is to be
    // counted.
    edited.clear();

    if (way == QLatin1String("paste") || way == QLatin1String("editor")) {
        QWidget *target = grid->focusWidget() ? grid->focusWidget() : grid.get();
        QCOMPARE(target != grid.get(), way == QLatin1String("editor"));
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        // A paste taken counts as typing, so the window's per-key arithmetic follows.
        QCOMPARE(edited.isEmpty(), cell == QLatin1String("5"));
    } else {
        // setCell returns whether it took the text: false for -117 in the price, where the 5
        // stays, and true for 套.
        QCOMPARE(grid->setCell(col, 1, text), cell == text);
    }
    QCOMPARE(grid->cell(col, 1), cell);
    if (auto *editor = qobject_cast<QLineEdit *>(grid->focusWidget()))
        QCOMPARE(editor->text(), cell); // the editor never shows what the cell refused
}

void TestStringGrid::typingThatCanBeNoNumberIsRefused_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("box"); // empty: none

    const QString bad = QStringLiteral("输入的数据有误! \n原因：“%1”不是有效的数字。");
    // The message quotes the text as it would have been with the refused key, here 1.2. with its
    // second point, while the cell stays at 1.2.
    QTest::newRow("a second point in a price") << 4 << "1.2.3" << "1.2" << bad.arg("1.2.");
    // Beginnings and endings such as .25, 3. and a lone minus must pass, because a number is typed
    // through them key by key.
    QTest::newRow("a price begun with its point") << 4 << ".25" << ".25" << "";
    QTest::newRow("a price ending in its point") << 4 << "3." << "3." << "";
    QTest::newRow("a minus behind the digits") << 5 << "-12-" << "-12" << bad.arg("-12-");
    QTest::newRow("a second point in a signed cell") << 5 << "-.5." << "-.5" << bad.arg("-.5.");
    QTest::newRow("a signed cell begun") << 5 << "-" << "-" << "";
    const QString digits = QStringLiteral("输入的数据有误! \n原因：“%1”超过15位有效数字，无法准确保存。");
    QTest::newRow("a 16th significant digit in a price")
        << 4 << "1234567890123456" << "123456789012345" << digits.arg("1234567890123456");
    // The zero before the point is not significant, so all fifteen digits behind it fit and the
    // sixteenth is refused.
    QTest::newRow("a 16th digit behind the point") << 4 << "0.1234567890123456" << "0.123456789012345"
                                                   << digits.arg("0.1234567890123456");
    QTest::newRow("zeros in front and behind count not") << 4 << "000.100000000000000000" << "000.100000000000000000"
                                                         << "";
    // The first nine digits make 300000000, which fits; the tenth would make 3000000000, above
    // 2147483647, so only that key is refused.
    QTest::newRow("a quantity past the largest integer")
        << 3 << "3000000000" << "300000000"
        << QStringLiteral("输入的数据有误! \n原因：“3000000000”超过了整数的上限2147483647。");
    QTest::newRow("the largest integer") << 3 << "2147483647" << "2147483647" << "";
}

// The row's arithmetic follows each key, so a key that leaves no number
// ("1.2.") is refused where it is typed, with its cause: the cell keeps
// the number it held and nothing is worked out from the refused text.
void TestStringGrid::typingThatCanBeNoNumberIsRefused()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    QFETCH(QString, box);

    StringGrid::Setup setup = inquiryLike();
    // Column 5 has no filter in the common setup; the rows with a minus need this one.
    setup.keyFilters.insert(5, KeyFilter::SignedDecimal);
    auto grid = makeGrid(setup);
    msgbox::ScriptedResponder boxes;
    QStringList seen;
    // Notes what the cell holds at each signal, so a refused text that stood there only for a
    // moment would be found as well.
    connect(grid.get(), &StringGrid::cellEdited, grid.get(),
            [&](int c, int r) { seen << grid->cell(c, r); });
    grid->setFocus();
    grid->setCurrentCell(col, 1);
    // The box takes the keys that follow.
    typeKeys(*grid, typed);
    // The box is not opened while the key is still being handled, so what was posted has to be
    // delivered before the boxes are counted.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(grid->cell(col, 1), cell);
    QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList() : QStringList{box});
    QVERIFY2(!seen.contains(cell + typed.at(cell.size())), qPrintable(seen.join(QLatin1Char(' '))));
    if (auto *editor = qobject_cast<QLineEdit *>(grid->focusWidget()))
        QCOMPARE(editor->text(), cell);
}

// An amount the program worked out may hold more digits than can be typed;
// the user can still take digits off it, never add any.
void TestStringGrid::aCellFilledPastTheLimitCanBeShortened()
{
    auto grid = makeGrid();
    msgbox::ScriptedResponder boxes;
    // Sixteen significant digits, one more than typing allows, yet setCell takes them.
    QVERIFY(grid->setCell(4, 1, QStringLiteral("123456789.1234567")));
    grid->setFocus();
    grid->setCurrentCell(4, 1);
    keyPress(*grid, Qt::Key_F2);
    keyPress(*grid, Qt::Key_End);
    keyPress(*grid, Qt::Key_Backspace);
    QCOMPARE(grid->cell(4, 1), QStringLiteral("123456789.123456"));
    // The cell is back at fifteen digits, so the 7 would be the sixteenth again: it is refused
    // with a box, although the Backspace passed without one.
    typeKeys(*grid, QStringLiteral("7"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(grid->cell(4, 1), QStringLiteral("123456789.123456"));
    QCOMPARE(boxes.texts().size(), 1);
}

void TestStringGrid::aRefusalLeavesTheEditorAlive_data()
{
    QTest::addColumn<QString>("typed");  // into the price cell of a line; "^V" pastes 1.2.3
    QTest::addColumn<QString>("leave");  // how the editor is left afterwards
    QTest::addColumn<int>("answer");     // the key that answers the box
    QTest::addColumn<QString>("cell");   // the number the cell keeps
    QTest::addColumn<QString>("refused");

    // Test data must have exactly the type of its column, so the key is held as an int and not as
    // a Qt::Key.
    const int enter = Qt::Key_Return;
    QTest::newRow("1.2.3, Enter") << "1.2.3" << "Enter" << enter << "1.2" << "1.2.";
    QTest::newRow("1.2.3, Tab") << "1.2.3" << "Tab" << enter << "1.2" << "1.2.";
    QTest::newRow("1.2.3, Escape") << "1.2.3" << "Escape" << enter << "1.2" << "1.2.";
    QTest::newRow("1.2.3, Down") << "1.2.3" << "Down" << enter << "1.2" << "1.2.";
    QTest::newRow("1.2.3, F8") << "1.2.3" << "F8" << enter << "1.2" << "1.2.";
    QTest::newRow("1.2.3, a click on another cell") << "1.2.3" << "click" << enter << "1.2" << "1.2.";
    QTest::newRow("..") << ".." << "Enter" << enter << "." << "..";
    // The pasted text goes in behind the 1 and would make 11.2.3; the whole paste is refused and
    // the 1 stays.
    QTest::newRow("1.2.3 pasted into 1, Enter") << "1^V" << "Enter" << enter << "1" << "11.2.3";
    QTest::newRow("1. then ., box answered with Escape") << "1.." << "none" << int(Qt::Key_Escape) << "1." << "1..";
}

// A refusal box takes the window's focus, which closes the cell editor; a
// box opened while the editor is still handling its key would have the
// editor deleted under it. Whatever leaves the editor, the box shows once,
// the cell keeps its number and the grid goes on.
void TestStringGrid::aRefusalLeavesTheEditorAlive()
{
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(int, answer);
    QFETCH(QString, cell);
    QFETCH(QString, refused);

    auto grid = makeGrid();
    fill(*grid, {"A|a|2"});
    // The case depends on the box taking the focus from the editor, which needs an active window
    // to begin with.
    QVERIFY(QTest::qWaitForWindowActive(grid.get()));
    QStringList seen;
    connect(grid.get(), &StringGrid::cellEdited, grid.get(), [&](int c, int r) { seen << grid->cell(c, r); });
    // Has to exist before the typing starts, since the refusal comes in the middle of it.
    AnsweredBoxes boxes(answer);

    grid->setFocus();
    grid->setCurrentCell(4, 1);
    if (typed.endsWith(QLatin1String("^V"))) {
        // Cuts off the ^V mark, which stands for the paste; typing the rest opens the editor that
        // then receives it.
        typeKeys(*grid, typed.chopped(2));
        QGuiApplication::clipboard()->setText(QStringLiteral("1.2.3"));
        QTest::keyClick(grid->focusWidget(), Qt::Key_V, Qt::ControlModifier);
    } else {
        typeKeys(*grid, typed);
    }
    const QMap<QString, int> keys{{"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Escape", Qt::Key_Escape},
                                  {"Down", Qt::Key_Down},    {"F8", Qt::Key_F8}};
    // With "none" neither branch applies, and the box's own answer is the last key.
    if (keys.contains(leave))
        keyPress(*grid, keys.value(leave));
    else if (leave == QLatin1String("click"))
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(*grid, 3, 1));
    // Delivers what the refusal and the leaving key have queued, so the number of boxes is final
    // when it is checked.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("输入的数据有误! \n原因：“%1”不是有效的数字。").arg(refused)});
    QCOMPARE(grid->cell(4, 1), cell);
    QVERIFY2(!seen.contains(refused), qPrintable(seen.join(QLatin1Char(' '))));
    // The grid goes on: the next keys land as ever.
    grid->setFocus();
    grid->setCurrentCell(3, 1);
    typeKeys(*grid, QStringLiteral("5"));
    keyPress(*grid, Qt::Key_Return);
    QCOMPARE(grid->cell(3, 1), QStringLiteral("5"));
    QCOMPARE(grid->currentColumn(), 4);
    // Still the one box from the refusal: the later typing and Enter raised no other.
    QCOMPARE(boxes.texts().size(), 1);
}

void TestStringGrid::enterMovesRightAndWrapsWithNewRow_data()
{
    QTest::addColumn<bool>("toNextRow");
    QTest::newRow("same row") << false;
    QTest::newRow("next row") << true;
}

void TestStringGrid::enterMovesRightAndWrapsWithNewRow()
{
    QFETCH(bool, toNextRow);
    StringGrid::Setup setup = inquiryLike();
    setup.enterWrapsToNextRow = toNextRow;
    auto grid = makeGrid(setup);
    grid->setFocus();

    grid->setCurrentCell(3, 2);
    typeKeys(*grid, QStringLiteral("7"));
    keyPress(*grid, Qt::Key_Return);
    QCOMPARE(grid->cell(3, 2), QStringLiteral("7"));
    QCOMPARE(grid->currentColumn(), 4);
    // Enter inside the line adds no row: still the heading and five rows.
    QCOMPARE(grid->lines().rowCount(), 6);

    grid->setCurrentCell(5, 2); // the last real column
    keyPress(*grid, Qt::Key_Return);
    // Enter on the last real column adds a row even though rows 3 to 5 are free, and goes to
    // column 1 whichever way it wraps; only the row it lands on depends on the setting.
    QCOMPARE(grid->lines().rowCount(), 7);
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(grid->currentRow(), toNextRow ? 3 : 2);

    grid->setCurrentCell(6, 2); // the spare column
    keyPress(*grid, Qt::Key_Enter);
    // On the spare column Enter neither adds a row nor moves.
    QCOMPARE(grid->lines().rowCount(), 7);
    QCOMPARE(grid->currentColumn(), 6);
}

void TestStringGrid::downArrowAppendsRow()
{
    auto grid = makeGrid();
    grid->setFocus();
    // Row 5 is the last one, so Down has to add row 6; the current cell goes to column 1 and does
    // not stay in column 4.
    grid->setCurrentCell(4, 5);
    keyPress(*grid, Qt::Key_Down);
    QCOMPARE(grid->lines().rowCount(), 7);
    QCOMPARE(grid->currentRow(), 6);
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(grid->cell(0, 6), QStringLiteral("6"));
}

void TestStringGrid::f8AsksAndDeletesOnlyWithModel()
{
    auto grid = makeGrid();
    fill(*grid, {"A|a|1", "B|b|2", "C|c|3"});
    grid->setFocus();
    msgbox::ScriptedResponder boxes;

    grid->setCurrentCell(3, 2); // a quantity cell: no model text
    // Row 2 does have a model, B, but F8 is pressed in column 3, so it does not even ask.
    keyPress(*grid, Qt::Key_F8);
    QVERIFY(boxes.shown().isEmpty());

    grid->setCurrentCell(1, 2);
    boxes.answer(false);
    keyPress(*grid, Qt::Key_F8);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("确认"));
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("确认要删除记录吗？"));
    QCOMPARE(rowsOf(*grid), (QStringList{"A|a|1", "B|b|2", "C|c|3"}));

    boxes.answer(true);
    keyPress(*grid, Qt::Key_F8);
    QCOMPARE(rowsOf(*grid), (QStringList{"A|a|1", "C|c|3"}));
    // C moved up from row 3, and column 0 is numbered again to match.
    QCOMPARE(grid->cell(0, 2), QStringLiteral("2"));

    grid->setF8Enabled(false); // the window's document is saved
    grid->setCurrentCell(1, 1);
    boxes.clear();
    keyPress(*grid, Qt::Key_F8);
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(rowsOf(*grid), (QStringList{"A|a|1", "C|c|3"}));
}

void TestStringGrid::popupCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<QStringList>("after");

    const QStringList before{"A|a|1", "B||2", "C|c|3"};
    QTest::newRow("discard row") << "N1" << 1 << true << "确定要放弃本行<A>型号吗？" << QStringList{"B||2", "C|c|3"};
    QTest::newRow("discard row, no") << "N1" << 1 << false << "确定要放弃本行<A>型号吗？" << before;
    // The line without brand is parked after the complete ones, not lost.
    QTest::newRow("insert row") << "N2" << 2 << true << "确定要插入一行吗？"
                                << QStringList{"A|a|1", "||", "C|c|3", "B||2"};
    QTest::newRow("keep only") << "N3" << 3 << true << "确定要仅留<C>本行记录吗？" << QStringList{"C|c|3"};
    // Row 5 has no model to keep, so nothing is asked and nothing is deleted, even with a yes
    // waiting.
    QTest::newRow("keep only, row without line") << "N3" << 5 << true << "" << before;
    QTest::newRow("discard above") << "N4" << 3 << true << "确定要放弃<C>上面记录(不包含本行)吗？"
                                   << QStringList{"C|c|3"};
    // Here an empty row does get the question, with nothing between the brackets, and a yes clears
    // every line above it.
    QTest::newRow("discard above, empty row") << "N4" << 5 << true << "确定要放弃<>上面记录(不包含本行)吗？"
                                              << QStringList{};
    QTest::newRow("discard below") << "N5" << 1 << true << "确定要放弃<A>下面记录(不包含本行)吗？"
                                   << QStringList{"A|a|1"};
}

void TestStringGrid::popupCommands()
{
    QFETCH(QString, item);
    QFETCH(int, row);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QStringList, after);

    auto grid = makeGrid();
    fill(*grid, {"A|a|1", "B||2", "C|c|3"});
    // Column 3 shows that the menu commands work from any cell of the line, unlike F8, which needs
    // the model cell.
    grid->setCurrentCell(3, row);
    msgbox::ScriptedResponder boxes;
    boxes.answer(yes);
    // Fires the action by its object name, so no menu has to be opened.
    grid->findChild<QAction *>(item)->trigger();

    if (question.isEmpty()) {
        QVERIFY(boxes.shown().isEmpty());
    } else {
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown()[0].text, question);
        QCOMPARE(boxes.shown()[0].icon, msgbox::Icon::Information);
    }
    QCOMPARE(rowsOf(*grid), after);
}

void TestStringGrid::doubleClickRequestsArmedPick()
{
    auto grid = makeGrid();
    fill(*grid, {"A|a|1", "B|b|2", "C|c|3"});
    QSignalSpy picks(grid.get(), &StringGrid::pickRequested);

    // The single click selects the cell first; the double-click that follows is what requests the
    // pick, once, with column and row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(*grid, 2, 3));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centreOf(*grid, 2, 3));
    QCOMPARE(picks.size(), 1);
    QCOMPARE(picks.takeFirst(), (QVariantList{2, 3}));
    QCOMPARE(grid->currentColumn(), 1); // a further pick needs a fresh selection
    QCOMPARE(grid->currentRow(), 3);

    grid->setCurrentCell(3, 2); // not a picker column
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centreOf(*grid, 3, 2));
    QVERIFY(picks.isEmpty());

    // In View mode the same click and double-click on a picker column request nothing.
    grid->setMode(StringGrid::Mode::View);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(*grid, 2, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centreOf(*grid, 2, 1));
    QVERIFY(picks.isEmpty());
}

void TestStringGrid::selectingRowWithoutModelCopiesDown()
{
    auto grid = makeGrid();
    fill(*grid, {"A|a|1", "|typed|"});
    // Row 2 has no model, so selecting it copies the brand from row 1, replacing even the text
    // already there: "typed" becomes "a".
    grid->setCurrentCell(4, 2);
    QCOMPARE(grid->cell(2, 2), QStringLiteral("a"));
    // In this mode nothing is copied: row 3 has no model either, but its brand stays empty
    // although row 2 now holds "a".
    grid->setMode(StringGrid::Mode::SizedView);
    grid->setCurrentCell(4, 3);
    QCOMPARE(grid->cell(2, 3), QString());
}

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
