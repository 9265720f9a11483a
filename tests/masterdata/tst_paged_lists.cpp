// The customer picker, the customer list and the model catalogue read their
// lists a page at a time as they scroll, and a list scrolled to its end shows
// every row once, in order.

#include "ChangeModel_Frm.h"
#include "Frm_client.h"
#include "Frm_client_select.h"
#include "MasterdataFixture.h"
#include "MessageService.h"
#include "RowsRead.h"
#include "Sql.h"
#include "TestWidgets.h"

#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace testui;

namespace {

constexpr int kRows = 600;

// Scrolls the list to its end until a scroll adds no more rows.
void scrollToEnd(QTableWidget *grid)
{
    for (int guard = 0, before = -1; guard < 100 && grid->rowCount() != before; ++guard) {
        before = grid->rowCount();
        grid->scrollToBottom();
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
}

// Texts of 5 digits from 10001, so their order is plain on every engine.
QString numbered(int n)
{
    return QString::number(10000 + n);
}

} // namespace

class TestPagedLists : public QObject
{
    Q_OBJECT
private slots:
    void customerPickerShowsEveryRowWhenScrolled_data() { testdb::addEngineRows(); }
    void customerPickerShowsEveryRowWhenScrolled()
    {
        TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
        rowsread::fill(db, u"clienttable2"_s, u"clientid, name, code"_s,
                       u"'cl_' || CAST(10000 + n AS VARCHAR(10)), '客户' || CAST(10000 + n AS VARCHAR(10)), 'kh'"_s, kRows);
        Tclient_select picker(db, nullptr);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        press(&picker, "searchButton");
        auto *grid = child<QTableWidget>(&picker, "DBGridEh1");
        QVERIFY(grid->rowCount() > 0);
        QVERIFY(grid->rowCount() < kRows); // the first page only
        scrollToEnd(grid);
        QCOMPARE(grid->rowCount(), kRows);
        QCOMPARE(picker.rows().size(), qsizetype(kRows));
        for (int row = 0; row < kRows; ++row)
            QCOMPARE(grid->item(row, 0)->text(), u"客户"_s + numbered(row + 1));

        // A new search starts again from its first page.
        type(&picker, "searchEdit", u"客户10599"_s);
        press(&picker, "searchButton");
        QCOMPARE(gridColumn(grid, 0), QStringList{u"客户10599"_s});
    }

    void customerListReadsItsRowsAsTheyAreShownOrRead_data() { testdb::addEngineRows(); }
    void customerListReadsItsRowsAsTheyAreShownOrRead()
    {
        TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
        rowsread::fill(db, u"clienttable2"_s, u"clientid, name, code"_s,
                       u"'cl_' || CAST(10000 + n AS VARCHAR(10)), '客户' || CAST(10000 + n AS VARCHAR(10)), 'kh'"_s, kRows);
        msgbox::ScriptedResponder boxes;
        Tclient list(db);
        list.resize(800, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const int name = list.table().position(u"name"_s);
        auto *grid = child<QTableWidget>(&list, "StringGrid1");
        const auto shown = [grid, name](int row) { return grid->item(row, name) ? grid->item(row, name)->text() : QString(); };

        // The grid is sized for every row found; only what shows is read.
        list.searchClick();
        QCOMPARE(list.gridRowCount(), kRows + 1);
        QCOMPARE(shown(0), u"客户10001"_s);
        QCOMPARE(shown(kRows - 1), QString());
        scrollToEnd(grid);
        for (int row = 0; row < kRows; ++row)
            QCOMPARE(shown(row), u"客户"_s + numbered(row + 1));

        // Whatever reads the grid reads the rows first, a search with a text
        // too; a party deleted meanwhile leaves its row empty at the end.
        grid->scrollToTop();
        type(&list, "searchEdit", u"客户105"_s);
        list.searchClick();
        QCOMPARE(shown(99), QString());
        sql::exec(db, u"DELETE FROM clienttable2 WHERE clientid = ?"_s, {u"cl_10599"_s});
        QCOMPARE(list.gridRowCount(), 101);
        QCOMPARE(list.filledRows(), 99);
        QCOMPARE(list.cellText(99, name), u"客户10598"_s);
        QCOMPARE(list.cellText(100, name), QString());
        QVERIFY(boxes.shown().isEmpty());
    }

    void modelCatalogueShowsEveryRowWhenScrolled_data() { testdb::addEngineRows(); }
    void modelCatalogueShowsEveryRowWhenScrolled()
    {
        TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
        rowsread::fill(db, u"BearingChinaType"_s, u"XH, PP, ID"_s,
                       u"'M' || CAST(10000 + n AS VARCHAR(10)), 'SKF', n"_s, kRows);
        msgbox::ScriptedResponder boxes;
        TChangeModel_Frm window(db);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(&window, "searchButton");
        auto *grid = child<QTableWidget>(&window, "resultGrid");
        QVERIFY(grid->rowCount() > 0);
        QVERIFY(grid->rowCount() < kRows);
        scrollToEnd(grid);
        QCOMPARE(grid->rowCount(), kRows);
        QCOMPARE(window.resultRows().size(), qsizetype(kRows));
        for (int row = 0; row < kRows; ++row)
            QCOMPARE(grid->item(row, 0)->text(), u"M"_s + numbered(row + 1));
        // A row of a later page is picked like any other.
        window.resultGridCellClick(kRows - 1);
        QCOMPARE(window.rememberedModel().value(ModelColumn::XH), u"M"_s + numbered(kRows));
        QVERIFY(boxes.shown().isEmpty());
    }
};

QTEST_MAIN(TestPagedLists)
#include "tst_paged_lists.moc"
