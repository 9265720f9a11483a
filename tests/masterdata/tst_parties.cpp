/*
 * Runs the id, search, save, rename and print code for customers and suppliers against scratch
 * databases. A _data function supplies the rows, and the test of the same name runs once for each;
 * where rows name an engine, the same checks run on sqlite and postgres. addParty() inserts by
 * plain SQL so that a test can set exact ids, and what PartyRecords wrote is read back by SQL, not
 * through the class under test. Expected ids hold a date: kDay where the test passes the date in,
 * today's where insert() picks it.
 */
#include "Database.h"
#include "MasterdataFixture.h"
#include "NumberFormat.h"
#include "PartyIds.h"
#include "PartyRecords.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <QTest>

// The party records: ids, search, saving, the rename into the documents in
// one transaction, the print table, and the fixed column orders of the party
// tables.
class TestParties : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnOrder_data();
    void columnOrder();
    void nextIdOfTheDay_data();
    void nextIdOfTheDay();
    // The body fetches no column of its own, so the shared engine rows are all this test needs.
    void idsComeFromThePartyTable_data() { testdb::addEngineRows(); }
    void idsComeFromThePartyTable();
    void searchByNameOrCode_data();
    void searchByNameOrCode();
    void saveIsAllOrNothing_data() { testdb::addEngineRows(); }
    void saveIsAllOrNothing();
    void renameReachesEveryTable_data();
    void renameReachesEveryTable();
    void printTableIsEmptiedAgain_data() { testdb::addEngineRows(); }
    void printTableIsEmptiedAgain();
};

namespace {

// Fixed, so that expected ids such as cl_20260307001 can be written out in full.
const QDate kDay(2026, 3, 7);

// Builds the expected lists from UTF-8 literals, since the Chinese names would be garbled if read
// as Latin-1.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *s : items)
        result << QString::fromUtf8(s);
    return result;
}

// A party stored as the list window stores it.
void addParty(Database &db, PartyKind kind, const QString &id, const QString &name, const QString &code = {})
{
    const PartyTable &s = partyTable(kind);
    // Table and column names cannot be bound as parameters, so they go in through arg() while the
    // values are bound. The fixed 30, 1000 and 0 are the credit figures that the search test
    // expects back by position.
    sql::exec(db,
              QStringLiteral("INSERT INTO %1 (%2, name, code, calling, cash, honortotal, ArrearCash) "
                             "VALUES (?, ?, ?, ?, 30, 1000, 0)")
                  .arg(s.table, s.idColumn),
              {id, name, code, QStringLiteral("机械")});
}

// Fills a row as the add dialog would, numbers included as text. With the default id the row
// carries no clientid, which makes insert() issue one; passing an id tests what happens when it is
// already stored.
PartyRow newCustomer(const QString &name, const QString &id = {})
{
    PartyRow row(PartyKind::Customer);
    row.setValue(QStringLiteral("name"), name);
    row.setValue(QStringLiteral("calling"), QStringLiteral("冶金"));
    row.setValue(QStringLiteral("address"), QStringLiteral("上海"));
    row.setValue(QStringLiteral("code"), QStringLiteral("X"));
    row.setValue(QStringLiteral("cash"), QStringLiteral("30"));
    row.setValue(QStringLiteral("honortotal"), QStringLiteral("100000"));
    row.setValue(QStringLiteral("clientid"), id);
    return row;
}

// The SELECT has no ORDER BY and the engines may return rows in different orders, so the result is
// sorted before it is compared.
QStringList names(Database &db, const QString &table, const QString &column)
{
    QStringList result = testdb::rowTexts(db, QStringLiteral("SELECT %1 FROM %2").arg(column, table));
    result.sort();
    return result;
}

} // namespace

