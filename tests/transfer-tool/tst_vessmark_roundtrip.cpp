#include "AliasTransfer.h"
#include "DealerDatabaseWriter.h"
#include "DealerHistory.h"
#include "GoodsReceiptDraft.h"
#include "GoodsReceiptPosting.h"
#include "PartyRecords.h"
#include "PelodrinSchema.h"
#include "SchemaCatalogue.h"
#include "SellDraft.h"
#include "SellPosting.h"
#include "Sql.h"
#include "TableSnapshot.h"
#include "Tdm.h"
#include "TestDatabase.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vesstest;

namespace {

const QDate kDay(2024, 3, 5);

PartyRow customerNamed(const QString &name)
{
    PartyRow customer(PartyKind::Customer);
    customer.setValue(QStringLiteral("name"), name);
    customer.setValue(party::creditDays, QStringLiteral("0"));
    customer.setValue(party::creditLimit, QStringLiteral("0"));
    return customer;
}
const QString kRemark = QStringLiteral("老客户，付款及时").repeated(37) + QStringLiteral("备注说明");

QStringList catalogueTables()
{
    QStringList names;
    for (const TableDef &t : pelodrinSchema().tables())
        names << t.name;
    return names;
}

// Column names and declared types of every table, as SQLite keeps them.
// Names compare without case, as SQLite compares them.
QStringList sqliteColumns(Database &db)
{
    QStringList out;
    for (const QString &table : catalogueTables()) {
        QSqlQuery q = sql::exec(db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"), {table});
        while (q.next())
            out << QStringLiteral("%1.%2 %3%4").arg(table.toLower(), q.value(0).toString().toLower(), q.value(1).toString().toUpper(),
                                                   q.value(2).toInt() ? QStringLiteral(" KEY") : QString());
    }
    return out;
}

// What PostgreSQL calls each kind of column of the catalogue. SQLite's
// integers are 64 bits wide, and so are their columns in the backup.
QString postgresType(ColumnType type)
{
    switch (type) {
    case ColumnType::Text: case ColumnType::Memo: return QStringLiteral("text");
    case ColumnType::Integer: case ColumnType::AutoId: return QStringLiteral("bigint");
    case ColumnType::Double: return QStringLiteral("double precision");
    case ColumnType::Date: return QStringLiteral("date");
    case ColumnType::Timestamp: return QStringLiteral("timestamp without time zone");
    case ColumnType::Blob: return QStringLiteral("bytea");
    }
    return {};
}

// A dealer's history as the generator writes it, and a customer with a
// remark longer than any guessed text size.
void fillDealer(Database &db)
{
    ensureSchema(db, pelodrinSchema());
    DealerScale scale;
    scale.suppliers = 4;
    scale.customers = 8;
    scale.models = 12;
    scale.lots = 40;
    scale.salesLines = 60;
    scale.years = 1;
    scale.seed = 29;
    scale.lastDay = kDay.addDays(-1);
    const DealerHistory history = DealerHistory::generate(scale);
    DealerDatabaseWriter writer(db);
    writer.writeMasterData(history);
    writer.writeReceipts(history);
    writer.writeSales(history);
    PartyRow customer = customerNamed(QStringLiteral("华东机电"));
    customer.setValue(QStringLiteral("remark"), kRemark);
    PartyRecords(db, PartyKind::Customer).insert({customer});
}

// The dealer's next day: a new customer, a goods receipt and a sale to the
// new customer out of the goods received, through Pelodrin's own postings.
void dayOfWork(Database &db)
{
    PartyRecords(db, PartyKind::Customer).insert({customerNamed(QStringLiteral("华南轴承"))});
    const QString supplier = sql::scalar(db, QStringLiteral("SELECT MIN(name) FROM suppliertable2")).toString();

    GoodsReceiptHeader receipt;
    receipt.supplier = supplier;
    receipt.type = QStringLiteral("税票");
    receipt.coin = QStringLiteral("人民币");
    receipt.cost = QStringLiteral("0");
    receipt.taxRate = QStringLiteral("17");
    receipt.rate = QStringLiteral("1");
    GoodsReceiptLine line;
    line.model = QStringLiteral("6204-RT");
    line.company = QStringLiteral("SKF");
    line.depot = QStringLiteral("一号库");
    line.unit = QStringLiteral("套");
    line.quantity = line.inquantity = 10;
    line.price = 12.5;
    line.stocktime = kDay;
    DraftSaveOptions options;
    options.factors = {1.3, 1.2, 1.1};
    options.userName = QStringLiteral("张三");
    options.today = kDay;
    const DraftSaveResult saved = GoodsReceiptDraft(db).save(receipt, {line}, options);
    QVERIFY2(saved.outcome.ok, qPrintable(saved.outcome.detail));
    const DocumentOutcome received = GoodsReceiptPosting(db).post(saved.stockno);
    QVERIFY2(received.ok, qPrintable(received.detail));

    SellHeader bill;
    bill.selltime = kDay.toString(Qt::ISODate);
    bill.client = QStringLiteral("华南轴承");
    bill.taskman = QStringLiteral("张三");
    bill.preparer = QStringLiteral("李四");
    bill.types = QStringLiteral("税票");
    SellLine sold;
    sold.model = line.model;
    sold.company = line.company;
    sold.depot = line.depot;
    sold.quantity = 4;
    sold.inprice = 12.5;
    sold.yesprice = 23.4;
    sold.noprice = 20;
    sold.units = QStringLiteral("套");
    sold.total = 80;
    sold.sumtotal = 93.6;
    sold.taxtotal = 13.6;
    const SellDraftSaveResult bills = SellDraft(db).save(bill, {sold}, kDay);
    QVERIFY2(bills.outcome.ok, qPrintable(bills.outcome.detail));
    const DocumentOutcome sale = SellPosting(db).post(bills.sellid);
    QVERIFY2(sale.ok, qPrintable(sale.detail));
}

} // namespace

// A backup of Pelodrin's database into PostgreSQL and its restore into a new
// SQLite file give back a database Pelodrin uses exactly as before.
class TestVessmarkRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void backupAndRestoreKeepPelodrinsDatabase();
};

