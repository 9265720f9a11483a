/*
 * Exercises the bearing model catalogue, first through ModelCatalogue itself (searching, group
 * numbers, trimming) and then through the windows and dialogs over it. The catalogue tests each
 * fill a scratch database of their own, act by pressing buttons or calling the catalogue, and read
 * the table back with plain SQL, so what a window shows and what is stored are checked apart.
 * Models with the same ID form one group of interchangeable models, and most expectations rest on
 * the seeded group 1. Where message boxes matter, a ScriptedResponder declared before the first
 * press collects their texts and supplies the answers. The picture test uses a temporary directory
 * instead of a database.
 */
#include "ChangeModel_Frm.h"
#include "MasterdataFixture.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "ModelCatalogue.h"
#include "ModelDialogs.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TestWidgets.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace testui;

// QtTest runs the private slots as tests; a slot ending in _data is not a test but supplies the
// rows for the slot of the same name.
class TestModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnOrderIsFixed_data() { testdb::addEngineRows(); }
    void columnOrderIsFixed();
    void search_data();
    void search();
    void groupNumbers_data() { testdb::addEngineRows(); }
    void groupNumbers();
    void searchWindowShowsGroups();
    void addDialogFlow();
    void aSizeOrPriceTheColumnCannotHoldIsRefused_data();
    void aSizeOrPriceTheColumnCannotHoldIsRefused();
    void editReplacesInOneTransaction_data() { testdb::addEngineRows(); }
    void editReplacesInOneTransaction();
    void pictures();
};

