/*
 * Checks how document numbers are built, issued and registered: a prefix, the day as eight digits
 * and a running number of at least three digits. nextAfter() is checked on plain lists, without a
 * database. issue() runs inside transactions on a scratch database, and the numbers it registered
 * are read back from the table. A subclass with an outdated first read stands in for a second
 * workstation, so that the unique index refuses a number.
 */
#include "Database.h"
#include "DbTransaction.h"
#include "DocumentNumber.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QTest>

class TestDocumentNumber : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nextAfter_data();
    void nextAfter();
    void issuesAndRegistersInsideTheTransaction_data() { testdb::addEngineRows(); }
    void issuesAndRegistersInsideTheTransaction();
    void collisionTakesTheNextNumber_data() { testdb::addEngineRows(); }
    void collisionTakesTheNextNumber();
};

namespace {

const QDate kDay(2024, 3, 5);

void createCounter(Database &db)
{
    SchemaCatalogue c;
    // The unique index is what turns a number taken twice into a failed insert. Without it the
    // collision test would store a duplicate and notice nothing.
    c.add({QStringLiteral("sellid"), {textCol(QStringLiteral("sellno"), 30)}, {},
           {{QStringLiteral("ux_sellid"), {QStringLiteral("sellno")}, true}}});
    ensureSchema(db, c);
}

QStringList registered(Database &db)
{
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT sellno FROM sellid ORDER BY sellno"));
    QStringList numbers;
    while (q.next())
        numbers << q.value(0).toString();
    return numbers;
}

// Reads the counter table as it stood before another workstation registered
// its number: the first read misses it.
class StaleRead : public DocumentNumber
{
public:
    StaleRead(Database &db, QStringList stale)
        : DocumentNumber(db, QStringLiteral("sellid"), QStringLiteral("sellno"), QStringLiteral("SE_"))
        , m_stale(std::move(stale))
    {
    }
    int reads = 0;

protected:
    QStringList numbersOfDay(const QDate &day) override
    {
        // The counter goes up on every call, so reads also tells how many attempts issue() needed.
        return reads++ == 0 ? m_stale : DocumentNumber::numbersOfDay(day);
    }

private:
    QStringList m_stale;
};

} // namespace

void TestDocumentNumber::nextAfter_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first of the day") << QStringList{} << "SE_20240305001";
    QTest::newRow("after the highest") << QStringList{"SE_20240305002", "SE_20240305001"} << "SE_20240305003";
    // Three digits are a minimum width, not a limit.
    QTest::newRow("past 999") << QStringList{"SE_20240305999"} << "SE_202403051000";
    // As text 999 sorts above 1000, so taking the text maximum would issue 1000 a second time.
    QTest::newRow("compared as numbers") << QStringList{"SE_202403051000", "SE_20240305999"} << "SE_202403051001";
    // The first three entries fail on the day, the prefix and the non-digit tail. The fourth
    // counts as 3 despite its trailing blank, which gives 004.
    QTest::newRow("other days and kinds passed over")
        << QStringList{"SE_20240304007", "RS_20240305009", "SE_20240305abc", "SE_20240305003 "} << "SE_20240305004";
}

void TestDocumentNumber::nextAfter()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, expected);
    QCOMPARE(DocumentNumber::nextAfter(QStringLiteral("SE_"), kDay, numbers), expected);
}

void TestDocumentNumber::issuesAndRegistersInsideTheTransaction()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    createCounter(db);
    DocumentNumber numbers(db, QStringLiteral("sellid"), QStringLiteral("sellno"), QStringLiteral("SE_"));

    QVERIFY_THROWS_EXCEPTION(DbError, numbers.issue(kDay)); // only inside a transaction
    {
        DbTransaction t(db);
        QCOMPARE(numbers.issue(kDay), QStringLiteral("SE_20240305001"));
        // The second call sees the number registered by the first, although nothing is committed
        // yet.
        QCOMPARE(numbers.issue(kDay), QStringLiteral("SE_20240305002"));
        t.commit();
    }
    {
        DbTransaction t(db);
        // The block ends without commit(), so the destructor of the transaction takes the
        // registration back.
        QCOMPARE(numbers.issue(kDay), QStringLiteral("SE_20240305003"));
    } // rolled back: the number is free again
    {
        DbTransaction t(db);
        QCOMPARE(numbers.issue(kDay), QStringLiteral("SE_20240305003"));
        // The running number starts again at 001 for another day.
        QCOMPARE(numbers.issue(kDay.addDays(1)), QStringLiteral("SE_20240306001"));
        t.commit();
    }
    QCOMPARE(registered(db), (QStringList{"SE_20240305001", "SE_20240305002", "SE_20240305003", "SE_20240306001"}));
}

void TestDocumentNumber::collisionTakesTheNextNumber()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    createCounter(db);
    sql::exec(db, QStringLiteral("INSERT INTO sellid (sellno) VALUES ('SE_20240305001'), ('SE_20240305002')"));

    DbTransaction t(db);
    StaleRead numbers(db, {QStringLiteral("SE_20240305001")});
    // The stale list knows only 001, so the first attempt is 002, which the table already holds.
    // The index refuses it, the second read sees both numbers and 003 is taken.
    QCOMPARE(numbers.issue(kDay), QStringLiteral("SE_20240305003"));
    QCOMPARE(numbers.reads, 2);
    // The collision did not spoil the transaction: it goes on and commits.
    sql::exec(db, QStringLiteral("INSERT INTO sellid (sellno) VALUES ('marker')"));
    t.commit();
    QCOMPARE(registered(db), (QStringList{"SE_20240305001", "SE_20240305002", "SE_20240305003", "marker"}));
}

QTEST_MAIN(TestDocumentNumber)
#include "tst_documentnumber.moc"
