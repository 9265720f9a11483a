/*
 * Checks the changing of lot prices at two levels. LotRepricing is called directly to search lots
 * and save edited copies of them, and the window Tmodifyprice is then worked through its buttons
 * and grid, as a user would. In both, a search yields a list of lots with their prices as text,
 * the texts are edited, and a save checks the list before writing it back to storagedetail. The
 * helpers read the tables by plain SQL, so the results do not rest on the class under test.
 */
#include "ForcedFailure.h"
#include "Frm_modifyprice.h"
#include "LotRepricing.h"
#include "MessageService.h"
#include "StockSchema.h"
#include "StringGrid.h"
#include "TableSnapshot.h"
#include "TestDatabase.h"
#include "TestWidgets.h"

#include <QComboBox>
#include <QTest>

namespace {

const SchemaCatalogue &catalogue()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid for all tests.
    static const SchemaCatalogue c = testdb::catalogueOf({registerStockTables});
    return c;
}

// "stockid|stid|model|company|depot|quantity|pricecost|retail|job|minprice"
void addLot(Database &db, const char *lot)
{
    // The fields are taken by position, so a lot text must have all ten parts; a shorter one would
    // index past the end of the list.
    const QStringList f = QString::fromUtf8(lot).split(QLatin1Char('|'));
    // The cost f[6] fills both pricecost and inprice, and total is quantity × cost, so 5 pieces at
    // 80 start with 400.
    sql::exec(db,
              QStringLiteral("INSERT INTO storagedetail (stockid, stid, model, company, depot, quantity, loanquantity, "
                             "pricecost, inprice, retail, job, minprice, total, stocktime) "
                             "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, '2024-01-02')"),
              {f[0], f[1].toInt(), f[2], f[3], f[4], f[5].toInt(), f[6].toDouble(), f[6].toDouble(), f[7].toDouble(),
               f[8].toDouble(), f[9].toDouble(), f[5].toInt() * f[6].toDouble()});
}

// One document's two lines of 6204 SKF in two warehouses, a sold-out third
// line of it, another brand, and a transfer in.
void addLots(Database &db)
{
    // The rows are picked to be confused easily: ST_1 has three lots that differ by stid, the
    // third has none on hand, and ms_3 writes its brand in small letters to test the case rule.
    for (const char *lot : {"ST_1|1|6204|SKF|一号库|5|80|120|100|90", "ST_1|2|6204|SKF|二号库|3|80|120|100|90",
                            "ST_1|3|6204|SKF|一号库|0|80|120|100|90", "ST_2|1|6204|NSK|一号库|4|70|110|95|85",
                            "ms_3|1|6310|skf|二号库|2|300|420|380|350"})
        addLot(db, lot);
    // A stock total for the first lot, present so that the tests can show repricing leaves this
    // table alone.
    sql::exec(db, QStringLiteral("INSERT INTO storage (model, company, depot, quantity) VALUES ('6204', 'SKF', "
                                 "'一号库', 5)"));
}

// Both parts are needed, since ST_1 alone would stand for three lots.
QStringList keys(const QList<ListedLot> &lots)
{
    QStringList k;
    for (const ListedLot &l : lots)
        k << l.stockid + QLatin1Char('/') + l.stid.toString();
    return k;
}

// Quantity and total are read along with the prices to catch a save that touches them. The
// expected lists put ms_3 after ST_2, so the text must sort with capitals before small letters on
// both engines.
QStringList prices(Database &db)
{
    return testdb::rowTexts(db, QStringLiteral("SELECT stockid, stid, pricecost, retail, job, minprice, quantity, total "
                                               "FROM storagedetail ORDER BY stockid, stid"));
}

QStringList snapshot(Database &db)
{
    return testdb::snapshot(db, {QStringLiteral("storagedetail"), QStringLiteral("storage")});
}

} // namespace

