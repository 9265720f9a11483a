/*
 * Checks the SQL text built for SQLite, PostgreSQL, plain ODBC and SQL Server over ODBC, without
 * opening a database. A data row names a driver, a sub-driver, a kind of statement and the exact
 * text expected. statements() gets the dialect from SqlDialect::forDriver, turns the kind into one
 * call with fixed arguments and compares the strings. The arguments sit in statements() and the
 * expected text in statements_data(), so a change to one needs the other. A kind that no branch
 * knows leaves the result empty and fails the row.
 */
#include "SqlDialect.h"

#include <QTest>

class TestDialect : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void statements_data();
    void statements();
};

namespace {
// Has a column from each of the column helpers used here, so one CREATE TABLE covers the whole
// type mapping. The key is text of length 20 and the note is text without a length, which
// PostgreSQL and SQL Server must render differently: VARCHAR(20) against TEXT, NVARCHAR(20)
// against NVARCHAR(MAX).
TableDef sampleTable()
{
    ColumnDef key = textCol(QStringLiteral("编号"), 20);
    // Only this column is marked, so NOT NULL must appear once in the expected text and the
    // nullable columns must get no suffix.
    key.notNull = true;
    return {QStringLiteral("sample"),
            {key, intCol(QStringLiteral("quantity")), moneyCol(QStringLiteral("price")), dateCol(QStringLiteral("day")),
             timestampCol(QStringLiteral("at")), textCol(QStringLiteral("note"))},
            {QStringLiteral("编号")},
            {}};
}
} // namespace

void TestDialect::statements_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    QTest::newRow("sqlite table") << "SQLITE" << "" << "table"
        << "CREATE TABLE sample (编号 TEXT NOT NULL, quantity INTEGER, price REAL, day DATE, at TIMESTAMP, note TEXT, PRIMARY KEY (编号))";
    QTest::newRow("postgres table") << "POSTGRES" << "" << "table"
        << "CREATE TABLE sample (编号 VARCHAR(20) NOT NULL, quantity INTEGER, price DOUBLE PRECISION, day DATE, at TIMESTAMP, note TEXT, PRIMARY KEY (编号))";
    // The timestamp column becomes DATETIME here because TIMESTAMP in T-SQL is a row version, not
    // a point in time.
    QTest::newRow("sqlserver table") << "ODBC" << "SQLSERVER" << "table"
        << "CREATE TABLE sample (编号 NVARCHAR(20) NOT NULL, quantity INT, price FLOAT, day DATE, at DATETIME, note NVARCHAR(MAX), PRIMARY KEY (编号))";

    QTest::newRow("sqlite index") << "SQLITE" << "" << "index" << "CREATE UNIQUE INDEX IF NOT EXISTS ix_s ON sample (编号, day)";
    QTest::newRow("postgres partial index") << "POSTGRES" << "" << "partial index"
        << "CREATE INDEX IF NOT EXISTS ix_p ON lots (model, stocktime) WHERE quantity > 0";
    // Gets the same definition as the PostgreSQL row above, but the condition is left out. That
    // index is not unique, so covering more rows costs space and rejects no data.
    QTest::newRow("odbc indexes every row") << "ODBC" << "" << "partial index"
        << "CREATE INDEX IF NOT EXISTS ix_p ON lots (model, stocktime)";
    // CREATE INDEX has no IF NOT EXISTS clause in T-SQL, so the statement asks sys.indexes first.
    // It asks by index name alone, so index names must differ between tables.
    QTest::newRow("sqlserver index") << "ODBC" << "SQLSERVER" << "index"
        << "IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ix_s') CREATE UNIQUE INDEX ix_s ON sample (编号, day)";

    QTest::newRow("sqlite limit") << "SQLITE" << "" << "limit" << "SELECT a FROM t ORDER BY a DESC LIMIT 1";
    QTest::newRow("postgres limit") << "POSTGRES" << "" << "limit" << "SELECT a FROM t ORDER BY a DESC LIMIT 1";
    // LIMIT is appended at the end, while TOP has to be inserted behind SELECT. Both take effect
    // after ORDER BY, so the row returned is the same.
    QTest::newRow("sqlserver top") << "ODBC" << "SQLSERVER" << "limit" << "SELECT TOP 1 a FROM t ORDER BY a DESC";
    QTest::newRow("postgres page") << "POSTGRES" << "" << "page" << "SELECT a FROM t ORDER BY a LIMIT 5 OFFSET 10";
    // pageRows gets 10 rows to skip and then 5 to return, which is rows 11 to 15. OFFSET belongs
    // to the ORDER BY clause in T-SQL, so the query passed in must have one.
    QTest::newRow("sqlserver page") << "ODBC" << "SQLSERVER" << "page"
        << "SELECT a FROM t ORDER BY a OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY";
    // T-SQL wants DISTINCT before TOP, so inserting TOP straight behind SELECT would give an
    // invalid statement.
    QTest::newRow("sqlserver top distinct") << "ODBC" << "SQLSERVER" << "limit distinct" << "SELECT DISTINCT TOP 1 a FROM t";

    // The text behind the bar lists the bound values in placeholder order. The pair is compared as
    // a whole: a later day passes with any model, the same day only with a model after 6204.
    QTest::newRow("sqlite seek") << "SQLITE" << "" << "seek" << "(day, model) > (?, ?) | 2024-03-04,6204";
    QTest::newRow("postgres seek, one column") << "POSTGRES" << "" << "seek one" << "day >= ? | 2024-03-04";
    // T-SQL cannot compare row values, so the pair is spelled out and the day is bound three
    // times. For 2024-03-04 and 6204, a row of the same day with model 6205 passes through the
    // last branch and 6204 itself does not. The leading day >= ? changes no result but gives the
    // engine a plain range on day.
    QTest::newRow("sqlserver seek") << "ODBC" << "SQLSERVER" << "seek"
        << "day >= ? AND (day > ? OR (day = ? AND model > ?)) | 2024-03-04,2024-03-04,2024-03-04,6204";

    QTest::newRow("postgres like") << "POSTGRES" << "" << "like" << "name ILIKE :p";
    QTest::newRow("sqlite like") << "SQLITE" << "" << "like" << "UPPER(name) LIKE UPPER(:p)";

    // The day count is an SQL expression, so it is put in parentheses: without them an expression
    // such as a + b would be split by the operator that follows. DATEADD takes it as an argument
    // of its own and needs none.
    QTest::newRow("sqlite days") << "SQLITE" << "" << "days" << "date(d, (1) || ' days')";
    QTest::newRow("postgres days") << "POSTGRES" << "" << "days" << "(CAST(d AS DATE) + (1))";
    QTest::newRow("sqlserver days") << "ODBC" << "SQLSERVER" << "days" << "DATEADD(day, 1, d)";

    // Key columns come first and the others after them, and values must be bound in that order.
    // Only the non-key column is updated on a conflict.
    QTest::newRow("postgres upsert") << "POSTGRES" << "" << "upsert"
        << "INSERT INTO storage (model, depot, quantity) VALUES (?, ?, ?) ON CONFLICT (model, depot) DO UPDATE SET quantity = excluded.quantity";
    // The three values are bound once and named src, so both branches can use them without more
    // placeholders. T-SQL requires the semicolon that ends a MERGE.
    QTest::newRow("sqlserver upsert") << "ODBC" << "SQLSERVER" << "upsert"
        << "MERGE INTO storage AS t USING (VALUES (?, ?, ?)) AS src (model, depot, quantity) ON t.model = src.model AND t.depot = src.depot"
           " WHEN MATCHED THEN UPDATE SET t.quantity = src.quantity WHEN NOT MATCHED THEN INSERT (model, depot, quantity) VALUES (src.model, src.depot, src.quantity);";

    QTest::newRow("postgres delete returning") << "POSTGRES" << "" << "delete returning"
        << "DELETE FROM stocktable WHERE stockno = ? RETURNING mno, model";
    // OUTPUT stands before WHERE, unlike RETURNING, and its columns need the DELETED prefix.
    QTest::newRow("sqlserver delete output") << "ODBC" << "SQLSERVER" << "delete returning"
        << "DELETE FROM stocktable OUTPUT DELETED.mno, DELETED.model WHERE stockno = ?";
}

