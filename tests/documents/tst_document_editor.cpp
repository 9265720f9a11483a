/*
 * Drives the document editor through two small subclasses and DocumentKind rows built in code,
 * with scripted answers to its message boxes. TestEditor writes each hook it runs into a list, so
 * a test can compare which steps of deleting or posting ran and in what order. HeaderEditor adds
 * header fields and shows how they open, empty, fill from a picker and pass into a TestHeader. The
 * hooks return fixed outcomes and ignore the connection they are handed, so no tables are set up
 * here.
 */
#include "Database.h"
#include "DocumentEditor.h"
#include "DocumentLines.h"
#include "MessageService.h"
#include "Sql.h"
#include "StringGrid.h"

#include <QDate>

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <functional>

namespace {

// Built once on first use and then shared as const. kindOf and headerKind each change a copy, so
// the parts one editor adds can't reach another test.
const DocumentKind &testKind()
{
    static const DocumentKind k = [] {
        DocumentKind k;
        k.objectName = QStringLiteral("testdoc");
        k.caption = QStringLiteral("测试单");
        k.buttons = documentkind::buttonsWithRemarks(QStringLiteral("执行"));
        k.enabled = documentkind::usualStates();
        return k;
    }();
    return k;
}

// A document's header as the test's kind maps it.
struct TestHeader {
    // The order counts: headerKind fills a TestHeader by position, so a field moved here would
    // take another field's text.
    QString number;
    QString client;
    QString day;
    QString address;
};

// The value a pickDraft hook wraps in its PickedDraft: empty for TestEditor, four header texts for
// headerKind.
struct TestContent {
    TestHeader header;
};

// TestLines keeps a pointer to the editor and the editor makes TestLines, so the name comes first
// and the two bodies that call into the editor follow its definition.
class TestEditor;

// The lines of the test's documents: the model column makes a line, nothing
// is read or shown, and the save and a picked draft go to the editor's hooks
// (none for the header tests).
class TestLines : public DocumentLines
{
public:
    explicit TestLines(TestEditor *editor)
        : m_editor(editor)
    {
    }

    // Column 0 is the row number (序号), so index 1 is the model.
    GridLines::RowTest completeLine() const override { return GridLines::filled({1}); }
    // Success with an empty text, the pair used wherever a step passes without a message.
    DocumentOutcome read(DocumentEditor &, int) override { return {true, {}}; }
    DocumentOutcome store(DocumentEditor &, QString *number) override;
    void showSaved(DocumentEditor &) override {}
    void showPicked(DocumentEditor &, const PickedDraft &) override;
    bool preview(int, const report::ReportData &, QWidget *) const override { return true; }

private:
    // Not owned, and null for the kind headerKind builds, so store and showPicked test it before
    // use.
    TestEditor *m_editor;
};

// The kind of a TestEditor, made before the editor that refers to it.
struct TestKindHolder {
    DocumentKind testKindRow;
};

// The editor with a model column and no header fields; its document part is
// what each test gives it, and each hook it runs is written down.
class TestEditor : private TestKindHolder, public DocumentEditor
{
public:
    // Bases are built in the order of the class head, so the holder has its kind before the
    // DocumentEditor constructor takes it; as a member of this class the kind would be made too
    // late. kindOf only stores the pointer to this, and the hooks follow it when they are run.
    explicit TestEditor(Database &db)
        : TestKindHolder{kindOf(this)}
        , DocumentEditor(testKindRow, db, nullptr)
    {
        StringGrid::Setup setup;
        setup.titles = QStringList{QStringLiteral("序号"), QStringLiteral("型号")};
        // Done in the constructor body, when the DocumentEditor base is complete: a virtual call
        // made from the base's own constructor would not reach the overrides of this class.
        buildFrame(setup);
        start();
    }

    QLabel *busyPanel() const { return Panel1; }

    // The steps in the order they ran, as the words "save", "remove", "confirm" and "post" that
    // the data rows are compared with.
    QStringList done;
    // The document was emptied after the draft was deleted, or posted.
    bool removed = false;
    bool posted = false;
    // A hook left empty counts as success, so a test sets only those whose outcome it decides.
    std::function<DocumentOutcome()> remove;
    std::function<DocumentOutcome()> store;
    std::function<DocumentOutcome()> check;
    std::function<DocumentOutcome()> post;