void TestParties::columnOrder_data()
{
    // The order is part of the contract because cells are read by position: name is column 3 for
    // customers but 4 for suppliers, while cash, honortotal and the id stand at 16, 17 and 18 in
    // both tables. Moving a column here without its readers shifts values into the wrong cells.
    testdb::addColumnOrderRows({
        {"clienttable2", {"refno", "calling", "address", "name", "addressing", "telephone", "noth", "bankname",
                          "banknumber", "postcode", "department", "taskman", "fax", "email", "code", "remark", "cash",
                          "honortotal", "clientid", "ArrearCash"}},
        {"suppliertable2", {"refno", "calling", "addressing", "taskman", "name", "address", "telephone", "noth",
                            "bankname", "banknumber", "postcode", "department", "fax", "email", "code", "remark",
                            "cash", "honortotal", "suppid", "ArrearCash"}},
        {"clientmark", {"mark"}},
        {"suppliermark", {"mark"}},
    });
}

void TestParties::columnOrder()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    // The lists are compared whole, so a column that is added, missing or moved fails the row.
    QCOMPARE(testdb::physicalColumns(db, table), columns);
}

void TestParties::nextIdOfTheDay_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first of the day") << "cl_" << QStringList{} << "cl_20260307001";
    // The highest number decides, not how many ids there are: two ids ending in 008 and 009 give
    // 010, padded to three digits.
    QTest::newRow("after 009") << "cl_" << QStringList{"cl_20260307008", "cl_20260307009"} << "cl_20260307010";
    // The highest id stands first in this list, so taking the last entry would give 013 instead of
    // 100.
    QTest::newRow("after 099") << "su_" << QStringList{"su_20260307099", "su_20260307012"} << "su_20260307100";
    // Past 999 the number grows to four digits. Compared as text, 999 sorts above 1000 and the
    // next id would be 1000 again, which is taken; compared as numbers, 1000 is highest and 1001
    // follows.
    QTest::newRow("after 999 by number, not by text")
        << "cl_" << QStringList{"cl_20260307999", "cl_202603071000", "cl_20260307998"} << "cl_202603071001";
    // All four ids are passed over: the day before, the supplier prefix, a suffix that is no
    // number (12x), and an x where the prefix has its underscore. With nothing left to count from,
    // the day starts at 001.
    QTest::newRow("other days and prefixes do not count")
        << "cl_" << QStringList{"cl_20260306555", "su_20260307444", "cl_2026030712x", "clx20260307777"}
        << "cl_20260307001";
}

void TestParties::nextIdOfTheDay()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, ids);
    QFETCH(QString, expected);
    QCOMPARE(partyids::nextAfter(prefix, kDay, ids), expected);
}

void TestParties::idsComeFromThePartyTable()
{
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    QCOMPARE(partyids::next(db, PartyKind::Customer, kDay), QStringLiteral("cl_20260307001"));

    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260307001"), QStringLiteral("甲"));
    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260307002"), QStringLiteral("乙"));
    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260306900"), QStringLiteral("昨天"));
    // "_" in the prefix is no wildcard: this id is not one of the day's.
    addParty(db, PartyKind::Customer, QStringLiteral("clX20260307500"), QStringLiteral("怪"));
    addParty(db, PartyKind::Supplier, QStringLiteral("su_20260307007"), QStringLiteral("供"));
    // Only 001 and 002 count. The 900 belongs to the day before and would give 901, the 500 has
    // the wrong prefix and would give 501.
    QCOMPARE(partyids::next(db, PartyKind::Customer, kDay), QStringLiteral("cl_20260307003"));
    QCOMPARE(partyids::next(db, PartyKind::Supplier, kDay), QStringLiteral("su_20260307008"));

    // The party holding the day's top id is deleted: its id is issued again.
    QCOMPARE(PartyRecords(db, PartyKind::Customer).remove(QStringLiteral("cl_20260307002")), 1);
    QCOMPARE(partyids::next(db, PartyKind::Customer, kDay), QStringLiteral("cl_20260307002"));

    // The step from three to four digits, now with ids read from the table. With both 999 and 1000
    // stored the answer must be 1001, so the query cannot rely on the text order of the id column.
    addParty(db, PartyKind::Supplier, QStringLiteral("su_20260307999"), QStringLiteral("多"));
    QCOMPARE(partyids::next(db, PartyKind::Supplier, kDay), QStringLiteral("su_202603071000"));
    addParty(db, PartyKind::Supplier, QStringLiteral("su_202603071000"), QStringLiteral("更多"));
    QCOMPARE(partyids::next(db, PartyKind::Supplier, kDay), QStringLiteral("su_202603071001"));
}