namespace {

// Start of the text shown when a save fails. Bad input adds a line with the cause, while a failure
// in the database shows this text alone, so the tests compare the whole string, trailing space
// included.
const QString failed = QStringLiteral("执行保存操作失败! ");

// Writes a row past ModelCatalogue, so a test can choose the group number and store values the
// catalogue would change. The values bind by position: exactly 13, in the order of the column
// list.
void insertModel(Database &db, const QVariantList &values)
{
    sql::exec(db,
              QStringLiteral("INSERT INTO BearingChinaType (XH, PP, NJ, WJ, K, QT, ZL, JG, BHSJG, ZLBH, BZ, ID, WB) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              values);
}

// Five rows, four of them listed. The two 6204 rows share ID 1 and so form the only group of two.
// SKF is inserted before NSK, yet the tests expect NSK first, which shows that the lists are
// sorted by model and brand and not by insertion.
void seedCatalogue(Database &db)
{
    // A null QString, unlike the empty QString("") that groupNumbers() inserts.
    const QString none;
    insertModel(db, {QStringLiteral("6204"), QStringLiteral("SKF"), 20.0, 47.0, 14.0, none, 0.11, 12.5, 10.7,
                     QStringLiteral("B-1"), QStringLiteral("深沟球"), 1, QStringLiteral("人民币")});
    insertModel(db, {QStringLiteral("6204"), QStringLiteral("NSK"), 20.0, 47.0, 14.0, none, 0.11, 11.0, 9.4,
                     QStringLiteral("B-4"), none, 1, QStringLiteral("日元")});
    insertModel(db, {QStringLiteral("6205-2RS"), QStringLiteral("SKF"), 25.0, 52.0, 15.0, none, 0.13, 15.0, 12.8, none,
                     QStringLiteral("带密封"), 2, none});
    insertModel(db, {QStringLiteral("NU205"), QStringLiteral("FAG"), 25.0, 52.0, 15.0, none, 0.14, 30.0, 25.6,
                     QStringLiteral("B-2"), QStringLiteral("O'Brien 备注"), 3, QStringLiteral("欧元")});
    // A row without a model is never listed.
    insertModel(db, {QVariant(QMetaType::fromType<QString>()), QStringLiteral("ZWZ"), 30.0, 62.0, 16.0, none, 0.2, 8.0,
                     6.8, none, none, 4, none});
}

// Shortens a row to "model|brand", such as "6204|SKF", which is unique among the seeded rows. The
// order of the rows is kept, so comparisons check sorting too.
QStringList modelsAndBrands(const QList<ModelRow> &rows)
{
    QStringList list;
    for (const ModelRow &row : rows)
        list << row.value(ModelColumn::XH) + QLatin1Char('|') + row.value(ModelColumn::PP);
    return list;
}

// Reads the table itself and not a window's copy. A row comes out as model, brand, group and
// price, such as "6204|SKF|1|12.5"; the fixed order lets two snapshots be compared as lists.
QStringList catalogueRows(Database &db)
{
    return testdb::rowTexts(db, QStringLiteral("SELECT XH, PP, ID, JG FROM BearingChinaType WHERE XH IS NOT NULL ORDER BY XH, PP"));
}

} // namespace

void TestModels::columnOrderIsFixed()
{
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    QCOMPARE(testdb::physicalColumns(db, QStringLiteral("BearingChinaType")),
             (QStringList{"xh", "pp", "nj", "wj", "k", "qt", "zl", "jg", "bhsjg", "zlbh", "bz", "id", "wb"}));
}

// Crosses nine cases with both engines, giving 18 rows, because text matching and number
// comparison must come out the same on each.
void TestModels::search_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("typed"); // model, brand, inner, outer, width, remark
    QTest::addColumn<QStringList>("found");
    // The listed models in the order a search must return them; the cases below pick their
    // expected rows by index.
    const QString all4[] = {QStringLiteral("6204|NSK"), QStringLiteral("6204|SKF"), QStringLiteral("6205-2RS|SKF"),
                            QStringLiteral("NU205|FAG")};
    // The typed list may stop at the last field that matters; search() fills up the rest.
    struct Case {
        const char *name;
        bool exact;
        QStringList typed;
        QStringList found;
    };
    // Without exact, a field matches any part of the value: "5" as inner diameter finds the two 25
    // mm models but not those of 20. With exact, "620" finds nothing, and numbers compare by
    // value, so "52" matches 52.0. In the last case NU205 has the same outer diameter and width,
    // and only the brand keeps it out.
    const QList<Case> cases = {
        {"nothing typed", false, {}, {all4[0], all4[1], all4[2], all4[3]}},
        {"part of the model, any case", false, {"nu"}, {all4[3]}},
        {"model and brand", false, {"620", "skf"}, {all4[1], all4[2]}},
        {"inner diameter contains", false, {"", "", "5"}, {all4[2], all4[3]}},
        {"remark with a quote", false, {"", "", "", "", "", "o'b"}, {all4[3]}},
        {"exact, nothing typed", true, {}, {all4[0], all4[1], all4[2], all4[3]}},
        {"exact model", true, {"6204"}, {all4[0], all4[1]}},
        {"exact model, part only", true, {"620"}, {}},
        {"exact numbers", true, {"", "SKF", "", "52", "15"}, {all4[2]}},
    };
    for (const char *engine : {"sqlite", "postgres"})
        for (const Case &c : cases)
            QTest::addRow("%s: %s", engine, c.name) << QString::fromLatin1(engine) << c.exact << c.typed << c.found;
}

void TestModels::search()
{
    TESTDB_OPEN(scratch);
    QFETCH(bool, exact);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, found);
    ensureSchema(scratch.db(), masterdataCatalogue());
    seedCatalogue(scratch.db());
    // Pads short lists with empty strings: {"nu"} becomes a model and five blank fields. Without
    // it the indexing below would run past the end.
    typed.resize(6);
    // Filled by position, so the order must stay that of the "typed" column: model, brand, inner,
    // outer, width, remark.
    const ModelSearch criteria{exact, typed[0], typed[1], typed[2], typed[3], typed[4], typed[5]};
    QCOMPARE(modelsAndBrands(ModelCatalogue(scratch.db()).search(criteria)), found);
}