    // The number is handed over before the hook decides, so a refused save has given one too.
    DocumentOutcome stored(QString *number)
    {
        *number = QStringLiteral("te_20260101001");
        return run("save", store);
    }
    // Puts one model into the grid, which is the line that deleting and posting need.
    void showPicked()
    {
        bsSkinEdit1->setText(QStringLiteral("te_20260101001"));
        StringGrid1->setCell(1, 1, QStringLiteral("6204"));
    }

protected:
    void documentCleared(Cleared why) override
    {
        // Both flags only go from false to true, so a later clearing for another reason doesn't
        // wipe what a test wants to see.
        removed = removed || why == Cleared::Removed;
        posted = posted || why == Cleared::Posted;
    }

private:
    // Static, because it is called before any base of the editor exists.
    static DocumentKind kindOf(TestEditor *w)
    {
        DocumentKind k = testKind();
        k.parts.remove = [w](Database &, const QString &) { return w->run("remove", w->remove); };
        // The check part is noted as "confirm", the word the posting rows expect.
        k.parts.check = [w](Database &, const QString &) { return w->run("confirm", w->check); };
        k.parts.post = [w](Database &, const QString &) { return w->run("post", w->post); };
        k.parts.readPrint = [](Database &, const QString &) { return report::ReportData{}; };
        k.parts.pickDraft = [](Database &, QWidget *) -> std::optional<PickedDraft> {
            return PickedDraft(TestContent{});
        };
        k.parts.lines = [w] { return std::make_unique<TestLines>(w); };
        return k;
    }

    // Notes the step before its hook runs, so a refused step is listed as well: "save refused"
    // expects "save" and nothing after it.
    DocumentOutcome run(const char *step, const std::function<DocumentOutcome()> &hook)
    {
        done << QLatin1String(step);
        return hook ? hook() : DocumentOutcome{true, {}};
    }
};

DocumentOutcome TestLines::store(DocumentEditor &, QString *number)
{
    // Without an editor the save succeeds and the number is left as it was.
    return m_editor ? m_editor->stored(number) : DocumentOutcome{true, {}};
}

void TestLines::showPicked(DocumentEditor &, const PickedDraft &)
{
    if (m_editor)
        m_editor->showPicked();
}

// The test's kind with a header: a customer (picked, needed, emptied with
// the document), a date open once shown, a hidden address emptied only when
// the draft is deleted, and an invoice type a new document starts with.
DocumentKind headerKind(bool trimmedLikeStock)
{
    using namespace headerfield;
    using H = TestHeader;
    DocumentKind k = testKind();
    // The number is bound by itself and not in the list of fields; the tests read it from
    // bsSkinEdit1.
    k.numberMember = HeaderMember::of<H>(&H::number);
    // Only fields with into() reach a TestHeader. bsSkinEdit5 has none, so its text is checked in
    // the field itself.
    k.fields = {
        picked("bsSkinEdit2", QStringLiteral("客户"))
            .at(0, 2).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::client)
            .pickedBy([](Database &, QWidget *) -> std::optional<HeaderPick> {
                HeaderPick pick;
                // One pick fills two fields by object name, the second being the hidden address.
                pick.fills = {{QStringLiteral("bsSkinEdit2"), QStringLiteral("甲")},
                              {QStringLiteral("bsSkinEdit4"), QStringLiteral("北京")}};
                return pick;
            }),
        date("bsSkinMaskEdit1", QStringLiteral("日期")).at(0, 4).openOnceShown().into<H>(&H::day),
        hidden("bsSkinEdit4").clearedWith({DocumentCleared::Removed}).into<H>(&H::address),
        text("bsSkinEdit5", QStringLiteral("发票")).at(1, 0).newDocumentShows(QStringLiteral("税票")),
    };
    // The two flags are opposites, so each data row trims in one direction only.
    k.headerReadTrimmed = trimmedLikeStock;
    k.draftShownTrimmed = !trimmedLikeStock;
    k.parts.pickDraft = [](Database &, QWidget *) -> std::optional<PickedDraft> {
        // The spaces around number, client and address make the trimming visible; the day has none
        // and reads the same in both rows.
        return PickedDraft(TestContent{{QStringLiteral(" te_1 "), QStringLiteral(" 乙 "), QStringLiteral("2026-01-02"),
                                        QStringLiteral(" 上海 ")}});
    };
    k.parts.remove = [](Database &, const QString &) { return DocumentOutcome::success(QStringLiteral("删除成功")); };
    k.parts.lines = [] { return std::make_unique<TestLines>(nullptr); };
    return k;
}

// The kind belongs to the caller. Both tests declare it before the editor, so it outlives the
// window.
class HeaderEditor : public DocumentEditor
{
public:
    HeaderEditor(const DocumentKind &kind, Database &db)
        : DocumentEditor(kind, db, nullptr)
    {
        StringGrid::Setup setup;
        setup.titles = QStringList{QStringLiteral("序号"), QStringLiteral("型号")};
        buildFrame(setup);
        start();
    }

