/*
 * Follows a stocktaking from typed cell to posted document. InventoryDraft stores counted lines in
 * Inventorytable under a number; InventoryPosting takes that number, changes the lots and the
 * stock total, writes the lines to Inventorytable2 and removes the draft. A positive quantity is a
 * loss and a negative one a gain. Most tests save through saveCount(), and the refusal tests
 * compare snapshots of five tables taken before and after, so a partial write shows up. Lots and
 * stock totals are seeded separately and have to be kept in step by each test.
 */
#include "DbTransaction.h"
#include "ForcedFailure.h"
#include "GridCells.h"
#include "InventoryDraft.h"
#include "InventoryGrid.h"
#include "InventoryPosting.h"
#include "LoanFixture.h"

#include <QFile>
#include <QTest>

#include <optional>

using loanfixture::kBrand;
using loanfixture::kDay;
using loanfixture::kDepot;
using loanfixture::kModel;

namespace {

// A lot "model|stockid|stid|quantity|inprice|stocktime" in the fixture's
// brand and warehouse.
void addLot(Database &db, const QString &lot)
{
    // The fields are taken by position without a check, so a text needs all six. The single price
    // fills both price slots of the fixture, whose field order differs from the text's.
    const QStringList f = lot.split(QLatin1Char('|'));
    loanfixture::insertLot(db, {f[1], f[2].toInt(), f[3].toInt(), 0, f[4].toDouble(), f[4].toDouble(), f[5], f[0]});
}

// Nothing derives this sum from the lots: a test with lots of 3 and 4 has to pass 7 itself.
void addStockTotal(Database &db, const QString &model, int quantity)
{
    sql::exec(db, QStringLiteral("INSERT INTO storage (model, company, depot, quantity) VALUES (?, ?, ?, ?)"),
              {model, kBrand, kDepot, quantity});
}

// The defaults put lines on one stock, so a test that passes quantities alone gets lines that
// compete for the same lots.
InventoryLine countedLine(int quantity, const QString &model = kModel, const QString &depot = kDepot)
{
    InventoryLine l;
    l.model = model;
    l.company = kBrand;
    l.quantity = quantity;
    l.depot = depot;
    l.bearingClass = QStringLiteral("P0");
    l.pack = QStringLiteral("纸盒");
    l.unit = QStringLiteral("套");
    l.remark2 = QStringLiteral("货架三");
    return l;
}

QString saveCount(Database &db, const QList<InventoryLine> &lines)
{
    // The empty first field makes save() assign a number. The last two fields become remark1 and
    // remark3 of the posted row, while remark2 comes from the line.
    const InventoryHeader header{{}, QStringLiteral("2024-03-05"), QStringLiteral("公司报损"), QStringLiteral("年终")};
    const InventoryDraftSaveResult r = InventoryDraft(db).save(header, lines, kDay);
    // A failed save is logged, not asserted: the QtTest macros leave with a plain return, which a
    // function returning a QString cannot use.
    if (!r.outcome.ok)
        qWarning("stocktaking not saved: %s %s", qPrintable(r.outcome.text), qPrintable(r.outcome.detail));
    return r.Inventoryid;
}

QStringList lots(Database &db)
{
    return testdb::rowTexts(db, QStringLiteral("SELECT model, stockid, quantity, total FROM storagedetail "
                                               "ORDER BY model, stockid, stid"));
}

QStringList snapshot(Database &db)
{
    return testdb::snapshot(db, {"Inventorytable", "Inventoryid", "Inventorytable2", "storagedetail", "storage"});
}

} // namespace

