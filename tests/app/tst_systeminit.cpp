/*
 * Runs the two forms of system initialisation, one that empties tables and one that sets a mark in
 * them, against a scratch database with one row in each table. The database tests share one order:
 * fill the tables, queue the answers for the message boxes, call systeminit, then compare row
 * counts or snapshots with the state before. Answers must be queued first because the questions
 * come up inside the call. A visible progress window counts as the sign of a run that went
 * through, so refused and failed runs must leave none. The last test drives that window alone,
 * without a database.
 */
#include "ForcedFailure.h"
#include "MessageService.h"
#include "PelodrinSchema.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "SystemInitProgress.h"
#include "SystemInitSteps.h"
#include "SystemInitialisation.h"
#include "TableSnapshot.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One row in every table of the program, so that what stays is as visible
// as what goes.
void fillEveryTable(Database &db)
{
    for (const TableDef &table : pelodrinSchema().tables()) {
        QStringList names, marks;
        QVariantList values;
        for (const ColumnDef &c : table.columns) {
            QVariant v;
            switch (c.type) {
            // This continue acts on the loop, not the switch: the column gets no name, mark or
            // value, and the database numbers the row itself.
            case ColumnType::AutoId: continue;
            case ColumnType::Text:
            case ColumnType::Memo: v = u"x"_s; break;
            // Starting at 0 lets a mark of 1 after the run show that the run set it.
            case ColumnType::Integer: v = 0; break;
            case ColumnType::Double: v = 1.5; break;
            case ColumnType::Date: v = u"2024-01-02"_s; break;
            case ColumnType::Timestamp: v = u"2024-01-02 03:04:05"_s; break;
            case ColumnType::Blob: v = QByteArray("b"); break;
            }
            names << c.name;
            marks << u"?"_s;
            values << v;
        }
        // The three lists grow in step, so each value meets its own column: an auto-numbered id, a
        // text a and an integer b give "(a, b) VALUES (?, ?)" with "x" and 0. A table needs at
        // least one column that is not auto-numbered, or the lists would be empty.
        sql::exec(db, u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table.name, names.join(u", "_s), marks.join(u", "_s)),
                  values);
    }
}

int rowsOf(Database &db, const QString &table)
{
    return sql::scalar(db, u"SELECT COUNT(*) FROM "_s + table).toInt();
}

QStringList everyTable()
{
    QStringList names;
    for (const TableDef &t : pelodrinSchema().tables())
        names << t.name;
    return names;
}

QList<TSystemInitProgress *> progressDialogs()
{
    QList<TSystemInitProgress *> found;
    // The dialog is looked up among the application's top-level windows. Hidden ones are passed
    // over, so one that has closed but still exists does not count.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TSystemInitProgress *>(w); p && p->isVisible())
            found << p;
    return found;
}

} // namespace

// Qt Test calls the slot ending in _data first and then runs its test once for each row added
// there; the progress dialog test has none and runs once.
class TestSystemInit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptiesExactlyTheListedTables_data() { testdb::addEngineRows(); }
    void emptiesExactlyTheListedTables();
    void questionsComeFirst_data();
    void questionsComeFirst();
    void flagVariantMarksTheFlagTables_data() { testdb::addEngineRows(); }
    void flagVariantMarksTheFlagTables();
    void failurePartWayChangesNothing_data() { testdb::addEngineRows(); }
    void failurePartWayChangesNothing();
    void missingTableIsAnError_data();
    void missingTableIsAnError();
    void progressDialogRunsToItsEnd();
};