    // Searches by the object name given in the kind's field rows; null when no line edit has that
    // name.
    QLineEdit *field(const char *name) const { return findChild<QLineEdit *>(QLatin1String(name)); }
    TestHeader header() const
    {
        TestHeader h;
        readHeader(h);
        return h;
    }
};

} // namespace

// The steps the one document editor takes for every document: deleting a
// saved draft, and posting only what was saved.
class TestDocumentEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs a slot ending in _data first and then the test once for each row it adds.
    void removeDraftRefusesAsksAndReports_data();
    void removeDraftRefusesAsksAndReports();
    void postingTakesOnlyWhatWasSaved_data();
    void postingTakesOnlyWhatWasSaved();
    void headerFieldsFollowTheStates();
    void headerFieldsPassBetweenFieldsAndHeader_data();
    void headerFieldsPassBetweenFieldsAndHeader();

private:
    Database m_db{QStringLiteral("editor")};
};

void TestDocumentEditor::removeDraftRefusesAsksAndReports_data()
{
    QTest::addColumn<bool>("holdsLine");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("removes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("removed");
    const QString ask = QStringLiteral("确认要删除记录吗？");
    // Without a line the refusal comes in place of the question, so the answer and the outcome of
    // the delete don't matter in this row.
    QTest::newRow("no lines") << false << true << true << QStringList{QStringLiteral("请保存后在删除! ")} << false;
    QTest::newRow("answered no") << true << false << true << QStringList{ask} << false;
    QTest::newRow("deleted") << true << true << true << QStringList{ask, QStringLiteral("删除成功")} << true;
    QTest::newRow("delete failed") << true << true << false << QStringList{ask, QStringLiteral("删除失败")} << false;
}

void TestDocumentEditor::removeDraftRefusesAsksAndReports()
{
    QFETCH(bool, holdsLine);
    QFETCH(bool, yes);
    QFETCH(bool, removes);
    QFETCH(QStringList, texts);
    QFETCH(bool, removed);
    TestEditor w(m_db);
    // The picked draft brings the line; without it the grid is empty, which is the refused case.
    if (holdsLine)
        w.loadDraft();
    msgbox::ScriptedResponder boxes;
    boxes.answer(yes);
    w.remove = [&] {
        return removes ? DocumentOutcome::success(QStringLiteral("删除成功"))
                       : DocumentOutcome::refusal(QStringLiteral("删除失败"));
    };
    w.removeDocument();
    QCOMPARE(w.removed, removed);
    // Compares the whole list, the question included, so a box too many fails as well.
    QCOMPARE(boxes.texts(), texts);
    // Only an answered Yes deletes.
    QCOMPARE(w.done.count(QStringLiteral("remove")), holdsLine && yes ? 1 : 0);
}

void TestDocumentEditor::postingTakesOnlyWhatWasSaved_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<bool>("confirms");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("posted");
    // A refusing step ends the list: saves = false leaves "save" alone, confirms = false leaves
    // out "post".
    QTest::newRow("saved before") << false << false << true << QStringList{"confirm", "post"} << true;
    QTest::newRow("saved first") << true << true << true << QStringList{"save", "confirm", "post"} << true;
    QTest::newRow("save refused") << true << false << true << QStringList{"save"} << false;
    QTest::newRow("not confirmed") << true << true << false << QStringList{"save", "confirm"} << false;
}

void TestDocumentEditor::postingTakesOnlyWhatWasSaved()
{
    QFETCH(bool, unsaved);
    QFETCH(bool, saves);
    QFETCH(bool, confirms);
    QFETCH(QStringList, steps);
    QFETCH(bool, posted);
    TestEditor w(m_db);
    w.loadDraft();
    // The loaded line holds 6204. Another model in that cell makes the document differ from its
    // draft, so posting has to save first.
    if (unsaved)
        w.grid()->setCell(1, 1, QStringLiteral("6205"));
    msgbox::ScriptedResponder boxes;
    // Set only inside the post hook, so it stays false when posting is not reached and can be
    // compared with posted.
    bool busyWhilePosting = false;
    // A refusal without text was shown by the hook already.
    w.store = [&] { return DocumentOutcome{saves, {}}; };
    w.check = [&] { return DocumentOutcome{confirms, {}}; };
    w.post = [&] {
        busyWhilePosting = !w.busyPanel()->isHidden();
        return DocumentOutcome::success(QStringLiteral("执行操作成功! "));
    };
    w.postDocument();
    QCOMPARE(w.done, steps);
    QCOMPARE(w.posted, posted);
    QCOMPARE(busyWhilePosting, posted);
    // The panel has to be hidden again after a refusal as well as after a success.
    QVERIFY(w.busyPanel()->isHidden());
    QCOMPARE(boxes.texts(), posted ? QStringList{QStringLiteral("执行操作成功! ")} : QStringList{});
}