// A new model gets the highest group number plus one, while a model added to a group takes over
// that group's number.
void TestModels::groupNumbers()
{
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    ModelCatalogue catalogue(db);
    ModelRow typed;
    // The blanks around the number are there for the trimming check at the end.
    typed.set(ModelColumn::XH, QStringLiteral(" 6306 "));
    for (ModelColumn c : {ModelColumn::NJ, ModelColumn::WJ, ModelColumn::K, ModelColumn::ZL, ModelColumn::JG, ModelColumn::BHSJG})
        typed.set(c, QStringLiteral("0.00"));
    QCOMPARE(catalogue.addModel(typed).value(ModelColumn::ID), QStringLiteral("1"));
    // The same model a second time is accepted and gets a group of its own.
    QCOMPARE(catalogue.addModel(typed).value(ModelColumn::ID), QStringLiteral("2"));
    // Group 7 leaves a gap after 2. The next number must be 8, not 3 (the first free one) and not
    // 4 (the row count plus one).
    insertModel(db, {QStringLiteral("6000"), QStringLiteral("SKF"), 1.0, 1.0, 1.0, QString(""), 1.0, 1.0, 1.0, QString(""),
                     QString(""), 7, QString("")});
    QCOMPARE(catalogue.nextGroupId(), 8);
    typed.set(ModelColumn::XH, QStringLiteral("6306-Z"));
    catalogue.addToGroup(QStringLiteral("7"), typed);
    // No brand was typed, so the second entry ends in a bare separator.
    QCOMPARE(modelsAndBrands(catalogue.group(QStringLiteral("7"))),
             (QStringList{QStringLiteral("6000|SKF"), QStringLiteral("6306-Z|")}));
    // Texts are stored trimmed and never as NULL.
    QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT XH FROM BearingChinaType WHERE ID = 1 AND PP = '' AND WB = ''")),
             QStringList{QStringLiteral("6306")});
}

// Follows one window through an empty search, a full search, picking a model, browsing its group
// and adding to that group. The steps build on each other: each click relies on the rows the last
// search left.
void TestModels::searchWindowShowsGroups()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    seedCatalogue(db);
    msgbox::ScriptedResponder boxes;
    TChangeModel_Frm window(db);
    window.show();
    auto *results = child<QTableWidget>(&window, "resultGrid");
    auto *editButton = child<QPushButton>(&window, "editModelButton");
    auto *pictureButton = child<QPushButton>(&window, "pictureButton");
    // Nothing can be picked or edited until a search has found something, and a search without a
    // result leaves it so.
    QVERIFY(!results->isEnabled());
    QVERIFY(!editButton->isEnabled());

    type(&window, "modelEdit", QStringLiteral("没有"));
    press(&window, "searchButton");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("没有找到相应的记录! ")});
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("系统信息"));
    QVERIFY(!results->isEnabled());

    boxes.clear();
    type(&window, "modelEdit", QString());
    press(&window, "searchButton");
    QVERIFY(boxes.shown().isEmpty());
    QVERIFY(results->isEnabled());
    // Four of the five seeded rows; the one without a model is left out.
    QCOMPARE(gridColumn(results, 0).size(), 4);

    // 6205-2RS has no drawing number; its group is itself.
    clickRow(results, 2);
    QVERIFY(editButton->isEnabled());
    QVERIFY(!pictureButton->isEnabled());
    QCOMPARE(gridColumn(child<QTableWidget>(&window, "groupGrid"), 0), QStringList{QStringLiteral("6205-2RS")});

    clickRow(results, 1); // 6204 SKF
    QCOMPARE(window.rememberedModel().value(ModelColumn::JG), QStringLiteral("12.5"));
    // This model has drawing number B-1, and that is what enables the button.
    QVERIFY(pictureButton->isEnabled());
    QCOMPARE(modelsAndBrands(window.groupRows()), (QStringList{QStringLiteral("6204|NSK"), QStringLiteral("6204|SKF")}));
    // Picking a model shows its group from the first row: 11 is the price of 6204 NSK, although
    // the SKF row at 12.5 was clicked. The click on group row 1 below moves the details to SKF.
    QCOMPARE(child<QLabel>(&window, "groupJG")->text(), QStringLiteral("11"));
    clickRow(child<QTableWidget>(&window, "groupGrid"), 1);
    QCOMPARE(child<QLabel>(&window, "groupWB")->text(), QStringLiteral("人民币"));

    // A model added to the group joins it; the drawing number comes along.
    auto *dialog = qobject_cast<TModelDialog *>(window.addChangeModelClick());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("添加对换型号"));
    QCOMPARE(dialog->edit(ModelColumn::ZLBH)->text(), QStringLiteral("B-1"));
    dialog->edit(ModelColumn::XH)->setText(QStringLiteral("6204-2Z"));
    // Queues a Yes for the question after saving, which keeps the dialog open for another model.
    boxes.answer(true);
    press(dialog, "okButton");
    QCOMPARE(boxes.texts().last(), QStringLiteral("添加成功数据,是否继续添加新记录？"));
    // The model is cleared for the next entry but the drawing number stays, since the next model
    // joins the same group.
    QCOMPARE(dialog->edit(ModelColumn::XH)->text(), QString());
    QCOMPARE(dialog->edit(ModelColumn::ZLBH)->text(), QStringLiteral("B-1"));
    press(dialog, "cancelButton");
    // Clicking the model again reads its group anew, now with the added row.
    clickRow(results, 1);
    QCOMPARE(modelsAndBrands(window.groupRows()),
             (QStringList{QStringLiteral("6204|NSK"), QStringLiteral("6204|SKF"), QStringLiteral("6204-2Z|")}));

    // An exact search for a diameter that is no number.
    boxes.clear();
    child<QRadioButton>(&window, "exactRadio")->setChecked(true);
    // The second character is the letter O. An exact search compares numbers, so text that is no
    // number is reported instead of finding nothing.
    type(&window, "innerEdit", QStringLiteral("2O"));
    press(&window, "searchButton");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("输入的数据有误! \n原因：“2O”不是有效的数字。")});
}

