#include "PagedQueryModel.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

void makeLines(Database &db, const QStringList &rows)
{
    sql::exec(db, u"CREATE TABLE lines (day VARCHAR(10), model VARCHAR(20), note VARCHAR(20), amount INTEGER)"_s);
    for (const QString &row : rows) {
        const QStringList v = row.split(u'|');
        const auto value = [](const QString &text) { return text == u"-"_s ? QVariant() : QVariant(text); };
        sql::exec(db, u"INSERT INTO lines (day, model, note, amount) VALUES (?, ?, ?, ?)"_s,
                  {value(v.at(0)), value(v.at(1)), value(v.at(2)), value(v.at(3)).isNull() ? QVariant() : QVariant(v.at(3).toInt())});
    }
}

QString rowText(const QSqlRecord &row)
{
    QStringList cells;
    for (int c = 0; c < row.count(); ++c)
        cells << (row.isNull(c) ? u"-"_s : row.value(c).toString());
    return cells.join(u'|');
}

QStringList unpaged(Database &db, const PagedStatement &statement)
{
    return testdb::rowTexts(db, statement.text(), statement.boundValues(), u"-"_s);
}

PagedStatement byDay(int seekColumns, bool unique)
{
    PagedStatement s;
    s.select = u"SELECT day, model, note, amount FROM lines"_s;
    s.from = u"day >= ?"_s;
    s.fromValue = u"2024-01-01"_s;
    s.order = {u"day"_s, u"model"_s, u"note"_s, u"amount"_s};
    s.seekColumns = seekColumns;
    s.unique = unique;
    return s;
}

} // namespace

// A list reads a page at a time, each seeking from the last row of the page
// before, and keeps only the pages last shown.
class TestPagedModel : public QObject
{
    Q_OBJECT
private slots:
    // Rows equal in what the list seeks along, rows equal in everything and
    // empty values: the pages, read forwards and read again backwards after
    // they were dropped, give exactly the statement's rows in its order.
    void pagesGiveTheStatementsRows_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("seekColumns");
        QTest::addColumn<int>("pageSize");
        for (const char *engine : {"sqlite", "postgres"})
            for (int seek : {0, 1, 2})
                for (int size : {2, 3, 5})
                    QTest::addRow("%s, seeking along %d, pages of %d", engine, seek, size)
                        << QString::fromLatin1(engine) << seek << size;
    }
    void pagesGiveTheStatementsRows()
    {
        QFETCH(int, seekColumns);
        QFETCH(int, pageSize);
        TESTDB_OPEN(scratch);
        Database &db = scratch.db();
        QStringList rows;
        // One day and model over more than two pages, rows alike in every
        // column, models, notes and amounts missing.
        for (int i = 0; i < 8; ++i)
            rows << u"2024-01-02|6204|n%1|%2"_s.arg(i % 3).arg(i);
        rows << u"2024-01-02|6204|n1|1"_s << u"2024-01-02|6204|-|-"_s << u"2024-01-02|6204|-|-"_s
             << u"2024-01-02|6205|n1|-"_s << u"2024-01-01|6203|x|1"_s << u"2024-01-03|6204|y|2"_s
             << u"2023-12-31|6204|old|9"_s;
        // No model where the list may have none.
        if (seekColumns < 2)
            rows << u"2024-01-02|-|n1|3"_s << u"2024-01-02|-|-|-"_s << u"2024-01-02|-|-|-"_s;
        makeLines(db, rows);
        const PagedStatement statement = byDay(seekColumns, false);
        const QStringList expected = unpaged(db, statement);
        QCOMPARE(expected.size(), int(rows.size()) - 1);

        const int kept = 2;
        PagedQueryModel list(db, nullptr, pageSize, kept);
        list.setStatement(statement);
        QCOMPARE(list.rowCount(), pageSize);
        while (list.canFetchMore())
            list.fetchMore();
        QVERIFY(list.allRead());
        QCOMPARE(list.keptPages(), kept);
        QStringList backwards;
        for (int r = list.rowCount() - 1; r >= 0; --r)
            backwards.prepend(rowText(list.record(r)));
        QCOMPARE(backwards, expected);
        QVERIFY(list.keptPages() <= kept);
        // And forwards again, cell by cell as a view reads them.
        QStringList forwards;
        for (int r = 0; r < list.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list.columnCount(); ++c) {
                const QVariant v = list.data(list.index(r, c), Qt::EditRole);
                cells << (v.isNull() ? u"-"_s : v.toString());
            }
            forwards << cells.join(u'|');
        }
        QCOMPARE(forwards, expected);
    }

    // A page starts after the last row read, wherever that row is now: rows
    // deleted or added before it neither repeat nor hide the rows after it.
    void aPageStartsAfterTheLastRowRead_data() { testdb::addEngineRows(); }
    void aPageStartsAfterTheLastRowRead()
    {
        TESTDB_OPEN(scratch);
        Database &db = scratch.db();
        makeLines(db, {u"2024-01-01|a|-|1"_s, u"2024-01-01|b|-|2"_s, u"2024-01-01|c|-|3"_s, u"2024-01-01|d|-|4"_s,
                       u"2024-01-01|e|-|5"_s});
        for (bool unique : {true, false}) {
            PagedQueryModel list(db, nullptr, 2);
            list.setStatement(byDay(2, unique));
            QCOMPARE(list.record(1).value(u"model"_s).toString(), u"b"_s);
            sql::exec(db, u"DELETE FROM lines WHERE model = 'a'"_s);
            list.fetchMore();
            QCOMPARE(list.rowCount(), 4);
            QCOMPARE(list.record(2).value(u"model"_s).toString(), u"c"_s);
            QCOMPARE(list.record(3).value(u"model"_s).toString(), u"d"_s);
            sql::exec(db, u"INSERT INTO lines (day, model, amount) VALUES ('2024-01-01', 'a', 1)"_s);
        }
    }

    // A dropped page that cannot be read again leaves its rows empty and
    // says why once, after the view has painted.
    void aFailedReadAgainIsToldOnce_data() { testdb::addEngineRows(); }
    void aFailedReadAgainIsToldOnce()
    {
        TESTDB_OPEN(scratch);
        Database &db = scratch.db();
        QStringList rows;
        for (int i = 0; i < 9; ++i)
            rows << u"2024-01-0%1|m|-|%1"_s.arg(i + 1);
        makeLines(db, rows);
        PagedQueryModel list(db, nullptr, 2, 2);
        QSignalSpy failed(&list, &PagedQueryModel::readFailed);
        list.setStatement(byDay(2, true));
        while (list.canFetchMore())
            list.fetchMore();
        QCOMPARE(list.rowCount(), 9);
        sql::exec(db, u"DROP TABLE lines"_s);
        QVERIFY(list.data(list.index(0, 0)).isNull());
        QVERIFY(list.data(list.index(2, 0)).isNull());
        QCOMPARE(failed.count(), 0);
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(!failed.first().first().toString().isEmpty());
        QCOMPARE(list.data(list.index(8, 0)).toString(), u"2024-01-09"_s);
    }
};

QTEST_MAIN(TestPagedModel)
#include "tst_paged_model.moc"
