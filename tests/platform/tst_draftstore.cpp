/*
 * Checks the life of a draft in a scratch database: saved under a new number, replaced, read,
 * taken and removed. A draft is a group of rows in notetable that share a noteid and are ordered
 * by mno, while the numbers handed out are recorded in noteids. The first test is one long
 * sequence in which each step relies on the rows left by the step before, so its order matters.
 * The second checks that a save which fails halfway leaves both tables empty.
 */
#include "DraftStore.h"
#include "NoteDrafts.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QTest>

namespace {

const QDate kDay(2024, 3, 5);

using notedrafts::draftTable;
using notedrafts::noteTables;

// Sets only the model; the draft number and the line number are added by the store when it saves.
QList<sql::ColumnValues> models(const QStringList &names)
{
    QList<sql::ColumnValues> lines;
    for (const QString &name : names)
        lines << sql::ColumnValues{{QStringLiteral("model"), name}};
    return lines;
}

QStringList texts(const QList<QSqlRecord> &records)
{
    QStringList out;
    for (const QSqlRecord &r : records)
        out << r.value(QStringLiteral("noteid")).toString() + QLatin1Char('|') + r.value(QStringLiteral("mno")).toString()
                   + QLatin1Char('|') + r.value(QStringLiteral("model")).toString();
    return out;
}

// Reads the table with plain SQL instead of through the store, so a fault shared by saving and
// finding cannot hide itself.
QStringList stored(Database &db)
{
    return testdb::rowTexts(db, QStringLiteral("SELECT noteid, mno, model FROM notetable ORDER BY noteid, mno"));
}

} // namespace

class TestDraftStore : public QObject
{
    Q_OBJECT
private slots:
    void saveTakeFindRemove_data() { testdb::addEngineRows(); }
    void saveTakeFindRemove()
    {
        TESTDB_OPEN_SCHEMA(scratch, noteTables());
        DraftStore store(db, draftTable());

        // No number is passed, so the store issues one and says so in newNumber.
        const DraftStore::Saved first = store.save({}, models({QStringLiteral("6204"), QStringLiteral("6205")}), kDay);
        QVERIFY(first.found && first.newNumber);
        QCOMPARE(first.number, QStringLiteral("NT_20240305001"));
        const DraftStore::Saved second = store.save(QString(), models({QStringLiteral("6300")}), kDay);
        QCOMPARE(second.number, QStringLiteral("NT_20240305002"));

        // Saving a numbered draft replaces its lines.
        const DraftStore::Saved again =
            store.save(QStringLiteral(" NT_20240305001 "), models({QStringLiteral("7204"), QStringLiteral("7205"),
                                                                     QStringLiteral("7206")}),
                       kDay);
        // The number was passed with blanks around it and still found its draft; it comes back
        // trimmed.
        QVERIFY(again.found && !again.newNumber);
        QCOMPARE(again.number, QStringLiteral("NT_20240305001"));

        // Rows come back by name and in line order, whatever order the
        // engine returns them in.
        sql::exec(db, QStringLiteral("UPDATE notetable SET mno = 4 WHERE model = '7204'"));
        QCOMPARE(texts(store.find(QStringLiteral("NT_20240305001"))),
                 (QStringList{QStringLiteral("NT_20240305001|2|7205"), QStringLiteral("NT_20240305001|3|7206"),
                              QStringLiteral("NT_20240305001|4|7204")}));
        QCOMPARE(texts(store.take(QStringLiteral("NT_20240305001"))),
                 (QStringList{QStringLiteral("NT_20240305001|2|7205"), QStringLiteral("NT_20240305001|3|7206"),
                              QStringLiteral("NT_20240305001|4|7204")}));
        // Taken once only.
        QVERIFY(store.take(QStringLiteral("NT_20240305001")).isEmpty());
        // Taking a draft deletes its rows and leaves those of the other draft alone.
        QCOMPARE(stored(db), QStringList{QStringLiteral("NT_20240305002|1|6300")});

        // A draft that is gone is not saved again under its number.
        const DraftStore::Saved gone = store.save(QStringLiteral("NT_20240305001"), models({QStringLiteral("1")}), kDay);
        // Otherwise a draft already taken elsewhere would come back to life from a window that
        // still shows its number.
        QVERIFY(!gone.found);
        QCOMPARE(stored(db), QStringList{QStringLiteral("NT_20240305002|1|6300")});

        // This draft has one line and gives 1. Removing it again is no error and gives 0.
        QCOMPARE(store.remove(QStringLiteral("NT_20240305002")), 1);
        QCOMPARE(store.remove(QStringLiteral("NT_20240305002")), 0);
        // With no rows left, the 003 expected below can only come from the record of issued
        // numbers, not from the highest number in notetable.
        QVERIFY(stored(db).isEmpty());
        // Numbers are never reused.
        QCOMPARE(store.save({}, models({QStringLiteral("6204")}), kDay).number, QStringLiteral("NT_20240305003"));
    }

    // A failing line leaves neither lines nor a number behind.
    void failedSaveWritesNothing_data() { testdb::addEngineRows(); }
    void failedSaveWritesNothing()
    {
        TESTDB_OPEN_SCHEMA(scratch, noteTables());
        DraftStore store(db, draftTable());
        QList<sql::ColumnValues> lines = models({QStringLiteral("6204")});
        // The first line is valid and this one names an unknown column, so the save fails after
        // work has begun and everything done until then must be undone.
        lines << sql::ColumnValues{{QStringLiteral("nosuchcolumn"), 1}};
        QVERIFY_THROWS_EXCEPTION(DbError, store.save({}, lines, kDay));
        QVERIFY(stored(db).isEmpty());
        // The number issued for the failed save must be gone too, so that it leaves no gap.
        QVERIFY(testdb::rowTexts(db, QStringLiteral("SELECT noteid FROM noteids")).isEmpty());
    }
};

QTEST_MAIN(TestDraftStore)
#include "tst_draftstore.moc"
