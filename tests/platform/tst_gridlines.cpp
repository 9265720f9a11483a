/*
 * Checks the line handling of a text grid in which row 0 holds titles and column 0 numbers the
 * rows. Test rows are written as model|brand|quantity and read back in the same form down to the
 * last occupied row. What counts as a line is decided by a test passed to the grid: filled() wants
 * text in the given columns, keyTest() goes by the model. Compaction, counting and the commands
 * that drop rows build on such a test. The remaining tests cover copying down, sums, growth and
 * input filters.
 */
#include "GridLines.h"

#include <QtTest>

namespace {

// Columns: 0 line number, 1 model, 2 brand, 3 quantity, 4 spare.
constexpr int kCols = 5;

// The row count includes the title row, so the default of 8 leaves rows 1 to 7 for lines.
GridLines table(const QStringList &rows, int rowCount = 8)
{
    GridLines lines(kCols, rowCount);
    // Both indexes are shifted by one to step over the titles and the line numbers: "A|a|1" as the
    // first entry fills columns 1 to 3 of row 1. An empty entry leaves its row empty.
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(QLatin1Char('|'));
        for (int c = 0; c < cells.size(); ++c)
            lines.setCell(c + 1, r + 1, cells[c]);
    }
    return lines;
}

// Model|brand|quantity of each row down to the last one in use.
QStringList rowsOf(const GridLines &lines)
{
    QStringList out;
    // An empty row above the last occupied one reads as "||", so gaps show up in a comparison
    // while unused rows at the end do not.
    for (int r = 1; r <= lines.lastOccupiedRow(); ++r)
        out << QStringList{lines.cell(1, r), lines.cell(2, r), lines.cell(3, r)}.join(QLatin1Char('|'));
    return out;
}

bool numbersRight(const GridLines &lines)
{
    for (int r = 1; r < lines.rowCount(); ++r)
        if (lines.cell(0, r) != QString::number(r))
            return false;
    return true;
}

// Three degrees of completeness. A row with only a model is a line under the first test and an
// incomplete one under the other two.
const QList<int> kModel{1};
const QList<int> kModelBrand{1, 2};
const QList<int> kComplete{1, 2, 3};

} // namespace

class TestGridLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compaction_data();
    void compaction();
    void lineCountStopsAtFirstGap();
    void insertRow_data();
    void insertRow();
    void lineCommands_data();
    void lineCommands();
    void copyDownOnlyIntoRowsWithoutKey();
    void columnSum();
    void rowCountNeverDropsText();
    void writeRowReplacesTheWholeRowThroughTheFilters();
};

void TestGridLines::compaction_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QList<int>>("required");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("dropped");

    QTest::newRow("gap between lines closes")
        << QStringList{"A|a|1", "", "", "C|c|3"} << kModel << QStringList{"A|a|1", "C|c|3"} << 2 << QList<int>{};
    // Row 3 holds a blank as its model, which counts as none. Such rows lose their other cells
    // too, so no stray brand or quantity stays behind.
    QTest::newRow("cells of rows without model are cleared")
        << QStringList{"A|a|1", "|b|2", " |x|", "C|c|3"} << kModel << QStringList{"A|a|1", "C|c|3"} << 2
        << QList<int>{};
    // A row with a model is never thrown away. It moves behind the complete ones, and dropped
    // gives its place after the move: B goes from row 2 to row 3.
    QTest::newRow("rows 1 and 3 complete, row 2 only a model")
        << QStringList{"A|a|1", "B||", "C|c|3"} << kComplete << QStringList{"A|a|1", "C|c|3", "B||"} << 2
        << QList<int>{3};
    // B and C keep their order among themselves when they move down to rows 3 and 4.
    QTest::newRow("rows 1 and 4 complete, rows 2 and 3 only a model")
        << QStringList{"A|a|1", "B||", "C||", "D|d|4"} << kComplete
        << QStringList{"A|a|1", "D|d|4", "B||", "C||"} << 2 << QList<int>{3, 4};
    QTest::newRow("line without brand kept after the complete ones")
        << QStringList{"A|a|1", "B||2", "C|c|3"} << kModelBrand << QStringList{"A|a|1", "C|c|3", "B||2"} << 2
        << QList<int>{3};
    // B still moves up to row 1, although there is no complete line and the count is 0.
    QTest::newRow("no complete line")
        << QStringList{"", "B||2"} << kComplete << QStringList{"B||2"} << 0 << QList<int>{1};
    // Row 7 is the last one in a grid of 8, so a loop that ends one row early would lose G.
    QTest::newRow("last row in use")
        << QStringList{"", "B|b|2", "", "", "", "", "G|g|7"} << kComplete << QStringList{"B|b|2", "G|g|7"} << 2
        << QList<int>{};
}

