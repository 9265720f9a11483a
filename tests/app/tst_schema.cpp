/*
 * Creates the program's whole schema in a scratch database and compares the columns the engine
 * reports with two sources. Comparing with the catalogue shows that an engine builds what is
 * catalogued; comparing with lists written out by hand shows that the catalogue itself has not
 * moved a column, which the first comparison would accept. The rename test needs no database and
 * checks one part of the program's definitions against another.
 */
#include "PartyTable.h"
#include "PelodrinSchema.h"
#include "SchemaCatalogue.h"
#include "TestDatabase.h"

#include <QTest>

// The whole program's catalogue: every table as it is created, the fixed
// column orders of the documents' tables, and the tables a party's rename
// reaches across the subsystems.
class TestSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Supplies the rows for its namesake, which then runs once for each.
    void everyTableAsCatalogued_data() { testdb::addEngineRows(); }
    void everyTableAsCatalogued();
    void documentColumnOrder_data();
    void documentColumnOrder();
    void renamedPartyColumnsExist();
};

void TestSchema::everyTableAsCatalogued()
{
    TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
    for (const TableDef &table : pelodrinSchema().tables()) {
        QStringList expected;
        // The comparison minds case and order, so names are lowered first: CoinType would be
        // expected as cointype.
        for (const QString &name : table.columnNames())
            expected << name.toLower();
        QCOMPARE(testdb::physicalColumns(db, table.name), expected);
    }
    // The engine reports every table and index under its catalogue name, so
    // the next start finds nothing to build.
    QCOMPARE(missingSchemaStatements(db, pelodrinSchema()), QStringList());
}

void TestSchema::documentColumnOrder_data()
{
    // Each list is complete and in order, so adding, dropping or moving a column in one of these
    // tables fails here until its list is changed too.
    testdb::addColumnOrderRows({
        {"storagedetail", {"stockid", "supplier", "taskman", "telephone", "address", "model", "class", "rate",
                           "pricecost", "price", "inprice", "job", "retail", "unit", "company", "depot", "quantity",
                           "stocktime", "total", "fax", "minprice", "loanquantity", "pack", "stid", "CoinType"}},
        {"stocktable2", {"stockno", "supplier", "type", "coin", "model", "company", "quantity", "depot", "unit",
                         "pack", "class", "inquantity", "price", "rate", "inprice", "pricecost", "retail", "job",
                         "minprice", "total", "cost", "taskman", "costtotal", "stocktime", "telephone", "address",
                         "fax", "alquantity", "stid"}},
        {"selltable2", {"sellid", "selltime", "client", "address", "telephone", "noth", "banknumber", "bankname",
                        "model", "unit", "company", "depot", "quantity", "alquantity", "inprice", "noprice", "total",
                        "sumtotal", "selltotal", "taskman", "class", "addressing", "calling", "yesprice", "taxtotal",
                        "stockid", "remark2", "remark1", "spare1", "spare2", "spare3", "qrate", "seid"}},
        {"selldetail", {"sellid", "selltime", "client", "model", "company", "quantity", "yesprice", "noprice",
                        "total", "selltotal", "stockid", "stid", "seid"}},
        {"sellfinance", {"sellno", "selltime", "client", "taskman", "address", "telephone", "model", "company",
                         "quantity", "price", "total", "noth", "tax", "type", "alreadytotal", "selltotal", "yesno",
                         "seid"}},
        {"sellclient", {"srtime", "client", "taskman", "model", "company", "depot", "quantity", "yesprice",
                        "noprice", "total", "srid"}},
        {"stocksupplier", {"srid", "supplier", "model", "company", "quantity", "depot", "price", "taskman", "total",
                           "srtime"}},
        {"stockfinance", {"fax", "address", "telephone", "stockno", "supplier", "type", "model", "company",
                          "quantity", "price", "taskman", "total", "stocktime", "alreadytotal", "owetotal", "tax",
                          "stid"}},
    });
}

void TestSchema::documentColumnOrder()
{
    // Fetched by name and type, so both must match the columns the row helper declares.
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
    QCOMPARE(testdb::physicalColumns(db, table), columns);
}

// Follows each column that a customer's or supplier's rename updates back to the catalogue. A
// misspelt table or column fails here by name, before a rename runs into it.
void TestSchema::renamedPartyColumnsExist()
{
    for (PartyKind kind : {PartyKind::Customer, PartyKind::Supplier}) {
        for (const PartyNameColumn &target : partyTable(kind).renamed) {
            const TableDef *table = pelodrinSchema().find(target.table);
            // Stops the test on a null table, so the next line can read its columns.
            QVERIFY2(table, qPrintable(target.table));
            QVERIFY2(table->columnNames().contains(target.column), qPrintable(target.table + QLatin1Char('.') + target.column));
        }
    }
}

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