// Stocktakings saved as drafts and posted through the stock core, on both
// engines: losses drawn oldest first, gains into the oldest lot holding
// stock, every refusal and failure leaving every table as it was.
class TestStocktaking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The draft picker reads the drafts by position.
    void columnOrder_data()
    {
        // Inserting or moving a column shifts those after it for a reader by position, so a schema
        // change has to keep this list and that reader in step.
        testdb::addColumnOrderRows({{QStringLiteral("Inventorytable"),
                                     {"inventoryid", "model", "company", "quantity", "depot", "class", "pack", "unit",
                                      "remark1", "remark2", "remark3", "inventime", "mno"}}});
    }
    void columnOrder()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        QCOMPARE(testdb::physicalColumns(db, table), columns);
    }

    // A loss of 5 against lots of 3 (oldest) and 4, then a gain of 3: the
    // emptied lot is passed over and the next oldest takes it.
    void lossThenGain_data() { testdb::addEngineRows(); }
    void lossThenGain()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        // The newer lot is inserted first, so drawing in insertion order would not pass for
        // drawing by age.
        addLot(db, QStringLiteral("6204|ST_2|1|4|90|2024-02-01"));
        addLot(db, QStringLiteral("6204|ST_1|1|3|80|2024-01-01"));
        addStockTotal(db, kModel, 7);

        const QString loss = saveCount(db, {countedLine(5)});
        QCOMPARE(loss, QStringLiteral("In_20240305001"));
        // The loss of 5 empties ST_1 of its 3 and takes 2 from ST_2, which keeps 2 at 90, a total
        // of 180. The stock total drops from 7 to 2.
        const DocumentOutcome posted = InventoryPosting(db).post(loss);
        QVERIFY2(posted.ok, qPrintable(posted.detail));
        QCOMPARE(posted.text, QStringLiteral("执行操作成功! "));
        QCOMPARE(lots(db), (QStringList{"6204|ST_1|0|0", "6204|ST_2|2|180"}));
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quantity FROM storage")), QStringList{"2"});
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT Inventoryid, Inventime, model, company, quantity, depot, "
                                                     "class, pack, unit, remark1, remark2, remark3 FROM Inventorytable2")),
                 QStringList{QStringLiteral("In_20240305001|2024-03-05|6204|SKF|5|一号库|P0|纸盒|套|公司报损|货架三|年终")});
        // Posting consumes the draft. That is what stops a second posting of the same number,
        // which then finds no record.
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT COUNT(*) FROM Inventorytable")), QStringList{"0"});

        // Posted once only.
        const QStringList before = snapshot(db);
        QCOMPARE(InventoryPosting(db).post(loss).text, QStringLiteral("没有找到相应的记录! "));
        QCOMPARE(snapshot(db), before);

        const QString gain = saveCount(db, {countedLine(-3)});
        QVERIFY(InventoryPosting(db).post(gain).ok);
        // ST_2 goes from 2 to 5 pieces and gains 3 * 90, so 180 becomes 450; ST_1 stays empty
        // although it is older.
        QCOMPARE(lots(db), (QStringList{"6204|ST_1|0|0", "6204|ST_2|5|450"}));
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quantity FROM storage")), QStringList{"5"});
        // The posted line keeps its sign, so a gain remains distinguishable from a loss in
        // Inventorytable2.
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quantity FROM Inventorytable2 WHERE Inventoryid = ?"),
                                  {gain}),
                 QStringList{"-3"});
    }

    // Every refusal and failure leaves every table as it was, the draft
    // included.
    void refusalsWriteNothing_data() { testdb::addEngineRows(); }
    void refusalsWriteNothing()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        addLot(db, QStringLiteral("6204|ST_1|1|3|80|2024-01-01"));
        addLot(db, QStringLiteral("6204|ST_2|1|4|90|2024-02-01"));
        addStockTotal(db, kModel, 7);
        // 6205 has lots, all of them empty.
        addLot(db, QStringLiteral("6205|ST_1|2|0|50|2024-01-01"));
        addStockTotal(db, QStringLiteral("6205"), 0);
        // The draft passed in is saved while the arguments are evaluated, before the snapshot is
        // taken, so the draft counts as part of what must survive. A failed check returns from the
        // lambda alone: the test is marked as failed but goes on to the next refusal.
        const auto refused = [&](const QString &number, const QString &text, const QString &title) {
            const QStringList before = snapshot(db);
            const DocumentOutcome outcome = InventoryPosting(db).post(number);
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.text, text);
            QCOMPARE(outcome.title, title);
            QCOMPARE(snapshot(db), before);
        };
        const QString info = QStringLiteral("系统信息");
        refused(QString(), QStringLiteral("请填写信息，然后在保存! "), info);
        // This text in place of a number is answered like an empty number, not as a draft that
        // cannot be found.
        refused(QStringLiteral("新增单据"), QStringLiteral("请填写信息，然后在保存! "), info);
        // 4 + 4 of one stock against lots of 3 and 4, each line alone
        // within them.
        refused(saveCount(db, {countedLine(4), countedLine(4)}), InventoryPosting::lentOutText(), info);
        // A stock without a single lot gets its own message, unlike one whose lots are too small
        // for the loss.
        refused(saveCount(db, {countedLine(1, kModel, QStringLiteral("二号库"))}), InventoryPosting::noLotText(), info);
        // Losses or gains of one stock whose sum no stock total can hold:
        // never wrapped round to a small change.
        refused(saveCount(db, {countedLine(2147483647), countedLine(2147483647)}), InventoryPosting::lentOutText(), info);
        // The sum has to be formed in a type wider than 32 bits: -4294967294 would wrap to 2 there
        // and pass for a loss of two pieces.
        refused(saveCount(db, {countedLine(-2147483647), countedLine(-2147483647)}),
                QStringLiteral("输入的数据有误! \n原因：数量合计“4294967294”超过了整数的上限2147483647。"), info);
        // The gain for 6205 finds no lot holding stock, and that refuses the whole document,
        // including the loss of 2 on 6204 that could have been drawn.
        refused(saveCount(db, {countedLine(2), countedLine(-1, QStringLiteral("6205"))}),
                InventoryPosting::lotFailedText(), QString());

        // One draft serves the four forced failures and the successful posting at the end, which
        // works because each failure leaves it in place.
        const QString good = saveCount(db, {countedLine(2), countedLine(-1)});
        // Each forced failure blocks one kind of statement on one table, and the snapshot shows
        // that writes to the other tables are undone with it. It is dropped before the next is
        // set, so each refusal has a single cause.
        testdb::forceFailure(db, QStringLiteral("storagedetail"), QStringLiteral("UPDATE"), QStringLiteral("1 = 1"));
        refused(good, InventoryPosting::lotFailedText(), QString());
        testdb::dropForcedFailure(db, QStringLiteral("storagedetail"));
        testdb::forceFailure(db, QStringLiteral("storage"), QStringLiteral("UPDATE"), QStringLiteral("1 = 1"));
        refused(good, QStringLiteral("执行操作失败! "), info);
        testdb::dropForcedFailure(db, QStringLiteral("storage"));
        testdb::forceFailure(db, QStringLiteral("Inventorytable2"), QStringLiteral("INSERT"), QStringLiteral("1 = 1"));
        refused(good, QStringLiteral("执行操作失败! "), info);
        testdb::dropForcedFailure(db, QStringLiteral("Inventorytable2"));
        // Failing to delete the draft has a message of its own, unlike the general one for the
        // stock total and the posted lines.
        testdb::forceFailure(db, QStringLiteral("Inventorytable"), QStringLiteral("DELETE"), QStringLiteral("1 = 1"));
        refused(good, InventoryPosting::takeFailedText(), info);
        testdb::dropForcedFailure(db, QStringLiteral("Inventorytable"));

        // A gain and a loss of one stock: the gain goes into the oldest
        // lot first, then the loss is drawn oldest first.
        QVERIFY(InventoryPosting(db).post(good).ok);
        // ST_1 goes from 3 to 4 with the gain and to 2 with the loss, worth 2 * 80 = 160. ST_2 is
        // untouched, and the stock total ends at 7 + 1 - 2 = 6.
        QCOMPARE(lots(db), (QStringList{"6204|ST_1|2|160", "6204|ST_2|4|360", "6205|ST_1|0|0"}));
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT model, quantity FROM storage ORDER BY model")),
                 (QStringList{"6204|6", "6205|0"}));
    }

    // Saving again keeps the number and replaces the lines; the picker
    // finds drafts by model, brand or number, without regard to case.
    void draftsSavedAndFound_data() { testdb::addEngineRows(); }
    void draftsSavedAndFound()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        // No lots are seeded: saving a draft does not look at stock, which is checked when the
        // draft is posted.
        const QString first = saveCount(db, {countedLine(2), countedLine(-5, QStringLiteral("6205"))});
        const QString second = saveCount(db, {countedLine(1, QStringLiteral("NU_310"))});
        QCOMPARE(second, QStringLiteral("In_20240305002"));

        InventoryDraft drafts(db);
        // Shows each draft as number|sum, the sum being the signed total of its lines that match
        // the search.
        const auto found = [&](const QString &text) {
            QStringList out;
            for (const InventoryDraftSummary &s : drafts.find(text))
                out << s.Inventoryid + QLatin1Char('|') + QString::number(s.squantity);
            return out;
        };
        QCOMPARE(found(QString()), (QStringList{first + "|-3", second + "|1"}));
        QCOMPARE(found(QStringLiteral("skf")), (QStringList{first + "|-3", second + "|1"}));
        // The first draft holds 2 of 6204 and -5 of 6205. Without a filter it sums to -3, but a
        // search for 6205 counts the matching line alone and gives -5.
        QCOMPARE(found(QStringLiteral("6205")), QStringList{first + "|-5"});
        QCOMPARE(found(QStringLiteral("002")), QStringList{second + "|1"});

        // A header that carries a number makes save() overwrite that draft. Its two old lines give
        // way to the single line of 7, so the size check below would catch lines being appended.
        InventoryHeader header{first, QStringLiteral("2024-03-06"), QStringLiteral("其它"), QString()};
        QVERIFY(drafts.save(header, {countedLine(7)}, kDay).outcome.ok);
        const InventoryDraftContent loaded = drafts.load(first);
        QVERIFY(loaded.outcome.ok);
        QCOMPARE(loaded.header.Inventime, QStringLiteral("2024-03-06"));
        QCOMPARE(loaded.header.remark1, QStringLiteral("其它"));
        QCOMPARE(loaded.lines.size(), 1);
        QCOMPARE(loaded.lines.first().quantity, 7);
        QCOMPARE(drafts.remove(first).text, QStringLiteral("执行操作成功,该记录已不存在! "));
        // Removing a draft that is already gone is reported as a failure, not passed over as done.
        QCOMPARE(drafts.remove(first).text, QStringLiteral("执行删除操作失败,没有存在应该记录! "));
    }

    // The draft's save, load and remove tell the database's cause under
    // their failure texts, as every other kind does. PostgreSQL: another
    // workstation holds the draft table past the lock limit; SQLite: the
    // file was deleted under the program.
    void draftFailuresNameTheirCause_data() { testdb::addEngineRows(); }
    void draftFailuresNameTheirCause()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        const QString number = saveCount(db, {countedLine(2)});
        // A lock wait of one second keeps the test short, since the PostgreSQL calls below run
        // into the limit. A second connection is needed because a session is not blocked by its
        // own lock.
        SessionLimits shortWait;
        shortWait.lockSeconds = 1;
        auto other = scratch.connectAgain(QStringLiteral("other"), shortWait);
        QVERIFY2(other->isConnected(), qPrintable(other->lastError()));
        // Declared outside the branch so that the transaction, and the table lock with it, lasts
        // through the three calls below; a local inside the braces would release it too early.
        std::optional<DbTransaction> holder;
        DbCause cause = DbCause::FileReplaced;
        if (db.dialect().name() == QLatin1String("POSTGRES")) {
            holder.emplace(db);
            // ACCESS EXCLUSIVE conflicts even with plain reads, so load() is held up as well as
            // save() and remove().
            sql::exec(db, QStringLiteral("LOCK TABLE Inventorytable IN ACCESS EXCLUSIVE MODE"));
            cause = DbCause::Busy;
        } else {
            // The second connection is already open at this point; opening it after the removal
            // could simply create a new, empty file.
            QVERIFY(QFile::remove(scratch.params().databaseName));
        }

        InventoryDraft drafts(*other);
        const InventoryHeader header{number, QStringLiteral("2024-03-06"), QStringLiteral("其它"), QString()};
        // A braced list is evaluated from left to right, so save, load and remove have run in that
        // order before the first check.
        for (const DocumentOutcome &failed :
             {drafts.save(header, {countedLine(7)}, kDay).outcome, drafts.load(number).outcome, drafts.remove(number)}) {
            QVERIFY(!failed.ok);
            QCOMPARE(failed.cause, failureCauseText(cause));
        }
    }

    // A counted difference is a whole number, signed.
    void quantityCell_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("quantity"); // -999: refused
        QTest::newRow("loss") << "5" << 5;
        QTest::newRow("gain") << "-3" << -3;
        QTest::newRow("blank spaces") << " 4 " << 4;
        QTest::newRow("fraction") << "1.5" << -999;
        QTest::newRow("two signs") << "--2" << -999;
    }
    void quantityCell()
    {
        QFETCH(QString, typed);
        QFETCH(int, quantity);
        // Creates one empty text per column; only model and quantity are filled, so
        // lineFromCells() has to accept the rest blank.
        QStringList cells(inventory::ColumnCount);
        cells[inventory::Model] = kModel;
        cells[inventory::Quantity] = typed;
        try {
            // Both wrong outcomes fail. If a bad text is accepted, its parsed number differs from
            // -999 here; if a good one is refused, its expected quantity differs from -999 in the
            // handler.
            QCOMPARE(inventory::lineFromCells(cells).quantity, quantity);
        } catch (const InvalidCell &e) {
            QCOMPARE(quantity, -999);
            // The exception has to name the quantity column, so that the refusal is tied to the
            // right cell.
            QCOMPARE(e.column(), int(inventory::Quantity));
        }
    }
};

QTEST_MAIN(TestStocktaking)
#include "tst_stocktaking.moc"