void TestParties::searchByNameOrCode_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    for (const char *engine : {"sqlite", "postgres"}) {
        // Puts the engine in the row's title, which keeps titles distinct between the two passes,
        // and streams it as the first column. It returns the row by reference so that the caller
        // can stream the text and the expected names after it.
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(engine), QLatin1String(name))))
                   << QString::fromLatin1(engine);
        };
        // The supplier 轴承供应, code ZCGY, also fits this text and the next one. Its absence from the
        // expected names shows that a search stays within its own kind.
        row("part of a name") << QStringLiteral("轴承") << list({"上海轴承公司", "北京轴承厂"});
        row("part of a code") << QStringLiteral("ZC") << list({"上海轴承公司", "北京轴承厂"});
        row("code in lower case") << QStringLiteral("shzc") << list({"上海轴承公司"});
        // Only the name can match here, as this customer's code is a single blank.
        row("Latin name in another case") << QStringLiteral("skf") << list({"SKF Trading"});
        // Expected names are written in the order QStringList::sort() gives, by code unit: Latin
        // letters first, then 上 before 北.
        row("empty text lists all") << QString() << list({"SKF Trading", "上海轴承公司", "北京轴承厂"});
        row("nothing matches") << QStringLiteral("无此") << QStringList{};
        // The text is compared as data, so it matches no name or code; taken as SQL, the condition
        // could hold for all rows.
        row("quote stays text") << QStringLiteral("' OR '1'='1") << QStringList{};
    }
}

void TestParties::searchByNameOrCode()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260307001"), QStringLiteral("上海轴承公司"), QStringLiteral("SHZCGS"));
    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260307002"), QStringLiteral("北京轴承厂"), QStringLiteral("BJZCC"));
    addParty(db, PartyKind::Customer, QStringLiteral("cl_20260307003"), QStringLiteral("SKF Trading"), QStringLiteral(" "));
    addParty(db, PartyKind::Supplier, QStringLiteral("su_20260307001"), QStringLiteral("轴承供应"), QStringLiteral("ZCGY"));

    QStringList found;
    for (const PartyRow &row : PartyRecords(db, PartyKind::Customer).search(text))
        found << row.name();
    found.sort();
    QCOMPARE(found, expected);

    // The stored parties are the same in all rows, so the check by position needs to run for one
    // search text only, once per engine.
    if (text == QLatin1String("轴承")) {
        // Every column, at its position, money with two decimals.
        const PartyRow first = PartyRecords(db, PartyKind::Customer).search(QStringLiteral("上海")).value(0);
        QCOMPARE(first.cell(18), QStringLiteral("cl_20260307001"));
        QCOMPARE(first.cell(1), QStringLiteral("机械"));
        // The credit days in column 16 are a plain count and stay 30, whereas the two amounts gain
        // decimals: 1000 becomes 1000.00 and 0 becomes 0.00.
        QCOMPARE(first.cell(16), QStringLiteral("30"));
        QCOMPARE(first.cell(17), QStringLiteral("1000.00"));
        QCOMPARE(first.cell(19), QStringLiteral("0.00"));
        // The same search on the supplier side finds the name in column 4, not 3.
        QCOMPARE(PartyRecords(db, PartyKind::Supplier).search(text).value(0).cell(4), QStringLiteral("轴承供应"));
    }
}