// Goes through a refused save, a save followed by Yes and a save followed by No, checking the
// table after each.
void TestModels::addDialogFlow()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    msgbox::ScriptedResponder boxes;
    TAddModel_Frm dialog(db);
    dialog.show();
    QCOMPARE(dialog.edit(ModelColumn::NJ)->text(), QStringLiteral("0.00"));

    // A letter in a number edit stays there and the save fails, saying why.
    dialog.edit(ModelColumn::XH)->setText(QStringLiteral("6306"));
    dialog.edit(ModelColumn::NJ)->setText(QStringLiteral("3O"));
    press(&dialog, "okButton");
    QCOMPARE(boxes.texts(), QStringList{failed + QStringLiteral("\n原因：“3O”不是有效的数字。")});
    QCOMPARE(dialog.edit(ModelColumn::NJ)->text(), QStringLiteral("3O"));
    QVERIFY(catalogueRows(db).isEmpty());

    boxes.clear();
    dialog.edit(ModelColumn::NJ)->setText(QStringLiteral("30"));
    dialog.edit(ModelColumn::JG)->setText(QStringLiteral("18.5"));
    boxes.answer(true); // go on adding
    press(&dialog, "okButton");
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("提示"));
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("成功保存数据,是否继续添加新记录？"));
    // The brand is empty, and the first model in an empty table gets group 1.
    QCOMPARE(catalogueRows(db), QStringList{QStringLiteral("6306||1|18.5")});
    QCOMPARE(dialog.edit(ModelColumn::XH)->text(), QString());
    // After Yes the edits return to their starting values, so the price just saved does not carry
    // over to the next model.
    QCOMPARE(dialog.edit(ModelColumn::JG)->text(), QStringLiteral("0.00"));
    QVERIFY(dialog.isVisible());

    dialog.edit(ModelColumn::XH)->setText(QStringLiteral("6307"));
    press(&dialog, "okButton"); // the question is answered No
    QVERIFY(!dialog.isVisible());
    // The untouched price "0.00" is stored as a number and reads back as "0". The second model
    // gets group 2.
    QCOMPARE(catalogueRows(db), (QStringList{QStringLiteral("6306||1|18.5"), QStringLiteral("6307||2|0")}));
}