// The lot price window: each row reprices its own lot and nothing else, all
// rows checked first and written in one transaction; on both engines.
class TestRepricing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Only lots on hand; LIKE on the chosen column, any case; ordered by model.
    void search_data()
    {
        QTest::addColumn<QString>("engine");
        // The search column travels as an int and is cast back to the enum in the test.
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lots");
        using S = LotRepricing::Search;
        for (const char *engine : {"sqlite", "postgres"}) {
            const QString e = QLatin1String(engine);
            // An empty text puts no limit on the model. Four of the five lots come back, because
            // ST_1/3 has a quantity of 0.
            QTest::addRow("%s all", engine) << e << int(S::Model) << QString()
                                            << QStringList{"ST_1/1", "ST_1/2", "ST_2/1", "ms_3/1"};
            // Part of the model is enough: 631 finds 6310 and leaves out 6204.
            QTest::addRow("%s model", engine) << e << int(S::Model) << QStringLiteral("631") << QStringList{"ms_3/1"};
            // Small letters find SKF and skf alike; 6310 comes last through the order by model.
            QTest::addRow("%s brand", engine) << e << int(S::Brand) << QStringLiteral("skf")
                                              << QStringList{"ST_1/1", "ST_1/2", "ms_3/1"};
            QTest::addRow("%s received", engine) << e << int(S::StockId) << QStringLiteral("ST_")
                                                 << QStringList{"ST_1/1", "ST_1/2", "ST_2/1"};
            QTest::addRow("%s transferred in", engine) << e << int(S::StockId) << QStringLiteral("ms_")
                                                       << QStringList{"ms_3/1"};
            QTest::addRow("%s none", engine) << e << int(S::Brand) << QStringLiteral("FAG") << QStringList{};
        }
    }
    void search()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(QStringList, lots);
        TESTDB_OPEN_SCHEMA(scratch, catalogue());
        addLots(db);
        const QList<ListedLot> found = LotRepricing(db).search(LotRepricing::Search(item), text);
        QCOMPARE(keys(found), lots);
        // The fields are compared when the list opens with ST_1/1, the first lot of that document;
        // lists that begin with ms_3 or are empty are judged by their keys alone.
        if (!found.isEmpty() && found.first().stockid == QLatin1String("ST_1")) {
            const ListedLot &l = found.first();
            // The numbers arrive as plain text without added decimals, 80 and not 80.00, and must
            // read the same from both engines.
            QCOMPARE(QStringList({l.model, l.company, l.quantity, l.pricecost, l.retail, l.job, l.minprice,
                                  l.stocktime}),
                     QStringList({"6204", "SKF", "5", "80", "120", "100", "90", "2024-01-02"}));
        }
    }

    // Repricing the first warehouse's lot leaves its namesakes of the same
    // document (other warehouse, sold out) and every quantity as they were.
    void savesEachRowToItsOwnLot_data() { testdb::addEngineRows(); }
    void savesEachRowToItsOwnLot()
    {
        TESTDB_OPEN_SCHEMA(scratch, catalogue());
        addLots(db);
        LotRepricing repricing(db);
        QList<ListedLot> lots = repricing.search(LotRepricing::Search::StockId, QStringLiteral("ST_1"));
        QCOMPARE(keys(lots), (QStringList{"ST_1/1", "ST_1/2"}));
        lots[0].pricecost = QStringLiteral("82.5");
        lots[0].retail = QStringLiteral("130");
        // Blanks around a number are accepted and dropped: 110 is what reaches the table.
        lots[0].job = QStringLiteral(" 110 ");
        // Zero is a valid price; the refusal starts below it.
        lots[0].minprice = QStringLiteral("0");
        QCOMPARE(repricing.save(lots).text, LotRepricing::savedText());
        // The total stays at 400 although 5 × 82.5 would be 412.5: a new cost price does not
        // revalue the lot.
        QCOMPARE(prices(db), (QStringList{"ST_1|1|82.5|130|110|0|5|400", "ST_1|2|80|120|100|90|3|240",
                                          "ST_1|3|80|120|100|90|0|0", "ST_2|1|70|110|95|85|4|280",
                                          "ms_3|1|300|420|380|350|2|600"}));
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quantity FROM storage")), QStringList{"5"});
    }

    // Any price that is not a number, blank or below zero refuses the whole
    // save, naming the row and the price; nothing is written.
    void badPriceRefusesEverything_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("price");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        for (const char *engine : {"sqlite", "postgres"}) {
            const QString e = QLatin1String(engine);
            QTest::addRow("%s letters", engine) << e << int(LotRepricing::Price::Retail) << QStringLiteral("12a")
                                                << QStringLiteral("第2行（6204 SKF）的零售价“12a”不是数字，请改正后再保存。");
            QTest::addRow("%s blank", engine) << e << int(LotRepricing::Price::Cost) << QStringLiteral(" ")
                                              << QStringLiteral("第2行（6204 SKF）的进货价没有填写，请填写后再保存。");
            QTest::addRow("%s negative", engine) << e << int(LotRepricing::Price::Minimum) << QStringLiteral("-1")
                                                 << QStringLiteral("第2行（6204 SKF）的最低价不能为负数，请改正后再保存。");
        }
    }
    void badPriceRefusesEverything()
    {
        QFETCH(int, price);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        TESTDB_OPEN_SCHEMA(scratch, catalogue());
        addLots(db);
        LotRepricing repricing(db);
        QList<ListedLot> lots = repricing.search(LotRepricing::Search::Brand, QStringLiteral("SKF"));
        // The first row gets a valid change, so the unchanged snapshot below proves that it was
        // not written before the second row was refused.
        lots[0].pricecost = QStringLiteral("99");
        // The enum value is used as an index, so this order must match LotRepricing::Price, with
        // Cost first, then Retail, and Minimum last. The pointers lead into the list itself and
        // would dangle if it were resized before the write.
        QString *cells[] = {&lots[1].pricecost, &lots[1].retail, &lots[1].job, &lots[1].minprice};
        *cells[price] = typed;
        const QStringList before = snapshot(db);
        LotRepricing::PriceCell at;
        const DocumentOutcome outcome = repricing.save(lots, &at);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.text, LotRepricing::failedText() + text);
        // The position counts from 0 while the message counts rows from 1, so lot 1 here is 第2行 in
        // the text.
        QCOMPARE(at.lot, 1);
        QCOMPARE(int(at.price), price);
        QCOMPARE(snapshot(db), before);
    }

    // A failing update, or a lot gone since the search, rolls back the rows
    // already written.
    void failureLeavesEveryTableUnchanged_data() { testdb::addEngineRows(); }
    void failureLeavesEveryTableUnchanged()
    {
        TESTDB_OPEN_SCHEMA(scratch, catalogue());
        addLots(db);
        LotRepricing repricing(db);
        QList<ListedLot> lots = repricing.search(LotRepricing::Search::Model, {});
        // All four lots are changed, so there are other rows to undo when ms_3 fails; by its model
        // 6310 it stands last in the list.
        for (ListedLot &lot : lots)
            lot.retail = QStringLiteral("500");
        const QStringList before = snapshot(db);

        // The condition looks at the row as it was before the update and lets the other lots
        // through.
        testdb::forceFailure(db, QStringLiteral("storagedetail"), QStringLiteral("UPDATE"),
                             QStringLiteral("OLD.stockid = 'ms_3'"));
        DocumentOutcome outcome = repricing.save(lots);
        // A database failure gives the general text with no row named; the technical reason goes
        // into detail.
        QCOMPARE(outcome.text, LotRepricing::failedText());
        QVERIFY(!outcome.detail.isEmpty());
        QCOMPARE(snapshot(db), before);
        testdb::dropForcedFailure(db, QStringLiteral("storagedetail"));

        // The list still holds the deleted lot. An UPDATE that matches no row is no error in SQL,
        // so the save has to notice by itself that nothing was changed and roll back.
        sql::exec(db, QStringLiteral("DELETE FROM storagedetail WHERE stockid = 'ms_3'"));
        const QStringList gone = snapshot(db);
        outcome = repricing.save(lots);
        QCOMPARE(outcome.text, LotRepricing::failedText());
        QCOMPARE(snapshot(db), gone);
    }

    // The road of a user: search by document number, 编辑, a price typed
    // wrong and refused with its cell made current, 删除 one row, corrected,
    // 保存; then 退出 asks.
    void windowSearchEditSave_data() { testdb::addEngineRows(); }
    void windowSearchEditSave()
    {
        TESTDB_OPEN_SCHEMA(scratch, catalogue());
        addLots(db);
        // Takes the place of the real message boxes: it records their texts and gives prepared
        // answers, so that no box waits for a user. It is set up before the window that will ask.
        msgbox::ScriptedResponder boxes;
        Tmodifyprice window(db);
        // The window lives on the stack, so Qt must not delete it when it closes.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("调价"));
        QCOMPARE(window.bsSkinComboBox1->currentText(), QStringLiteral("型号"));
        for (const char *on : {"bsSkinButton1", "bsSkinButton3", "bsSkinButton6", "bsSkinButton7"})
            QVERIFY2(testui::enabled(&window, on), on);
        for (const char *off : {"bsSkinButton2", "bsSkinButton4", "bsSkinButton5"})
            QVERIFY2(!testui::enabled(&window, off), off);

        // The box still stands on 型号, so the brand name FAG is looked for among the models and
        // finds nothing.
        testui::type(&window, "bsSkinEdit1", QStringLiteral("FAG"));
        testui::press(&window, "bsSkinButton1");
        QCOMPARE(boxes.texts(), QStringList{"没有找到相应的记录! "});

        // Entry 2 searches by document number; st_ in small letters finds the two ST_1 lots on
        // hand and ST_2/1.
        window.bsSkinComboBox1->setCurrentIndex(2);
        testui::type(&window, "bsSkinEdit1", QStringLiteral("st_"));
        testui::press(&window, "bsSkinButton1");
        StringGrid *grid = window.StringGrid1;
        // Lots begin at grid row 1, so row 2 is ST_1/2, the one with 3 pieces.
        QCOMPARE(testui::cells(*grid, 2, {Tmodifyprice::Model, Tmodifyprice::Brand, Tmodifyprice::Quantity,
                                          Tmodifyprice::PriceCost, Tmodifyprice::StockId, Tmodifyprice::StockTime}),
                 QStringLiteral("6204|SKF|3|80|ST_1|2024-01-02"));
        QVERIFY(grid->isColumnHidden(Tmodifyprice::No));
        QVERIFY(!grid->isColumnEditable(Tmodifyprice::Quantity));
        QVERIFY(grid->isColumnEditable(Tmodifyprice::MinPrice));

        testui::press(&window, "bsSkinButton3");
        QVERIFY(!testui::enabled(&window, "bsSkinButton3"));
        QVERIFY(testui::enabled(&window, "bsSkinButton4"));
        // The column comes first and the row second, here and in cell and setCell.
        grid->setCurrentCell(Tmodifyprice::Retail, 1);
        testui::typeKeys(*grid, QStringLiteral("1x5"));
        testui::keyPress(*grid, Qt::Key_Return);
        // The grid takes letters as typed; whether they form a price is decided at saving.
        QCOMPARE(grid->cell(Tmodifyprice::Retail, 1), QStringLiteral("1x5"));
        const QStringList before = snapshot(db);
        boxes.clear();
        testui::press(&window, "bsSkinButton4");
        // One box appeared, the refusal. A bad price is reported before the user is asked to
        // confirm.
        QCOMPARE(boxes.texts(), QStringList{LotRepricing::failedText()
                                            + QStringLiteral("第1行（6204 SKF）的零售价“1x5”不是数字，请改正后再保存。")});
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), int(Tmodifyprice::Retail));
        QCOMPARE(snapshot(db), before);

        // 删除 takes the NSK row (row 3) out of the list only.
        grid->setCurrentCell(Tmodifyprice::Model, 3);
        boxes.answer(true);
        testui::press(&window, "bsSkinButton6");
        // The window now holds two lots, while ST_2/1 is still in the table, as the price list
        // further down shows.
        QCOMPARE(keys(window.listedLots()), (QStringList{"ST_1/1", "ST_1/2"}));
        // Taking out a row must not reload the grid from the database, or the unsaved entries in
        // the other rows would be lost.
        QCOMPARE(grid->cell(Tmodifyprice::Retail, 1), QStringLiteral("1x5"));
        QVERIFY(grid->cell(Tmodifyprice::Model, 3).isEmpty());

        grid->setCell(Tmodifyprice::Retail, 1, QStringLiteral("135"));
        grid->setCell(Tmodifyprice::PriceCost, 2, QStringLiteral("81"));
        boxes.clear();
        boxes.answer(true);
        testui::press(&window, "bsSkinButton4");
        QCOMPARE(boxes.texts(), (QStringList{"你确认要调价吗？", "执行保存操作成功! "}));
        // The two rows saved different columns, retail 135 and cost 81, and their other prices
        // were written back unchanged. The second total stays 240, not 3 × 81 = 243.
        QCOMPARE(prices(db), (QStringList{"ST_1|1|80|135|100|90|5|400", "ST_1|2|81|120|100|90|3|240",
                                          "ST_1|3|80|120|100|90|0|0", "ST_2|1|70|110|95|85|4|280",
                                          "ms_3|1|300|420|380|350|2|600"}));
        // A successful save ends the editing: the buttons swap back and the grid returns to
        // viewing.
        QVERIFY(!testui::enabled(&window, "bsSkinButton4"));
        QVERIFY(testui::enabled(&window, "bsSkinButton3"));
        QCOMPARE(grid->mode(), StringGrid::Mode::View);

        boxes.clear();
        testui::press(&window, "bsSkinButton7");
        // No answer was prepared for this question, and the window stays open, so leaving needs an
        // explicit yes.
        QCOMPARE(boxes.texts(), QStringList{"你确认要退出吗？"});
        QVERIFY(window.isVisible());
    }
};

// QTEST_MAIN creates a QApplication when the widgets module is in use, which the window test needs
// before it can build a widget.
QTEST_MAIN(TestRepricing)
#include "tst_repricing.moc"