void TestSystemInit::emptiesExactlyTheListedTables()
{
    // The macro also brings db into scope, which the rest of the test uses.
    TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
    fillEveryTable(db);
    msgbox::ScriptedResponder boxes;
    boxes.answer(true);
    boxes.answer(true);
    systeminit::emptyAfterQuestions(db, nullptr, false);

    QCOMPARE(boxes.shown().size(), 2); // the two questions, no completion message
    QVERIFY(progressDialogs().isEmpty());
    const QStringList emptied = SystemInitialisation::emptiedTables();
    // Every table went in with one row, so a listed table that was missed shows 1 and an unlisted
    // one that was emptied shows 0; either fails under the table's name.
    for (const QString &table : everyTable())
        QVERIFY2(rowsOf(db, table) == (emptied.contains(table, Qt::CaseInsensitive) ? 0 : 1), qPrintable(table));
    // The documents' counters go on: drafts, numbers and open lines stay.
    for (const char *kept : {"selltable", "sellid", "sellfinance", "stocktable", "stockid", "Tips", "mycompany"})
        QVERIFY2(rowsOf(db, QLatin1String(kept)) == 1, kept);
}

void TestSystemInit::questionsComeFirst_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QList<bool>>("answers");
    for (const char *engine : {"sqlite", "postgres"}) {
        QTest::addRow("%s, no at the first", engine) << QString::fromLatin1(engine) << QList<bool>{false};
        QTest::addRow("%s, no at the second", engine) << QString::fromLatin1(engine) << QList<bool>{true, false};
    }
}

void TestSystemInit::questionsComeFirst()
{
    QFETCH(QList<bool>, answers);
    TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
    fillEveryTable(db);
    const QStringList before = testdb::snapshot(db, everyTable());
    msgbox::ScriptedResponder boxes;
    for (bool a : answers)
        boxes.answer(a);
    systeminit::emptyAfterQuestions(db, nullptr, true);

    QCOMPARE(testdb::snapshot(db, everyTable()), before);
    QVERIFY(progressDialogs().isEmpty());
    // A No ends the questioning, so the number of answers is also the number of boxes expected:
    // {false} gives one, {true, false} gives two.
    QCOMPARE(boxes.shown().size(), answers.size());
    const QList<std::pair<QString, QString>> questions = {
        {u"系统信息"_s, u"确认要进行系统初始化吗?请谨慎使用此功能,数据库不可恢复!"_s},
        {u"提示信息"_s, u"确认要进行系统初始化吗?!"_s}};
    // Runs over the boxes shown, not the questions, so after a No at the first only the first text
    // is compared.
    for (int i = 0; i < boxes.shown().size(); ++i) {
        QCOMPARE(boxes.shown()[i].kind, msgbox::Kind::Question);
        QCOMPARE(boxes.shown()[i].icon, msgbox::Icon::Information);
        QCOMPARE(boxes.shown()[i].title, questions[i].first);
        QCOMPARE(boxes.shown()[i].text, questions[i].second);
    }
}

void TestSystemInit::flagVariantMarksTheFlagTables()
{
    TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
    fillEveryTable(db);
    QStringList others = everyTable();
    // The match is case-sensitive: a flag table spelled differently in the schema would stay among
    // those that must not change.
    for (const QString &flag : SystemInitialisation::flagTables())
        others.removeAll(flag);
    const QStringList before = testdb::snapshot(db, others);

    msgbox::ScriptedResponder boxes;
    // No answer is queued for this call, and the test counts on that being taken as No.
    systeminit::markAfterQuestion(db, nullptr); // No: nothing
    QCOMPARE(boxes.texts(), QStringList{u"你确认要进行系统初始化吗？"_s});
    QCOMPARE(boxes.shown().first().title, u"确认"_s);
    for (const QString &flag : SystemInitialisation::flagTables())
        QVERIFY2(sql::scalar(db, u"SELECT mark FROM "_s + flag).toInt() == 0, qPrintable(flag));

    boxes.answer(true);
    systeminit::markAfterQuestion(db, nullptr);
    const QList<TSystemInitProgress *> shown = progressDialogs();
    QCOMPARE(shown.size(), 1);
    // Left open, the dialog would be found by the later tests that require none to be visible.
    delete shown.first();
    // All twelve are there and flagged.
    QCOMPARE(SystemInitialisation::flagTables().size(), 12);
    // MIN must be 1, so a single unmarked row fails; an emptied table fails too, as its null
    // result reads as 0.
    for (const QString &flag : SystemInitialisation::flagTables())
        QVERIFY2(sql::scalar(db, u"SELECT MIN(mark) FROM "_s + flag).toInt() == 1, qPrintable(flag));
    QCOMPARE(testdb::snapshot(db, others), before); // no visible data changes
}