// Three bad inputs for each of the two dialogs, six rows in all, so both are held to the same
// number rules.
void TestModels::aSizeOrPriceTheColumnCannotHoldIsRefused_data()
{
    QTest::addColumn<bool>("toGroup"); // 新增对换型号 rather than 添加型号
    // The ModelColumn travels as an int and is cast back in the test.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cause");
    const QString notANumber = QStringLiteral("“%1”不是有效的数字。");
    for (bool toGroup : {false, true}) {
        const char *dialog = toGroup ? "add to group" : "add";
        QTest::addRow("%s: a negative width", dialog)
            << toGroup << int(ModelColumn::K) << QStringLiteral("-15") << notANumber.arg(QStringLiteral("-15"));
        QTest::addRow("%s: a price with an exponent", dialog)
            << toGroup << int(ModelColumn::JG) << QStringLiteral("1e5") << notANumber.arg(QStringLiteral("1e5"));
        // 14 digits before the point and 2 after make 16, one more than the 15 the message allows.
        QTest::addRow("%s: a price of 16 digits", dialog)
            << toGroup << int(ModelColumn::BHSJG) << QStringLiteral("99999999999999.99")
            << QStringLiteral("“99999999999999.99”超过15位有效数字，无法准确保存。");
    }
}

// Sizes and prices are taken as the line dialogs take numbers: what the
// column cannot hold exactly is refused with its cause, nothing stored, and
// what was typed stays.
void TestModels::aSizeOrPriceTheColumnCannotHoldIsRefused()
{
    QFETCH(bool, toGroup);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, cause);
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, masterdataCatalogue());
    seedCatalogue(db);
    const QStringList before = catalogueRows(db);
    // The model whose group is to be extended; group 1 exists in the seeded rows.
    ModelRow remembered;
    remembered.set(ModelColumn::XH, QStringLiteral("6204"));
    remembered.set(ModelColumn::ID, QStringLiteral("1"));
    std::unique_ptr<TModelDialog> dialog;
    if (toGroup)
        dialog = std::make_unique<TAddChangeModel_Frm>(db, remembered);
    else
        dialog = std::make_unique<TAddModel_Frm>(db);
    dialog->show();
    msgbox::ScriptedResponder boxes;
    dialog->edit(ModelColumn::XH)->setText(QStringLiteral("6306"));
    QLineEdit *edit = dialog->edit(ModelColumn(column));
    edit->setText(typed);

    press(dialog.get(), "okButton");

    QCOMPARE(boxes.texts(), QStringList{failed + QStringLiteral("\n原因：") + cause});
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("系统信息"));
    // Comparing the whole list also catches a row stored with a changed or rounded value, not just
    // an extra one.
    QCOMPARE(catalogueRows(db), before);
    QCOMPARE(edit->text(), typed);
    QVERIFY(dialog->isVisible());
}