// The kind's header fields: open as their states say, emptied as their
// row says, filled by their picker, and printing refused without the
// fields it needs.
void TestDocumentEditor::headerFieldsFollowTheStates()
{
    const DocumentKind kind = headerKind(false);
    HeaderEditor w(kind, m_db);
    QLineEdit *client = w.field("bsSkinEdit2");
    QLineEdit *day = w.field("bsSkinMaskEdit1");
    // The customer comes from the picker and not from the keyboard, so the field is read-only
    // apart from being enabled or not.
    QVERIFY(client->isReadOnly());
    QCOMPARE(day->text(), sql::dateText(QDate::currentDate()));
    QVERIFY(!client->isEnabled());
    QVERIFY(!day->isEnabled());
    QVERIFY(w.field("bsSkinEdit4")->isHidden());

    msgbox::ScriptedResponder boxes;
    boxes.answer(true);
    w.newDocument();
    QVERIFY(client->isEnabled());
    QVERIFY(day->isEnabled());
    QCOMPARE(w.field("bsSkinEdit5")->text(), QStringLiteral("税票"));
    // With a line in the grid, the refused print below can't be about an empty document.
    w.grid()->setCell(1, 1, QStringLiteral("6204"));
    w.printDocument(0); // no customer yet
    QCOMPARE(boxes.texts().size(), 1);

    // The clicks run the picker of headerKind, which fills the customer and the hidden address
    // together.
    QTest::mouseClick(client, Qt::LeftButton);
    QTest::mouseDClick(client, Qt::LeftButton);
    QCOMPARE(client->text(), QStringLiteral("甲"));
    QCOMPARE(w.field("bsSkinEdit4")->text(), QStringLiteral("北京"));

    w.abandonDocument(); // asked and answered yes
    QVERIFY(client->text().isEmpty());
    QCOMPARE(w.field("bsSkinEdit4")->text(), QStringLiteral("北京")); // emptied only by 删除
    QVERIFY(!client->isEnabled());
    QVERIFY(!day->isEnabled());
}

void TestDocumentEditor::headerFieldsPassBetweenFieldsAndHeader_data()
{
    QTest::addColumn<bool>("trimmedLikeStock");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("read");
    // The client " 乙 " is shown as "乙"; the test adds a space, and "乙 " is read back unchanged.
    QTest::newRow("shown trimmed, read as typed")
        << false << QStringList{"te_1", "乙", "2026-01-02", "上海"} << QStringList{"te_1", "乙 ", "2026-01-02", "上海"};
    // Here " 乙 " is shown with its spaces, and after the added one it is still read back as "乙".
    QTest::newRow("shown as saved, read trimmed")
        << true << QStringList{" te_1 ", " 乙 ", "2026-01-02", " 上海 "} << QStringList{"te_1", "乙", "2026-01-02", "上海"};
}

// A loaded draft shows its header in the fields, and the fields go back
// into the header, each way trimmed as the kind says.
void TestDocumentEditor::headerFieldsPassBetweenFieldsAndHeader()
{
    QFETCH(bool, trimmedLikeStock);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, read);
    const DocumentKind kind = headerKind(trimmedLikeStock);
    HeaderEditor w(kind, m_db);
    w.loadDraft();
    // The outer brackets keep the commas of the list from splitting the macro's arguments.
    QCOMPARE((QStringList{w.field("bsSkinEdit1")->text(), w.field("bsSkinEdit2")->text(),
                          w.field("bsSkinMaskEdit1")->text(), w.field("bsSkinEdit4")->text()}),
             shown);
    // The added space lets the client tell a trimmed read from one as typed, even where showing
    // has already trimmed it.
    w.field("bsSkinEdit2")->setText(w.field("bsSkinEdit2")->text() + QLatin1Char(' '));
    const TestHeader h = w.header();
    QCOMPARE((QStringList{h.number, h.client, h.day, h.address}), read);
}

// The class with Q_OBJECT sits in this source file, so the moc output is included after it.
QTEST_MAIN(TestDocumentEditor)
#include "tst_document_editor.moc"