void TestSystemInit::failurePartWayChangesNothing()
{
    TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
    fillEveryTable(db);
    // The last table refuses: the eleven before it must come back.
    testdb::forceFailure(db, u"clienttable2"_s, u"DELETE"_s, u"1 = 1"_s);
    const QStringList before = testdb::snapshot(db, everyTable());
    msgbox::ScriptedResponder boxes;
    boxes.answer(true);
    boxes.answer(true);
    systeminit::emptyAfterQuestions(db, nullptr, true);

    QCOMPARE(testdb::snapshot(db, everyTable()), before);
    // Two questions and then the error.
    QCOMPARE(boxes.shown().size(), 3);
    QCOMPARE(boxes.shown().last().kind, msgbox::Kind::Error);
    // Only the beginning is fixed here; the missing table test compares the whole text.
    QVERIFY2(boxes.shown().last().text.startsWith(QString::fromUtf8(systeminit::failureText)),
             qPrintable(boxes.shown().last().text));
    QVERIFY(progressDialogs().isEmpty()); // no gauge running on as if it had worked
    testdb::dropForcedFailure(db, u"clienttable2"_s);
}

void TestSystemInit::missingTableIsAnError_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("flagVariant");
    QTest::addColumn<QString>("missing");
    for (const char *engine : {"sqlite", "postgres"}) {
        QTest::addRow("%s, emptying", engine) << QString::fromLatin1(engine) << false << u"loantable2"_s;
        QTest::addRow("%s, flagging", engine) << QString::fromLatin1(engine) << true << u"returnloanmark"_s;
    }
}

// A listed table that the database lacks is damage, not a table to pass
// over: the run stops, rolls back and names the table.
void TestSystemInit::missingTableIsAnError()
{
    QFETCH(bool, flagVariant);
    QFETCH(QString, missing);
    TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
    fillEveryTable(db);
    sql::exec(db, u"DROP TABLE "_s + missing);
    QStringList others = everyTable();
    // The dropped table can no longer be read, so it is left out of both snapshots.
    others.removeAll(missing);
    const QStringList before = testdb::snapshot(db, others);

    msgbox::ScriptedResponder boxes;
    // Emptying asks two questions and flagging one, so the second answer goes unused when
    // flagging.
    boxes.answer(true);
    boxes.answer(true);
    if (flagVariant)
        systeminit::markAfterQuestion(db, nullptr);
    else
        systeminit::emptyAfterQuestions(db, nullptr, true);

    QCOMPARE(testdb::snapshot(db, others), before);
    QCOMPARE(boxes.shown().last().kind, msgbox::Kind::Error);
    QCOMPARE(boxes.shown().last().text,
             QString::fromUtf8(systeminit::failureText) + SystemInitialisation::missingTableText(missing));
    QVERIFY(progressDialogs().isEmpty());
}

void TestSystemInit::progressDialogRunsToItsEnd()
{
    TSystemInitProgress progress;
    // The dialog lives on the stack, so closing must not delete it; it is also still asked for
    // isVisible afterwards.
    progress.setAttribute(Qt::WA_DeleteOnClose, false);
    progress.start();
    progress.show();
    QCOMPARE(progress.windowTitle(), u"系统初始化"_s);
    QCOMPARE(progress.percent(), 0);
    // Ticks are called directly instead of waited for. Each adds 2, so 49 give 98 with the window
    // still up, and the fiftieth reaches 100.
    for (int i = 0; i < 49; ++i)
        progress.Timer2Timer();
    QCOMPARE(progress.percent(), 98);
    QVERIFY(progress.isVisible());
    progress.Timer2Timer();
    QVERIFY(!progress.isVisible()); // closed itself at 100, about 50 seconds in
}

QTEST_MAIN(TestSystemInit)
#include "tst_systeminit.moc"