// An edit deletes the old row and inserts the new one, so both must succeed or neither. The test
// covers an edit that works, one whose insert fails and one whose old row is gone.
void TestModels::editReplacesInOneTransaction()
{
    TESTDB_OPEN_SCHEMA(scratch, masterdataCatalogue());
    seedCatalogue(db);
    msgbox::ScriptedResponder boxes;
    modal::Script dialogs; // the edit dialog opens no drawing-number picker
    TChangeModel_Frm window(db);
    window.show();
    press(&window, "searchButton");
    clickRow(child<QTableWidget>(&window, "resultGrid"), 1); // 6204 SKF, group 1
    auto *dialog = qobject_cast<TModelDialog *>(window.editModelClick());
    QVERIFY(dialog);
    QCOMPARE(dialog->edit(ModelColumn::BZ)->text(), QStringLiteral("深沟球"));
    // A double click on the drawing number must open no modal dialog here; one that opened would
    // be counted as unexpected.
    doubleClick(dialog->edit(ModelColumn::ZLBH));
    QCOMPARE(dialogs.unexpected(), 0);

    // A new brand and price; the model stays in its group.
    dialog->edit(ModelColumn::PP)->setText(QStringLiteral("FAG"));
    dialog->edit(ModelColumn::JG)->setText(QStringLiteral("13"));
    press(dialog, "okButton");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("执行修改操作成功! ")});
    // The edited row now sorts ahead of NSK because its brand became FAG. Its group is still 1.
    const QStringList edited = {QStringLiteral("6204|FAG|1|13"), QStringLiteral("6204|NSK|1|11"),
                                QStringLiteral("6205-2RS|SKF|2|15"), QStringLiteral("NU205|FAG|3|30")};
    QCOMPARE(catalogueRows(db), edited);
    QCOMPARE(dialog->rememberedModel().value(ModelColumn::PP), QStringLiteral("FAG"));
    // The window must take over the edited values, or its next action would look for a row that no
    // longer exists.
    QCOMPARE(window.rememberedModel(), dialog->rememberedModel());

    // The insert fails after the delete ran: both roll back.
    sql::exec(db, QStringLiteral("CREATE UNIQUE INDEX tst_one_row_per_model ON BearingChinaType (XH, PP)"));
    boxes.clear();
    const ModelRow before = dialog->rememberedModel();
    // Model and brand together now equal the seeded row 6205-2RS SKF, which the unique index
    // refuses.
    dialog->edit(ModelColumn::XH)->setText(QStringLiteral("6205-2RS"));
    dialog->edit(ModelColumn::PP)->setText(QStringLiteral("SKF"));
    press(dialog, "okButton");
    QCOMPARE(boxes.texts(), QStringList{failed});
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("系统信息"));
    QCOMPARE(catalogueRows(db), edited);
    // The dialog must go on remembering the row as stored. Had it taken over the refused values, a
    // second try would look for the wrong row to replace.
    QCOMPARE(dialog->rememberedModel(), before);
    QVERIFY(dialog->isVisible());
    sql::exec(db, QStringLiteral("DROP INDEX tst_one_row_per_model"));

    // A model that is gone is not brought back by its edit.
    sql::exec(db, QStringLiteral("DELETE FROM BearingChinaType WHERE PP = 'NSK'"));
    boxes.clear();
    // The window's group rows are copies read earlier, so row 0 outlives the DELETE above.
    TAddModify_Frm stale(db, window.groupRows().value(0)); // still 6204 NSK
    stale.show();
    press(&stale, "okButton");
    QCOMPARE(boxes.texts(), QStringList{failed});
    // Three of the four listed models remain: the failed edit neither restored the deleted one nor
    // touched another.
    QCOMPARE(catalogueRows(db).size(), 3);
}

// The picture for a drawing number is looked up as ModelPictrue/<number>.BMP below the current
// directory, so the test builds that folder and moves into it.
void TestModels::pictures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ModelPictrue")));
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(dir.filePath(QStringLiteral("ModelPictrue/B-1.BMP")), "BMP"));
    QVERIFY(image.save(dir.filePath(QStringLiteral("ModelPictrue/B-4.BMP")), "BMP"));
    QFile broken(dir.filePath(QStringLiteral("ModelPictrue/B-3.BMP")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes the buffered bytes out, so the window finds a file with content that is no
    // image.
    broken.close();

    // The current directory belongs to the whole process; it is put back after the loop, before
    // the temporary directory is removed.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    msgbox::ScriptedResponder boxes;
    // The last entry leads back to the existing B-1.BMP, so it is refused for its form and not
    // because a file is missing.
    const QList<std::pair<QString, bool>> cases = {
        {QStringLiteral("B-1"), true},   // there
        {QStringLiteral("B-2"), false},  // missing
        {QStringLiteral("B-3"), false},  // unreadable
        {QStringLiteral("B-4"), false},  // a number without a picture, even with a file
        {QStringLiteral("../ModelPictrue/B-1"), false},
    };
    for (const auto &[drawingNo, shown] : cases) {
        TModelPicture_Frm window(drawingNo);
        QVERIFY2(window.hasPicture() == shown, qPrintable(drawingNo));
    }
    QDir::setCurrent(previous);
    // A picture that is missing or unreadable is no error to the user: the window just has none.
    QVERIFY(boxes.shown().isEmpty());
}

QTEST_MAIN(TestModels)
#include "tst_models.moc"