void TestParties::saveIsAllOrNothing()
{
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    PartyRecords customers(db, PartyKind::Customer);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM clienttable2");

    // A row whose credit is no number stops the save before anything is written.
    PartyRow bad = newCustomer(QStringLiteral("乙"));
    bad.setValue(QStringLiteral("honortotal"), QStringLiteral("12a"));
    try {
        // The bad row comes second, after a good one. The error has to give index 1, counted from
        // 0, and the count of 0 below shows that the good row was not written either.
        customers.insert({newCustomer(QStringLiteral("甲")), bad});
        QFAIL("no error for a limit that is no number");
    } catch (const PartyBadNumber &e) {
        QCOMPARE(e.row(), 1);
        QCOMPARE(e.column(), QStringLiteral("honortotal"));
    }
    QCOMPARE(sql::scalar(db, count).toInt(), 0);

    // Rows without an id get the day's next ids; texts are stored trimmed.
    const QList<PartyRow> stored = customers.insert({newCustomer(QStringLiteral(" 甲 ")), newCustomer(QStringLiteral("乙"))});
    QCOMPARE(stored[0].id(), QStringLiteral("cl_") + today + QStringLiteral("001"));
    QCOMPARE(stored[1].id(), QStringLiteral("cl_") + today + QStringLiteral("002"));
    // ArrearCash was not set in these rows and is stored as 0. Ordering by clientid puts 甲 first,
    // as the ids follow the order of the rows passed in.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT name, cash, honortotal, ArrearCash FROM clienttable2 ORDER BY clientid")),
             list({"甲|30|100000|0", "乙|30|100000|0"}));

    // A customer id stored already refuses the whole save.
    try {
        // 丙 has no id and could be stored, but it shares the save with 丁, whose id is taken. The
        // count must stay at 2, not rise to 3.
        customers.insert({newCustomer(QStringLiteral("丙")), newCustomer(QStringLiteral("丁"), stored[0].id())});
        QFAIL("a stored id was saved again");
    } catch (const PartyIdTaken &e) {
        QCOMPARE(e.id(), stored[0].id());
    }
    QCOMPARE(sql::scalar(db, count).toInt(), 2);

    // A supplier whose id another workstation took meanwhile gets the next one.
    PartyRecords suppliers(db, PartyKind::Supplier);
    // Inserting directly plays the other workstation. The row then saved still holds the id it was
    // given earlier, ending in 001; for a supplier this is no error, and insert() returns the row
    // with 002.
    addParty(db, PartyKind::Supplier, QStringLiteral("su_") + today + QStringLiteral("001"), QStringLiteral("先到"));
    PartyRow late(PartyKind::Supplier);
    late.setValue(QStringLiteral("name"), QStringLiteral("后到"));
    late.setValue(QStringLiteral("suppid"), QStringLiteral("su_") + today + QStringLiteral("001"));
    late.setValue(QStringLiteral("cash"), QStringLiteral("0"));
    late.setValue(QStringLiteral("honortotal"), QStringLiteral("0"));
    QCOMPARE(suppliers.insert({late}).value(0).id(), QStringLiteral("su_") + today + QStringLiteral("002"));
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT suppid, name FROM suppliertable2 ORDER BY suppid")),
             QStringList({QStringLiteral("su_") + today + QStringLiteral("001|先到"), QStringLiteral("su_") + today + QStringLiteral("002|后到")}));
}

void TestParties::renameReachesEveryTable_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("broken"); // a table dropped before the rename, or none
    for (const char *engine : {"sqlite", "postgres"}) {
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(engine), QLatin1String(name))))
                   << QString::fromLatin1(engine);
        };
        row("customer renamed") << int(PartyKind::Customer) << QString();
        // Dropping one document table makes its update fail within the rename, which is how the
        // rollback is put to the test. Each kind loses a different table in each of its two
        // failing rows.
        row("customer, sellclient gone") << int(PartyKind::Customer) << QStringLiteral("sellclient");
        row("customer, sellfinance gone") << int(PartyKind::Customer) << QStringLiteral("sellfinance");
        row("supplier renamed") << int(PartyKind::Supplier) << QString();
        row("supplier, storagedetail gone") << int(PartyKind::Supplier) << QStringLiteral("storagedetail");
        row("supplier, stockfinance gone") << int(PartyKind::Supplier) << QStringLiteral("stockfinance");
    }
}