void TestVessmarkRoundTrip::backupAndRestoreKeepPelodrinsDatabase()
{
    testdb::Scratch backup(QStringLiteral("postgres"));
    if (!backup.ready()) {
        if (testdb::postgresRequired())
            QFAIL(qPrintable(backup.problem()));
        QSKIP(qPrintable(backup.problem()));
    }
    TESTDB_OPEN_SQLITE(original);
    fillDealer(original.db());
    if (QTest::currentTestFailed())
        return;

    QTemporaryDir dir;
    const QString restoredPath = dir.filePath(QStringLiteral("restored.db"));
    // A statement limit far below the default, as a dealer might set for
    // postings: the backup and the restore are not cut by it.
    AliasDef backupAlias = aliasOn(QStringLiteral("Backup"), backup);
    backupAlias.setParam(QStringLiteral("STATEMENT TIMEOUT"), QStringLiteral("1"));
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {aliasOn(QStringLiteral("Pelodrin"), original), backupAlias,
                                          fileAlias(QStringLiteral("Restored"), restoredPath)});
    const TransferResult saved = transferAll(aliases, QStringLiteral("Pelodrin"), QStringLiteral("Backup"), dir.path());
    QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure));
    QCOMPARE(failedSteps(saved), QStringList());

    // The backup holds each column in its kind, so Pelodrin could work on it.
    QStringList expectedTypes, backupTypes;
    for (const TableDef &t : pelodrinSchema().tables())
        for (const ColumnDef &c : t.columns) {
            expectedTypes << t.name.toLower() + QLatin1Char('.') + c.name.toLower() + QLatin1Char(' ') + postgresType(c.type)
                                 + (c.type == ColumnType::AutoId ? QStringLiteral(" numbered") : QString());
            const QVariantList key = {t.name.toLower(), c.name.toLower()};
            backupTypes << t.name.toLower() + QLatin1Char('.') + c.name.toLower() + QLatin1Char(' ')
                               + sql::scalar(backup.db(), QStringLiteral("SELECT data_type FROM information_schema.columns "
                                                                         "WHERE table_schema = current_schema() AND table_name = ? AND column_name = ?"), key).toString()
                               + (sql::scalar(backup.db(), QStringLiteral("SELECT column_default FROM information_schema.columns "
                                                                          "WHERE table_schema = current_schema() AND table_name = ? AND column_name = ?"), key)
                                          .toString().startsWith(QLatin1String("nextval(")) ? QStringLiteral(" numbered") : QString());
        }
    QCOMPARE(backupTypes, expectedTypes);
    QCOMPARE(sql::scalar(backup.db(), QStringLiteral("SELECT remark FROM clienttable2 WHERE name = ?"), {QStringLiteral("华东机电")}).toString(), kRemark);

    const TransferResult restored = transferAll(aliases, QStringLiteral("Backup"), QStringLiteral("Restored"), dir.path());
    QVERIFY2(restored.failure.isEmpty(), qPrintable(restored.failure));
    QCOMPARE(failedSteps(restored), QStringList());

    // Start Pelodrin on the restored file as the program starts: the data
    // module connects the alias "Pelodrin" and finds every table and index.
    const QString pelodrinAliases = writeAliases(dir.filePath(QStringLiteral("pelodrin.ini")),
                                                 {fileAlias(QStringLiteral("Pelodrin"), restoredPath)});
    Tdm tdm({dir.filePath(QStringLiteral("config.ini")), pelodrinAliases}, pelodrinSchema());
    tdm.DataModuleCreate();
    Database &db = tdm.Database1;
    QCOMPARE(missingSchemaStatements(db, pelodrinSchema()), QStringList());
    // Dates stay dates, automatic numbering stays; names come back as
    // PostgreSQL folded them, which SQLite compares without case.
    QCOMPARE(sqliteColumns(db), sqliteColumns(original.db()));
    QVERIFY(sql::scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'clienttable2'")).toString().contains(QLatin1String("AUTOINCREMENT")));

    const QStringList tables = catalogueTables();
    QCOMPARE(testdb::snapshot(db, tables), testdb::snapshot(original.db(), tables));
    dayOfWork(original.db());
    if (QTest::currentTestFailed())
        return;
    dayOfWork(db);
    if (QTest::currentTestFailed())
        return;
    const QStringList after = testdb::snapshot(original.db(), tables);
    QVERIFY(after.size() > 100);
    QCOMPARE(testdb::snapshot(db, tables), after);
}

QTEST_MAIN(TestVessmarkRoundTrip)
#include "tst_vessmark_roundtrip.moc"