void TestGridLines::compaction()
{
    QFETCH(QStringList, before);
    QFETCH(QList<int>, required);
    QFETCH(QStringList, after);
    QFETCH(int, lines);
    QFETCH(QList<int>, dropped);

    GridLines grid = table(before);
    const auto test = GridLines::filled(required);
    // compact() rearranges the grid and returns the number of complete lines. The checks below
    // read the rearranged grid, so this call has to come first.
    QCOMPARE(grid.compact(test), lines);
    QCOMPARE(rowsOf(grid), after);
    QCOMPARE(grid.lineCount(test), lines);
    QCOMPARE(grid.droppedRows(test), dropped);
    QVERIFY(numbersRight(grid));
    // Compaction empties rows at the end but does not take them away.
    QCOMPARE(grid.rowCount(), 8);
}

void TestGridLines::lineCountStopsAtFirstGap()
{
    const GridLines grid = table({"A|a|1", "B||", "C|c|3", "", "|e|5"});
    const auto complete = GridLines::filled(kComplete);
    // Row 2 lacks brand and quantity, so counting ends after row 1 even though row 3 is complete.
    // Both rows are therefore reported as left out.
    QCOMPARE(grid.lineCount(complete), 1);
    // Row 5 has no model, so it is no line that a save would leave out.
    QCOMPARE(grid.droppedRows(complete), (QList<int>{2, 3}));
    // By the model alone rows 1 to 3 are lines, and the empty row 4 ends the count.
    QCOMPARE(grid.lineCount(grid.keyTest()), 3);
    QCOMPARE(grid.droppedRows(grid.keyTest()), QList<int>{});
}

void TestGridLines::insertRow_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("rowsAfter");

    const QStringList three{"A|a|1", "B|b|2", "C|c|3"};
    QTest::newRow("inside the lines") << 8 << 2 << QStringList{"A|a|1", "||", "B|b|2", "C|c|3"} << 8;
    QTest::newRow("at the first line") << 8 << 1 << QStringList{"||", "A|a|1", "B|b|2", "C|c|3"} << 8;
    // The lines end at row 3, so a gap at row 5 would have nothing to push down.
    QTest::newRow("below the last line changes nothing") << 8 << 5 << three << 8;
    // Four rows are the titles and three lines, so pushing down would lose C. The grid grows to 5
    // instead.
    QTest::newRow("last row in use grows the grid") << 4 << 1 << QStringList{"||", "A|a|1", "B|b|2", "C|c|3"} << 5;
}

void TestGridLines::insertRow()
{
    QFETCH(int, rowCount);
    QFETCH(int, row);
    QFETCH(QStringList, after);
    QFETCH(int, rowsAfter);

    GridLines grid = table({"A|a|1", "B|b|2", "C|c|3"}, rowCount);
    grid.insertRow(row);
    QCOMPARE(rowsOf(grid), after);
    QCOMPARE(grid.rowCount(), rowsAfter);
    QVERIFY(numbersRight(grid));
}

void TestGridLines::lineCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    const QStringList four{"A|a|1", "B|b|2", "C|c|3", "D|d|4"};
    QTest::newRow("delete row") << "delete" << 2 << four << QStringList{"A|a|1", "C|c|3", "D|d|4"};
    QTest::newRow("keep only") << "keepOnly" << 3 << four << QStringList{"C|c|3"};
    QTest::newRow("keep only the first") << "keepOnly" << 1 << four << QStringList{"A|a|1"};
    QTest::newRow("drop above") << "dropAbove" << 3 << four << QStringList{"C|c|3", "D|d|4"};
    QTest::newRow("drop below") << "dropBelow" << 2 << four << QStringList{"A|a|1", "B|b|2"};
    // The cut comes before the compaction: C is removed below row 2, then A moves behind B because
    // it has no brand. Compacting first would have kept B and C.
    QTest::newRow("drop below keeps a line without brand")
        << "dropBelow" << 2 << QStringList{"A||1", "B|b|2", "C|c|3"} << QStringList{"B|b|2", "A||1"};
}

void TestGridLines::lineCommands()
{
    QFETCH(QString, command);
    QFETCH(int, row);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    GridLines grid = table(before);
    const auto modelBrand = GridLines::filled(kModelBrand);
    // The last branch takes whatever name is left, so a new command needs a branch of its own
    // above it.
    if (command == QLatin1String("delete"))
        grid.deleteRow(row, grid.keyTest());
    else if (command == QLatin1String("keepOnly"))
        grid.keepOnly(row);
    else if (command == QLatin1String("dropAbove"))
        grid.dropAbove(row, modelBrand);
    else
        grid.dropBelow(row, modelBrand);
    QCOMPARE(rowsOf(grid), after);
    QVERIFY(numbersRight(grid));
}