void TestParties::renameReachesEveryTable()
{
    QFETCH(int, kind);
    QFETCH(QString, broken);
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    const PartyKind k = PartyKind(kind);
    const PartyTable &s = partyTable(k);
    const QString id = s.idPrefix + QStringLiteral("20260307001");
    addParty(db, k, id, QStringLiteral("旧名"), QStringLiteral("JM"));
    addParty(db, k, s.idPrefix + QStringLiteral("20260307002"), QStringLiteral("别家"));
    // Two documents carry the old name and one the other party's, so the test sees both a rename
    // that stops after one row and one that reaches too far.
    for (const PartyNameColumn &t : s.renamed)
        for (const char *name : {"旧名", "旧名", "别家"})
            sql::exec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t.table, t.column), {QString::fromUtf8(name)});
    if (!broken.isEmpty())
        sql::exec(db, QStringLiteral("DROP TABLE %1").arg(broken));

    PartyRow changed = PartyRecords(db, k).search(QStringLiteral("旧名")).value(0);
    changed.setValue(QStringLiteral("name"), QStringLiteral(" 新名 "));
    changed.setValue(QStringLiteral("telephone"), QStringLiteral("021-1234"));
    changed.setValue(QStringLiteral("remark"), QStringLiteral("老客户"));
    bool failed = false;
    try {
        // There are three outcomes: true when the party was changed, false when no party has the
        // id, and DbError when a statement fails. Only the last is expected with a dropped table.
        QVERIFY(PartyRecords(db, k).modify(id, changed));
    } catch (const DbError &) {
        failed = true;
    }
    QCOMPARE(failed, !broken.isEmpty());

    const QString expectedName = failed ? QStringLiteral("旧名") : QStringLiteral("新名");
    QSqlQuery stored = sql::exec(db, QStringLiteral("SELECT name, telephone, remark FROM %1 WHERE %2 = ?").arg(s.table, s.idColumn), {id});
    QVERIFY(stored.next());
    // Telephone and remark were never filled by addParty(), so after a failed rename they must
    // still be empty: the party's own row is rolled back along with the documents.
    QCOMPARE(QStringList({stored.value(0).toString(), stored.value(1).toString(), stored.value(2).toString()}),
             failed ? QStringList({QStringLiteral("旧名"), QString(), QString()})
                    : QStringList({QStringLiteral("新名"), QStringLiteral("021-1234"), QStringLiteral("老客户")}));
    for (const PartyNameColumn &t : s.renamed) {
        // The dropped table can no longer be read; the remaining ones must all show the same name,
        // old or new.
        if (t.table == broken)
            continue;
        QStringList expected{QStringLiteral("别家"), expectedName, expectedName};
        expected.sort();
        QCOMPARE(names(db, t.table, t.column), expected);
    }
    // The other party is untouched.
    QCOMPARE(PartyRecords(db, k).search(QStringLiteral("别家")).size(), 1);
    // No party with the id: nothing changes, and the caller is told.
    QVERIFY(!PartyRecords(db, k).modify(s.idPrefix + QStringLiteral("19990101001"), changed));
}

void TestParties::printTableIsEmptiedAgain()
{
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    PartyRow second = newCustomer(QStringLiteral("乙"));
    second.setValue(QStringLiteral("honortotal"), QStringLiteral("2500.5"));
    const QList<QVariantMap> printed = PartyRecords(db, PartyKind::Customer).printRows({newCustomer(QStringLiteral("甲")), second});
    QCOMPARE(printed.size(), 2);
    QStringList got;
    // QString::number() keeps six significant digits by default, which is just enough for 100000;
    // a seventh digit would turn the text into exponent form. After sorting, 乙 stands before 甲.
    for (const QVariantMap &row : printed)
        got << row.value(QStringLiteral("name")).toString() + QLatin1Char('|')
                   + QString::number(row.value(QStringLiteral("honortotal")).toDouble());
    got.sort();
    QCOMPARE(got, list({"乙|2500.5", "甲|100000"}));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM clienttable")).toInt(), 0);

    // An empty credit field counts as no number. The error must leave clienttable as empty as a
    // successful print does.
    PartyRow bad = newCustomer(QStringLiteral("丙"));
    bad.setValue(QStringLiteral("cash"), QString());
    QVERIFY_THROWS_EXCEPTION(PartyBadNumber, PartyRecords(db, PartyKind::Customer).printRows({bad}));
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM clienttable")).toInt(), 0);
}

QTEST_MAIN(TestParties)
#include "tst_parties.moc"
