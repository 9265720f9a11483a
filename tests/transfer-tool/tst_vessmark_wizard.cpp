/*
 * Drives the upsizing wizard through its own widgets and checks both what the window shows and
 * what the schema and engine state behind it hold. A fixture builds a source with two linked
 * tables and an aliases file, then an engine from that file and a form on that engine. The form
 * works on the engine it was given, so a test that adds aliases saves the file, drops the form and
 * builds both again. Scripted responders collect the message boxes, which lets a test compare
 * their texts. Two tests leave the window out and work on the list models and the mapping editor
 * directly.
 */
#include "AliasTransfer.h"
#include "MessageService.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "core/EngineConfig.h"
#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "core/VessmarkTexts.h"
#include "drivers/Drivers.h"
#include "wizard/Frm_Upsizing.h"
#include "wizard/MappingEditor.h"
#include "wizard/WizardPages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace vess;

namespace {

// Texts from top to bottom, so comparing the result with a list checks the order as well as the
// content.
QStringList itemsOf(QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// ClearAndSelect drops whatever was selected before, so the next button press acts on this item
// alone, even in a list that allows several.
void selectRow(QListWidget *list, const QString &item)
{
    const auto found = list->findItems(item, Qt::MatchExactly);
    // Guards found.first() against an empty result. A failed check returns from this helper only;
    // the calling test goes on, already marked as failed.
    QVERIFY2(!found.isEmpty(), qPrintable(item));
    list->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
}

// Types into an edit and leaves it, as a user tabbing on does.
void typeAndLeave(QObject *form, const char *edit, const QString &text)
{
    auto *box = testui::child<QLineEdit>(form, edit);
    // setText does not emit editingFinished, so the signal is raised by hand afterwards; it is
    // what the form would get from a user leaving the box.
    box->setText(text);
    emit box->editingFinished();
}

// A source of two linked tables in this test's database, and a directory of
// desktop tables as the target; the aliases file names both.
struct WizardFixture {
    // Members are destroyed in reverse order: the form goes before the engine it works on, and the
    // directory is removed last, when neither is left to use it.
    QTemporaryDir dir;
    QString aliasesPath;
    std::unique_ptr<TransferEngine> engine;
    std::unique_ptr<TUpsizingForm> form;

    // The tables come first, then the complete aliases file, and only then the engine, which gets
    // its configuration from that file at this moment.
    explicit WizardFixture(testdb::Scratch &scratch)
    {
        Database &db = scratch.db();
        // Tests count on this field order and on each field's nature: orderno is required and
        // numeric, customer is row 1 in the field list, total in row 2 has no check, and ref#
        // holds a character the target does not take.
        sql::exec(db, QStringLiteral("CREATE TABLE orders (orderno INTEGER NOT NULL PRIMARY KEY, customer VARCHAR(40) DEFAULT 'x', "
                                     "total NUMERIC(12,2), \"ref#\" VARCHAR(10))"));
        // The reference to orders gives the links column something to verify, and the two-field
        // primary key is one of the indexes the index page walks through.
        sql::exec(db, QStringLiteral("CREATE TABLE items (orderno INTEGER NOT NULL REFERENCES orders (orderno), line INTEGER NOT NULL, "
                                     "note VARCHAR(60), PRIMARY KEY (orderno, line))"));
        // The key runs against the table's field order, note being field 3 and line field 2, so a
        // test can tell a key in its own order from one sorted by field.
        sql::exec(db, QStringLiteral("CREATE INDEX items_note ON items (note, line)"));
        aliasesPath = dir.filePath(QStringLiteral("aliases.ini"));
        scratch.writeAliasesFile(aliasesPath);
        QFile file(aliasesPath);
        // Append keeps the alias section the scratch database has just written and puts the
        // desktop alias after it.
        file.open(QIODevice::Append);
        // Desk points at the fixture's own directory, the one that also holds the aliases file.
        // Tests that type this directory as the source rely on it to get source and target in one
        // place.
        file.write("[Desk]\nDRIVER=STANDARD\nPATH=" + dir.path().toUtf8() + "\n");
        file.close();
        engine = std::make_unique<TransferEngine>(EngineConfig::load(aliasesPath));
        form = std::make_unique<TUpsizingForm>(*engine);
    }

    QListWidget *list(const char *name) { return testui::child<QListWidget>(form.get(), name); }
    QTableWidget *grid() { return testui::child<QTableWidget>(form.get(), "ModTablesGrid"); }

    // Source "Pelodrin", target "Desk", both tables selected: the inspection page.
    void walkToInspection()
    {
        // Each Next takes the selection made just before it, so every choice has to precede its
        // press.
        selectRow(list("SrcAliasLBox"), QStringLiteral("Pelodrin"));
        testui::press(form.get(), "NextBtn");
        selectRow(list("TgtAliasLBox"), QStringLiteral("Desk"));
        testui::press(form.get(), "NextBtn");
        testui::press(form.get(), "TblIncAllBtn");
        testui::press(form.get(), "NextBtn");
        QCOMPARE(form->currentPage(), int(InspectPage));
    }

    // Gives -1 if no row carries the table. Tests also use the result as an index into
    // schema().TableMappings, so the grid and the mappings have to keep the same order.
    int rowOf(const QString &table)
    {
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (grid()->item(r, 0)->text() == table)
                return r;
        return -1;
    }

    // The column of the current cell decides what opens: 1 leads to the fields page and 2 to the
    // indexes page, while 0 and 3 stay on the inspection page.
    void modify(const QString &table, int column)
    {
        grid()->setCurrentCell(rowOf(table), column);
        testui::press(form.get(), "ModDoItemBtn");
    }
};

} // namespace

// Qt Test runs a slot once for each row that its namesake ending in _data adds, and once if there
// is none. The slots share no members; each builds the data it needs.
class TestVessmarkWizard : public QObject
{
    Q_OBJECT

private slots:
    void tableListsMoveAndStaySorted();
    void walkFromSourceToInspection();
    void targetThatIsTheSourceIsRefused_data();
    void targetThatIsTheSourceIsRefused();
    void aliasesOfOneStoreAreRefused_data();
    void aliasesOfOneStoreAreRefused();
    void failuresOfTheEngineShowTheirWarningAndStay();
    void fieldNamesAreCheckedAgainstTheTarget_data();
    void fieldNamesAreCheckedAgainstTheTarget();
    void checkValuesMustFitTheField();
    void characterTypeGetsTheWidthOfEveryValue_data();
    void characterTypeGetsTheWidthOfEveryValue();
    void indexPageWalksAndEditsTheKey();
    void upsizeRunsTheHandlerBetweenProgressAndReport_data();
    void upsizeRunsTheHandlerBetweenProgressAndReport();
};

// Exercises the list models without a window. For the table lists, the number returned is the row
// to select next in the list the items left, or -1 once that list is empty.
void TestVessmarkWizard::tableListsMoveAndStaySorted()
{
    TableLists lists{{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, {}};
    // The rows are given out of order, yet "b" and "d" arrive sorted. What stays is "a" and "c",
    // and row 1 is "c".
    QCOMPARE(lists.include({3, 1}), 1); // where "d" was is past the end now: the item before it
    QCOMPARE(lists.selected, (QStringList{QStringLiteral("b"), QStringLiteral("d")}));
    QCOMPARE(lists.available, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    // Taking "d" out of "b" and "d" leaves one item, so the row falls back from 1 to 0.
    QCOMPARE(lists.exclude({1}), 0);
    QCOMPARE(lists.available, (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    lists.includeAll();
    QVERIFY(lists.available.isEmpty());
    // "b" was already selected; the other three are merged around it in sorted order, not
    // appended.
    QCOMPARE(lists.selected, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    QCOMPARE(lists.exclude({0, 1, 2, 3}), -1);
    QCOMPARE(lists.available.size(), 4);

    // Unlike the tables, fields are copied into the key and not moved, and the key keeps its own
    // order because that order is part of the index.
    IndexFieldLists key{{QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3")}, {}};
    QCOMPARE(key.add({2, 0}), 2);
    QCOMPARE(key.key, (QStringList{QStringLiteral("f3"), QStringLiteral("f1")})); // in the order handled
    // Adds only what the key lacks, here f2, and puts it at the end; f3 and f1 are neither
    // repeated nor moved.
    key.addAll();
    QCOMPARE(key.key, (QStringList{QStringLiteral("f3"), QStringLiteral("f1"), QStringLiteral("f2")}));
    QCOMPARE(key.fields.size(), 3); // the field list keeps every field
    // The top field cannot go higher and keeps row 0. Moving it down returns its new row, 1, and
    // leaves f1, f3, f2.
    QCOMPARE(key.moveUp(0), 0);
    QCOMPARE(key.moveDown(0), 1);
    QCOMPARE(key.key.first(), QStringLiteral("f1"));
    // Row 2 is f2, the last one; the row returned is that of f3, the new last field.
    QCOMPARE(key.remove({2}), 1);
    QCOMPARE(key.key, (QStringList{QStringLiteral("f1"), QStringLiteral("f3")}));
}

// Goes through the pages with real presses and checks title, buttons and lists on each, including
// the ways in which Next and Modify stay where they are.
void TestVessmarkWizard::walkFromSourceToInspection()
{
    TESTDB_OPEN_SQLITE(scratch);
    WizardFixture f(scratch);
    // In place before the first press, so that no box waits for a user. It is given no answers
    // here; what it replies by itself counts as a No in the last check.
    msgbox::ScriptedResponder boxes;
    TUpsizingForm &form = *f.form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Vessmark - Select Source Alias"));
    // The source page is the first one, so there is nothing to go back to.
    QVERIFY(!testui::enabled(&form, "BackBtn"));
    // Before the target page was ever shown, leaving asks nothing.
    QVERIFY(form.ConfirmExit());
    QVERIFY(boxes.shown().isEmpty());

    selectRow(f.list("SrcAliasLBox"), QStringLiteral("Pelodrin"));
    testui::press(&form, "NextBtn");
    QCOMPARE(form.currentPage(), int(TargetPage));
    QCOMPARE(form.windowTitle(), QStringLiteral("Vessmark - Select Target Alias"));
    selectRow(f.list("TgtAliasLBox"), QStringLiteral("Desk"));
    testui::press(&form, "NextBtn");
    QCOMPARE(form.currentPage(), int(TablesPage));
    // Sorted by name: orders was created first but is listed second.
    QCOMPARE(itemsOf(f.list("TblLeftLBox")), (QStringList{QStringLiteral("items"), QStringLiteral("orders")}));

    // Without a selected table Next stays; Back and Next again keep the choice.
    testui::press(&form, "NextBtn");
    QCOMPARE(form.currentPage(), int(TablesPage));
    // Exclude is off while the right list is empty, as Include is further down once the left list
    // is.
    QVERIFY(!testui::enabled(&form, "TblExcBtn"));
    selectRow(f.list("TblLeftLBox"), QStringLiteral("orders"));
    testui::press(&form, "TblIncBtn");
    QCOMPARE(itemsOf(f.list("TblRightLBox")), QStringList{QStringLiteral("orders")});
    testui::press(&form, "BackBtn");
    QCOMPARE(form.currentPage(), int(TargetPage));
    testui::press(&form, "NextBtn");
    QCOMPARE(itemsOf(f.list("TblLeftLBox")), QStringList{QStringLiteral("items")});
    QCOMPARE(itemsOf(f.list("TblRightLBox")), QStringList{QStringLiteral("orders")});
    testui::press(&form, "TblIncAllBtn");
    QVERIFY(!testui::enabled(&form, "TblIncBtn"));
    testui::press(&form, "NextBtn");

    QCOMPARE(form.currentPage(), int(InspectPage));
    QCOMPARE(form.windowTitle(), QStringLiteral("Vessmark - Inspect or Modify Items"));
    QVERIFY(testui::enabled(&form, "BackBtn"));
    // Next is off here because the editor pages are opened for a chosen grid cell through
    // ModDoItemBtn.
    QVERIFY(!testui::enabled(&form, "NextBtn"));
    QCOMPARE(f.grid()->rowCount(), 2);
    // "ref#" cannot be a Paradox field name, so the engine renamed it.
    const int orders = f.rowOf(QStringLiteral("orders"));
    QCOMPARE(f.grid()->item(orders, 1)->text(), QStringLiteral("Modified Names"));
    QCOMPARE(f.grid()->item(f.rowOf(QStringLiteral("items")), 1)->text(), QStringLiteral("Unchanged"));
    // Only the end of this text is checked; what stands before the comma is left open.
    QVERIFY(f.grid()->item(orders, 2)->text().endsWith(QStringLiteral(", Unchanged")));
    // items refers to orders, and both ends of that link are among the selected tables.
    QCOMPARE(f.grid()->item(f.rowOf(QStringLiteral("items")), 3)->text(), QStringLiteral("Verified OK"));
    // The table name column and the links column open no editor page.
    f.modify(QStringLiteral("orders"), 0);
    QCOMPARE(form.currentPage(), int(InspectPage));
    f.modify(QStringLiteral("orders"), 3);
    QCOMPARE(form.currentPage(), int(InspectPage));
    QVERIFY(boxes.sawText(text(5302)));

    // Past the target page, leaving asks; No keeps the window.
    QVERIFY(!form.ConfirmExit());
    QVERIFY(boxes.sawText(text(5200)));
}

// The source is given either as the very alias picked as the target or as a typed directory that
// the target alias points to.
void TestVessmarkWizard::targetThatIsTheSourceIsRefused_data()
{
    QTest::addColumn<bool>("byDirectory");
    QTest::newRow("same alias") << false;
    QTest::newRow("alias on the source directory") << true;
}

// Refusal has to show in three places: the entry is grey, Next brings one box and stays on the
// page, and no target database gets opened.
void TestVessmarkWizard::targetThatIsTheSourceIsRefused()
{
    QFETCH(bool, byDirectory);
    TESTDB_OPEN_SQLITE(scratch);
    WizardFixture f(scratch);
    msgbox::ScriptedResponder boxes;
    QString target = QStringLiteral("Pelodrin");
    if (byDirectory) {
        // Switches the source from an alias to a directory before the path is typed.
        testui::child<QRadioButton>(f.form.get(), "SrcDirRBtn")->setChecked(true);
        // The alias names the directory without the trailing slash typed here.
        testui::type(f.form.get(), "SrcDirLBox", f.dir.path() + QLatin1Char('/'));
        target = QStringLiteral("Desk");
    } else {
        selectRow(f.list("SrcAliasLBox"), target);
    }
    testui::press(f.form.get(), "NextBtn");
    QCOMPARE(f.form->currentPage(), int(TargetPage));
    selectRow(f.list("TgtAliasLBox"), target);
    // Grey marks the alias but does not keep it from being selected, so Next has to refuse it as
    // well.
    QCOMPARE(f.list("TgtAliasLBox")->currentItem()->foreground().color(), QColor(Qt::gray));
    testui::press(f.form.get(), "NextBtn");
    QCOMPARE(f.form->currentPage(), int(TargetPage));
    QCOMPARE(boxes.texts(), QStringList{text(5300)});
    QVERIFY(!f.engine->state().TargetDatabase);

    if (byDirectory) {
        // Asks the rule itself about spellings that the window was not given above.
        const EngineConfig config = EngineConfig::load(f.aliasesPath);
        // An upper-case spelling still counts as the same directory. The -1 stands for the alias
        // row, which a source given by directory does not have.
        QVERIFY(!targetAllowed(config, SourceChoice{true, -1, f.dir.path().toUpper()}, 0, QStringLiteral("Desk")));
        // A folder below the source is another place: the paths are compared whole, not by their
        // beginning.
        QVERIFY(targetAllowed(config, SourceChoice{true, -1, f.dir.path() + QStringLiteral("/sub")}, 0, QStringLiteral("Desk")));
        // A database alias cannot be the same store as a source directory, so it is allowed
        // although the source is given by the same path.
        QVERIFY(targetAllowed(config, SourceChoice{true, -1, f.dir.path()}, 1, QStringLiteral("Pelodrin")));
    }
}

// The rows come from the test database helper, so the test below runs for each engine it adds and
// branches on scratch.engine().
void TestVessmarkWizard::aliasesOfOneStoreAreRefused_data()
{
    testdb::addEngineRows();
}

// Another alias that names the source's store (its file spelled otherwise,
// through a link, the same server database) is refused as the same alias
// is: drawn grey, text 5300, the target never opened.
void TestVessmarkWizard::aliasesOfOneStoreAreRefused()
{
    TESTDB_OPEN(scratch);
    WizardFixture f(scratch);
    const ConnectionParams &p = scratch.params();
    // The aliases in this list must be refused; the one called other differs in a single point and
    // must be allowed.
    QList<AliasDef> same;
    AliasDef other;
    if (scratch.engine() == QLatin1String("sqlite")) {
        const QFileInfo file(p.databaseName);
        // With the dots worked out, folder/./sub/../name is folder/name, the file of the source
        // alias in another spelling.
        same << vesstest::fileAlias(QStringLiteral("Spelled"), file.absolutePath() + QStringLiteral("/./sub/../") + file.fileName());
        // A symbolic link has a path of its own and gives itself away only when it is followed to
        // its destination.
        QVERIFY(QFile::link(file.absoluteFilePath(), f.dir.filePath(QStringLiteral("linked.db"))));
        same << vesstest::fileAlias(QStringLiteral("Linked"), f.dir.filePath(QStringLiteral("linked.db")));
        // A hard link is a second name for the same file with nothing to follow, so path
        // comparison alone cannot find it; the identity of the file has to be compared. Both names
        // must lie on one file system or the call fails.
        QCOMPARE(::link(QFile::encodeName(file.absoluteFilePath()).constData(),
                        QFile::encodeName(f.dir.filePath(QStringLiteral("hard.db"))).constData()), 0);
        same << vesstest::fileAlias(QStringLiteral("Hard"), f.dir.filePath(QStringLiteral("hard.db")));
        // Nothing here creates this file; the alias is only judged by targetAllowed.
        other = vesstest::fileAlias(QStringLiteral("Other"), f.dir.filePath(QStringLiteral("other.db")));
    } else {
        AliasDef spelled = vesstest::aliasOn(QStringLiteral("Spelled"), scratch);
        // Host names are the same in either case, so an upper-case name still means the same
        // server. An empty name is spelled out as localhost, which therefore has to count as equal
        // to it.
        spelled.setParam(QStringLiteral("SERVER NAME"), p.serverName.isEmpty() ? QStringLiteral("localhost") : p.serverName.toUpper());
        same << spelled;
        other = vesstest::aliasOn(QStringLiteral("Other"), scratch);
        // The same server with another database name is another store, which shows that the server
        // alone does not lead to a refusal.
        other.setParam(QStringLiteral("DATABASE NAME"), p.databaseName + QStringLiteral("_other"));
    }
    // Loaded from the fixture's file, so that saving keeps Pelodrin and Desk beside the added
    // aliases.
    AliasRegistry registry = AliasRegistry::load(f.aliasesPath);
    for (const AliasDef &alias : same + QList<AliasDef>{other})
        registry.put(alias);
    // A link inside the directory that leads back to the directory itself, so DeskLink names the
    // same place as Desk by another path.
    QVERIFY(QFile::link(f.dir.path(), f.dir.filePath(QStringLiteral("self"))));
    registry.put(vesstest::directoryAlias(QStringLiteral("DeskLink"), f.dir.filePath(QStringLiteral("self")), QStringLiteral("DBASE")));
    registry.save(f.aliasesPath);
    // The running engine was built from the file as it was before, so it has to be built again to
    // know the new aliases. The form goes first because it works on the engine that the assignment
    // destroys.
    f.form.reset();
    f.engine = std::make_unique<TransferEngine>(EngineConfig::load(f.aliasesPath));
    f.form = std::make_unique<TUpsizingForm>(*f.engine);

    selectRow(f.list("SrcAliasLBox"), QStringLiteral("Pelodrin"));
    testui::press(f.form.get(), "NextBtn");
    QCOMPARE(f.form->currentPage(), int(TargetPage));
    for (const AliasDef &alias : same) {
        // A new responder for each alias, so texts() holds the boxes of this press only and a
        // second box would be noticed.
        msgbox::ScriptedResponder boxes;
        selectRow(f.list("TgtAliasLBox"), alias.name);
        QCOMPARE(f.list("TgtAliasLBox")->currentItem()->foreground().color(), QColor(Qt::gray));
        testui::press(f.form.get(), "NextBtn");
        QCOMPARE(f.form->currentPage(), int(TargetPage));
        QCOMPARE(boxes.texts(), QStringList{text(5300)});
        QVERIFY(!f.engine->state().TargetDatabase);
    }
    const EngineConfig config = EngineConfig::load(f.aliasesPath);
    const int source = int(config.aliasNames().indexOf(QStringLiteral("Pelodrin")));
    const SourceChoice byAlias{false, source, {}, QStringLiteral("Pelodrin")};
    // The row passed is not the source's own row, so only a comparison of the stores themselves
    // could refuse it.
    QVERIFY(targetAllowed(config, byAlias, source + 1, other.name));
    // A directory reached through a link is the directory.
    QVERIFY(!targetAllowed(config, SourceChoice{true, -1, f.dir.path()}, 0, QStringLiteral("DeskLink")));
    QVERIFY(targetAllowed(config, SourceChoice{true, -1, f.dir.filePath(QStringLiteral("sub"))}, 0, QStringLiteral("DeskLink")));
}

// What the engine reports on a source, a target or tables it cannot open,
// the wizard shows in the warning box under its title, and stays.
void TestVessmarkWizard::failuresOfTheEngineShowTheirWarningAndStay()
{
    TESTDB_OPEN_SQLITE(scratch);
    WizardFixture f(scratch);
    // This directory exists and can be opened as a source; what cannot be read is the table inside
    // it, so its failure comes two pages later than that of the missing directory.
    const QString damaged = f.dir.filePath(QStringLiteral("damaged"));
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("damaged")));
    // A file of no bytes is listed by its name but has no header to read a structure from.
    testfiles::write(damaged + QStringLiteral("/bad.dbf"), QByteArray());
    const QString missing = f.dir.filePath(QStringLiteral("missing"));
    AliasRegistry registry = AliasRegistry::load(f.aliasesPath);
    // The path is never created, so choosing this alias as the target fails when it is opened.
    registry.put(vesstest::directoryAlias(QStringLiteral("Missing"), missing, QStringLiteral("DBASE")));
    registry.save(f.aliasesPath);
    f.form.reset();
    f.engine = std::make_unique<TransferEngine>(EngineConfig::load(f.aliasesPath));
    f.form = std::make_unique<TUpsizingForm>(*f.engine);
    // Expects exactly one box since the responder was made, so each failure below runs in a block
    // with its own. A failed check returns from the lambda only.
    const auto warnedOnce = [](const msgbox::ScriptedResponder &boxes, const QString &part) {
        QCOMPARE(boxes.shown().size(), 1);
        const msgbox::Shown &box = boxes.shown().first();
        QCOMPARE(box.kind, msgbox::Kind::Info);
        QCOMPARE(box.title, text(txt::Title));
        QCOMPARE(box.icon, msgbox::Icon::Warning);
        QVERIFY2(box.text.contains(part), qPrintable(box.text));
    };

    testui::child<QRadioButton>(f.form.get(), "SrcDirRBtn")->setChecked(true);
    {
        msgbox::ScriptedResponder boxes;
        testui::type(f.form.get(), "SrcDirLBox", missing);
        testui::press(f.form.get(), "NextBtn");
        QCOMPARE(f.form->currentPage(), int(SourcePage));
        warnedOnce(boxes, QStringLiteral("Directory does not exist: ") + missing);
        // A failed opening leaves no source behind, and the same page then takes another
        // directory.
        QVERIFY(!f.engine->state().SourceDatabase);
    }
    // Next goes through because opening the directory does not read its tables yet.
    testui::type(f.form.get(), "SrcDirLBox", damaged);
    testui::press(f.form.get(), "NextBtn");
    QCOMPARE(f.form->currentPage(), int(TargetPage));
    {
        msgbox::ScriptedResponder boxes;
        selectRow(f.list("TgtAliasLBox"), QStringLiteral("Missing"));
        testui::press(f.form.get(), "NextBtn");
        QCOMPARE(f.form->currentPage(), int(TargetPage));
        warnedOnce(boxes, QStringLiteral("Directory does not exist: ") + missing);
        QVERIFY(!f.engine->state().TargetDatabase);
    }
    // After the failure a good alias is accepted on the same page without starting over.
    selectRow(f.list("TgtAliasLBox"), QStringLiteral("Desk"));
    testui::press(f.form.get(), "NextBtn");
    QCOMPARE(f.form->currentPage(), int(TablesPage));
    {
        msgbox::ScriptedResponder boxes;
        testui::press(f.form.get(), "TblIncAllBtn");
        testui::press(f.form.get(), "NextBtn");
        QCOMPARE(f.form->currentPage(), int(TablesPage));
        warnedOnce(boxes, damaged + QStringLiteral("/bad.dbf"));
        // A table that cannot be read leaves the schema without tables, not half loaded.
        QCOMPARE(f.form->schema().TableCount, 0);
    }
}

// Each row is a name typed for the customer field and the number of the message it has to bring.
void TestVessmarkWizard::fieldNamesAreCheckedAgainstTheTarget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("message"); // 0: accepted
    // Letters outside ASCII and a space inside the name are allowed.
    QTest::newRow("valid") << "Kunde 客户" << 0;
    QTest::newRow("character the target refuses") << "cust(name)" << 5350;
    // A Paradox field name has at most 25 characters, so 26 is the shortest name that is too long.
    QTest::newRow("longer than a field name") << QString(26, QLatin1Char('n')) << 5350;
    QTest::newRow("empty") << "" << 5350;
    // The table has a field total; the upper-case spelling shows that names are compared without
    // regard to case.
    QTest::newRow("name of another field") << "TOTAL" << 5351;
}

// An accepted name has to reach the mapping without a box. A refused one has to bring its message
// and leave both the mapping and the edit with the name they had.
void TestVessmarkWizard::fieldNamesAreCheckedAgainstTheTarget()
{
    QFETCH(QString, name);
    QFETCH(int, message);
    TESTDB_OPEN_SQLITE(scratch);
    WizardFixture f(scratch);
    f.walkToInspection();
    msgbox::ScriptedResponder boxes;
    f.modify(QStringLiteral("orders"), 1);
    QCOMPARE(f.form->currentPage(), int(FieldsPage));
    // The list shows the source names in table order, so ref# appears as it is in the source
    // although its target name was changed.
    QCOMPARE(itemsOf(f.list("FldNameLBox")), (QStringList{QStringLiteral("orderno"), QStringLiteral("customer"), QStringLiteral("total"), QStringLiteral("ref#")}));
    f.list("FldNameLBox")->setCurrentRow(1);
    QCOMPARE(testui::text(f.form.get(), "FldTgtNameEdit"), QStringLiteral("customer"));

    typeAndLeave(f.form.get(), "FldTgtNameEdit", name);
    // Fields are matched by position: the row chosen in the list, 1, is also the index of customer
    // in TgtFields.
    const TTableMapping &orders = f.form->schema().TableMappings.at(f.rowOf(QStringLiteral("orders")));
    if (message == 0) {
        QVERIFY(boxes.shown().isEmpty());
        QCOMPARE(orders.TgtFields.at(1).name, name);
    } else {
        // The refused name is part of the message, so the text is built with it before comparing.
        QCOMPARE(boxes.texts(), QStringList{textf(message, name)});
        QCOMPARE(orders.TgtFields.at(1).name, QStringLiteral("customer"));
        QCOMPARE(testui::text(f.form.get(), "FldTgtNameEdit"), QStringLiteral("customer"));
    }
    // Back on the inspection page the grid keeps the texts it had.
    testui::press(f.form.get(), "NextBtn");
    QCOMPARE(f.form->currentPage(), int(InspectPage));
    QCOMPARE(f.grid()->item(f.rowOf(QStringLiteral("items")), 1)->text(), QStringLiteral("Unchanged"));
}

void TestVessmarkWizard::checkValuesMustFitTheField()
{
    TESTDB_OPEN_SQLITE(scratch);
    WizardFixture f(scratch);
    f.walkToInspection();
    f.modify(QStringLiteral("orders"), 1);
    QObject *form = f.form.get();
    const int t = f.rowOf(QStringLiteral("orders"));
    // Reads the entry again at each call and returns a copy, so every check sees the state after
    // the latest edit. Entry 0 belongs to orderno.
    const auto check = [&] { return f.form->schema().TableMappings.at(t).TgtChecks.at(0); };

    // orderno: required, numeric.
    QCOMPARE(testui::text(form, "FldSrcReqEdit"), QStringLiteral("True"));
    QVERIFY(testui::child<QLineEdit>(form, "FldTgtMinEdit")->isEnabled());
    typeAndLeave(form, "FldTgtMinEdit", QStringLiteral("5"));
    QVERIFY(check().hasMinimum);
    QCOMPARE(check().minimum, QStringLiteral("5"));
    // Not a number, so the edit goes back to 5 and the stored minimum is untouched.
    typeAndLeave(form, "FldTgtMinEdit", QStringLiteral("five"));
    QCOMPARE(testui::text(form, "FldTgtMinEdit"), QStringLiteral("5"));
    QCOMPARE(check().minimum, QStringLiteral("5"));
    // Empty text is no bad value: it takes the minimum away.
    typeAndLeave(form, "FldTgtMinEdit", QString());
    QVERIFY(!check().hasMinimum);
    // Changing the index from code does not emit activated, which Qt sends only for a user's
    // choice, so the signal is raised by hand after this.
    testui::child<QComboBox>(form, "FldTgtReqCBox")->setCurrentIndex(0);
    emit testui::child<QComboBox>(form, "FldTgtReqCBox")->activated(0);
    QVERIFY(!check().required);

    // total has no check: everything reads N/A and the target side is off.
    f.list("FldNameLBox")->setCurrentRow(2);
    QCOMPARE(testui::text(form, "FldSrcMinEdit"), text(5100));
    QCOMPARE(testui::text(form, "FldTgtDefEdit"), text(5100));
    QVERIFY(!testui::child<QLineEdit>(form, "FldTgtDefEdit")->isEnabled());
}

// Each row gives a Paradox source type with its two unit values and the width a character field
// needs to hold any value of it.
void TestVessmarkWizard::characterTypeGetsTheWidthOfEveryValue_data()
{
    QTest::addColumn<int>("sourceType");
    QTest::addColumn<int>("units1");
    QTest::addColumn<int>("units2");
    QTest::addColumn<int>("width");
    using namespace drivers;
    // Eight digits and two separators.
    QTest::newRow("date, four-digit years") << px::Date << 0 << 0 << 10;
    // Ten digits, a sign and a decimal point make 12; the row below has no decimals, needs no
    // point and gets 11.
    QTest::newRow("BCD 10.2") << px::Bcd << 10 << 2 << 12;
    QTest::newRow("BCD 10.0") << px::Bcd << 10 << 0 << 11;
    QTest::newRow("long integer of width 0 holds its sign and digits") << px::Long << 0 << 0 << 11;
    // The longest value is -32768, a sign and five digits.
    QTest::newRow("short integer") << px::Short << 2 << 0 << 6;
    QTest::newRow("timestamp") << px::Timestamp << 0 << 0 << 30;
    QTest::newRow("alpha keeps its width") << px::Alpha << 17 << 0 << 17;
}

// Needs neither window nor database: a schema with one table and one field is built by hand and
// given to the editor.
void TestVessmarkWizard::characterTypeGetsTheWidthOfEveryValue()
{
    QFETCH(int, sourceType);
    QFETCH(int, units1);
    QFETCH(int, units2);
    QFETCH(int, width);
    // No alias is used here, so the path may name a file that does not exist.
    TransferEngine engine(EngineConfig::load(QStringLiteral("/nonexistent/aliases.ini")));
    // No target page has run, so the target's type and category are set by hand.
    engine.state().TargetTableType = QStringLiteral("PARADOX");
    engine.state().TargetCategory = DriverCategory::Desktop;
    SchemaLoader schema(engine);
    TTableMapping m;
    m.SrcProps.tableType = QStringLiteral("PARADOX");
    m.SrcRow = drivers::find(m.SrcProps.tableType);
    m.SrcFields << FieldDesc{1, QStringLiteral("f"), sourceType, units1, units2, 0};
    // The target starts as a copy of the source; the change of type below is then the only
    // difference.
    m.TgtFields = m.SrcFields;
    schema.TableMappings << m;
    // The count is a field of its own and has to be kept in step with the list.
    schema.TableCount = 1;
    MappingEditor editor(engine, schema);
    editor.setFieldType(0, 0, drivers::px::Alpha);
    const FieldDesc &target = schema.TableMappings.at(0).TgtFields.at(0);
    QCOMPARE(target.type, int(drivers::px::Alpha));
    QCOMPARE(target.units1, width);
    // The length is one more than the width, so the alpha row with width 17 gives 18.
    QCOMPARE(target.length, width + 1);
    // A type that is not character keeps the width it had.
    editor.setFieldType(0, 0, drivers::px::Number);
    QCOMPARE(schema.TableMappings.at(0).TgtFields.at(0).units1, width);
    QCOMPARE(schema.TableMappings.at(0).TgtFields.at(0).type, int(drivers::px::Number));
}

// Edits one index through the page's buttons and after each press compares the stored key, not
// just the list on screen.
void TestVessmarkWizard::indexPageWalksAndEditsTheKey()
{
    TESTDB_OPEN_SQLITE(scratch);
    WizardFixture f(scratch);
    f.walkToInspection();
    msgbox::ScriptedResponder boxes;
    QObject *form = f.form.get();
    const int t = f.rowOf(QStringLiteral("items"));
    // A reference into the form's schema, so indexes.at(k) shows each edit as soon as it is made.
    const QList<IndexDesc> &indexes = f.form->schema().TableMappings.at(t).TgtIndexes;
    // The primary key and items_note; with fewer there would be nothing to walk to.
    QVERIFY(indexes.size() >= 2);
    f.modify(QStringLiteral("items"), 2);
    QCOMPARE(f.form->currentPage(), int(IndexesPage));
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Vessmark - Modify an Index on Table:items"));
    QCOMPARE(itemsOf(f.list("IdxLeftLBox")), (QStringList{QStringLiteral("orderno"), QStringLiteral("line"), QStringLiteral("note")}));

    // Walk to the index on (note, line) and turn its key round.
    int k = 0;
    // The order of the indexes is not assumed. k goes up with each Next and so is the number of
    // the index on screen; the check on it ends the search if no index has this key.
    while (itemsOf(f.list("IdxRightLBox")) != QStringList{QStringLiteral("note"), QStringLiteral("line")}) {
        QVERIFY(++k < indexes.size());
        testui::press(form, "NextBtn");
        QCOMPARE(f.form->currentPage(), int(IndexesPage));
    }
    f.list("IdxRightLBox")->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    testui::press(form, "IdxDownBtn");
    QCOMPARE(itemsOf(f.list("IdxRightLBox")), (QStringList{QStringLiteral("line"), QStringLiteral("note")}));
    QCOMPARE(indexes.at(k).keyFields, (QList<int>{2, 3}));
    // No row is selected again before this press, so it works only if note stayed selected when it
    // moved down.
    testui::press(form, "IdxUpBtn");
    QCOMPARE(indexes.at(k).keyFields, (QList<int>{3, 2}));
    f.list("IdxLeftLBox")->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    testui::press(form, "IdxIncBtn");
    // orderno, field 1, joins at the end and not at its place in the table.
    QCOMPARE(indexes.at(k).keyFields, (QList<int>{3, 2, 1}));
    testui::press(form, "IdxExcAllBtn");
    QVERIFY(indexes.at(k).keyFields.isEmpty());
    // With an empty key there is nothing to take out, so Exclude goes off.
    QVERIFY(!testui::enabled(form, "IdxExcBtn"));
    testui::press(form, "IdxIncAllBtn");
    // Filled from empty, the key takes the table's field order, not the order it had before.
    QCOMPARE(indexes.at(k).keyFields, (QList<int>{1, 2, 3}));

    // Index names follow the target's rules too.
    typeAndLeave(form, "IdxTgtNameEdit", QStringLiteral("by|note"));
    QCOMPARE(boxes.texts(), QStringList{textf(5350, QStringLiteral("by|note"))});
    typeAndLeave(form, "IdxTgtNameEdit", QStringLiteral("bynote"));
    QCOMPARE(indexes.at(k).name, QStringLiteral("bynote"));

    // Back walks the indexes down to the first, then to the inspection page.
    for (int i = k; i > 0; --i)
        testui::press(form, "BackBtn");
    QCOMPARE(f.form->currentPage(), int(IndexesPage));
    testui::press(form, "BackBtn");
    QCOMPARE(f.form->currentPage(), int(InspectPage));
    // Both the key, now 1, 2, 3 in place of 3, 2, and the name differ from the start, so the table
    // no longer counts as unchanged.
    QVERIFY(!f.form->schema().TableMappings.at(t).IndexesUnchanged);
}

// An empty text means that the handler returns normally; any other is thrown as the text of an
// engine error.
void TestVessmarkWizard::upsizeRunsTheHandlerBetweenProgressAndReport_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("run ends") << QString();
    QTest::newRow("run stopped by an error") << "Disk full";
}

// The handler stands in for the real transfer. Whether it returns or throws, the wizard has to end
// on the report page, with an error adding one box.
void TestVessmarkWizard::upsizeRunsTheHandlerBetweenProgressAndReport()
{
    QFETCH(QString, failure);
    TESTDB_OPEN_SQLITE(scratch);
    WizardFixture f(scratch);
    f.walkToInspection();
    // Until a handler is set there is nothing to run, so the button stays off even on the
    // inspection page.
    QVERIFY(!testui::enabled(f.form.get(), "UpsizeBtn"));
    // Keeps -1 if the handler is never called, so the comparison after the press also proves that
    // it ran.
    int pageDuringRun = -1;
    f.form->setUpsizeHandler([&](TUpsizingForm &form) {
        pageDuringRun = form.currentPage();
        QVERIFY(form.report());
        // The maximum is set first because the next value is held to it: 25 against 10 leaves the
        // 10 checked below.
        form.setProgressMaximum(10);
        form.setProgress(25);
        if (!failure.isEmpty())
            throw EngineError(failure);
    });
    QVERIFY(testui::enabled(f.form.get(), "UpsizeBtn"));
    msgbox::ScriptedResponder boxes;
    testui::press(f.form.get(), "UpsizeBtn");
    QCOMPARE(pageDuringRun, int(ProgressPage));
    QCOMPARE(f.form->progress(), 10);
    QCOMPARE(f.form->currentPage(), int(ReportPage));
    QCOMPARE(boxes.texts(), failure.isEmpty() ? QStringList() : QStringList{failure});
    QCOMPARE(testui::child<QPushButton>(f.form.get(), "ExitBtn")->text(), text(1105));
    QVERIFY(!testui::enabled(f.form.get(), "BackBtn"));
    // Drops the error box of the failing row, so the last check counts only what ConfirmExit
    // shows.
    boxes.clear();
    // Once a run is over, leaving asks nothing, even if the run failed.
    QVERIFY(f.form->ConfirmExit());
    QVERIFY(boxes.shown().isEmpty());
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestVessmarkWizard)
#include "tst_vessmark_wizard.moc"
