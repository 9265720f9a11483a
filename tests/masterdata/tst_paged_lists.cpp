// The customer picker and the model catalogue read their lists a page at a
// time as they scroll, and a list scrolled to its end shows every row once,
// in order.

#include "ChangeModel_Frm.h"
#include "Frm_client_select.h"
#include "MasterdataFixture.h"
#include "MessageService.h"
#include "RowsRead.h"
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