void TestDialect::statements()
{
    QFETCH(QString, driver);
    QFETCH(QString, sub);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    const auto dialect = SqlDialect::forDriver(driver, sub);
    QString actual;
    if (what == QLatin1String("table"))
        actual = dialect->createTable(sampleTable());
    else if (what == QLatin1String("index"))
        actual = dialect->createIndex(QStringLiteral("sample"), {QStringLiteral("ix_s"), {QStringLiteral("编号"), QStringLiteral("day")}, true});
    else if (what == QLatin1String("partial index"))
        actual = dialect->createIndex(QStringLiteral("lots"), {QStringLiteral("ix_p"), {QStringLiteral("model"), QStringLiteral("stocktime")}, false, QStringLiteral("quantity > 0")});
    else if (what == QLatin1String("limit"))
        actual = dialect->limitRows(QStringLiteral("SELECT a FROM t ORDER BY a DESC"), 1);
    else if (what == QLatin1String("limit distinct"))
        actual = dialect->limitRows(QStringLiteral("SELECT DISTINCT a FROM t"), 1);
    else if (what == QLatin1String("page"))
        actual = dialect->pageRows(QStringLiteral("SELECT a FROM t ORDER BY a"), 10, 5);
    else if (what.startsWith(QLatin1String("seek"))) {
        // The one-column case also switches the inclusive flag on, which turns > into >=.
        const bool one = what == QLatin1String("seek one");
        QVariantList values;
        actual = dialect->rowsFrom(one ? QStringList{QStringLiteral("day")} : QStringList{QStringLiteral("day"), QStringLiteral("model")},
                                   one ? QVariantList{QStringLiteral("2024-03-04")}
                                       : QVariantList{QStringLiteral("2024-03-04"), QStringLiteral("6204")},
                                   one, &values);
        // The bound values are joined to the condition, so a single comparison checks the text,
        // the number of values and their order.
        QStringList texts;
        for (const QVariant &v : values)
            texts << v.toString();
        actual += QStringLiteral(" | ") + texts.join(u',');
    } else if (what == QLatin1String("like"))
        actual = dialect->likeInsensitive(QStringLiteral("name"), QStringLiteral(":p"));
    else if (what == QLatin1String("days"))
        actual = dialect->addDays(QStringLiteral("d"), QStringLiteral("1"));
    else if (what == QLatin1String("upsert"))
        actual = dialect->upsert(QStringLiteral("storage"), {QStringLiteral("model"), QStringLiteral("depot")}, {QStringLiteral("quantity")});
    else if (what == QLatin1String("delete returning"))
        actual = dialect->deleteReturning(QStringLiteral("stocktable"), QStringLiteral("stockno = ?"),
                                          {QStringLiteral("mno"), QStringLiteral("model")});
    QCOMPARE(actual, expected);
}

QTEST_APPLESS_MAIN(TestDialect)
#include "tst_dialect.moc"