void TestGridLines::copyDownOnlyIntoRowsWithoutKey()
{
    GridLines grid = table({"A|a|1", "|typed|", "C|c|3"});
    // Row 2 has no model, so its typed brand is overwritten with a and its quantity becomes 1. The
    // model is not among the columns copied and stays empty.
    QVERIFY(grid.copyDown(2, {2, 3}));
    QCOMPARE(rowsOf(grid), (QStringList{"A|a|1", "|a|1", "C|c|3"}));
    QVERIFY(!grid.copyDown(3, {2}));  // a line of its own
    QVERIFY(!grid.copyDown(1, {2}));  // nothing above
    // A refused copy must leave the cell as it was.
    QCOMPARE(grid.cell(2, 3), QStringLiteral("c"));
}

void TestGridLines::columnSum()
{
    const GridLines grid = table({"A|a|1", "B|b|", "C|c| 2.5 ", "D|d|x"});
    const GridLines::ColumnSum quantities = grid.columnSum(3);
    // The sum is 1 + 2.5, with the blanks around 2.5 ignored. The empty cell counts as nothing,
    // while the x counts as filled and is reported by its row.
    QCOMPARE(quantities.total, 3.5);
    QCOMPARE(quantities.filled, 3);
    QCOMPARE(quantities.unreadable, QList<int>{4});
    QCOMPARE(table({"A||"}).columnSum(3).filled, 0); // the label keeps its text
}

void TestGridLines::rowCountNeverDropsText()
{
    GridLines grid = table({"A|a|1", "", "", "", "E|e|5"});
    grid.setRowCount(3);
    // Row 5 holds text, so the request for 3 rows stops at 6, which is rows 0 to 5.
    QCOMPARE(grid.rowCount(), 6);
    QCOMPARE(grid.cell(1, 5), QStringLiteral("E"));
    grid.setRowCount(20);
    QCOMPARE(grid.rowCount(), 20);
    QVERIFY(numbersRight(grid));
    grid.setCell(0, 4, QStringLiteral("x")); // line numbers are the table's
    QCOMPARE(grid.cell(0, 4), QStringLiteral("4"));
}

void TestGridLines::writeRowReplacesTheWholeRowThroughTheFilters()
{
    GridLines grid = table({"A|a|1", "B|b|2"}, 4);
    // Column 4 is not among the values written below, so only clearing the whole row can remove
    // this.
    grid.setCell(4, 2, QStringLiteral("99")); // left from the line before
    // Digits accepts 7 and refuses -3, 1.5 and -1, since a sign or a point is no digit.
    grid.setFilter(3, GridLines::Filter::Digits);

    // Nothing of the old line stays, not even the cells the new one leaves out.
    QVERIFY(grid.writeRow(2, {QString(), QStringLiteral("N"), QStringLiteral("n"), QStringLiteral("7")}));
    // Values are placed by their index in the list, so the first one belongs to the line number
    // column and is passed empty.
    QCOMPARE(rowsOf(grid), (QStringList{"A|a|1", "N|n|7"}));
    QCOMPARE(grid.cell(4, 2), QString());

    // A cell its filter refuses stays empty and is reported; a row past the
    // end grows the table.
    QVERIFY(!grid.writeRow(5, {QString(), QStringLiteral("X"), QString(), QStringLiteral("-3")}));
    // Writing row 5 makes a grid of 4 grow to 6, because the title row counts. The refused
    // quantity does not hold back the model.
    QCOMPARE(grid.rowCount(), 6);
    QCOMPARE(grid.cell(1, 5), QStringLiteral("X"));
    QCOMPARE(grid.cell(3, 5), QString());
    QVERIFY(numbersRight(grid));

    // Every other write passes the same filter; the title row has none.
    QVERIFY(!grid.setCell(3, 1, QStringLiteral("1.5")));
    QVERIFY(!grid.setCell(3, 1, QStringLiteral("-1")));
    // A refused setCell keeps the old text, whereas writeRow leaves such a cell empty because it
    // replaces the row as a whole.
    QCOMPARE(grid.cell(3, 1), QStringLiteral("1"));
    QVERIFY(grid.setCell(3, 0, QStringLiteral("数量")));
}

QTEST_APPLESS_MAIN(TestGridLines)
#include "tst_gridlines.moc"
