/*
 * Drives the company settings window and its change dialog through their widgets, as a user would,
 * and then reads the mycompany table to see what was written. The database cases open a scratch
 * database, wrap it in a data module, add a message responder and a window, press a button, and
 * compare messages, row count and stored values. A change runs in a modal dialog, so its step has
 * to be queued in a script before the press that opens it. Factor parsing and the key handling of
 * the fields are tested without opening a database.
 */
#include "CompanyRecord.h"
#include "DataModuleFixture.h"
#include "Frm_append_mycompany.h"
#include "Frm_append_mycompany2.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "ShellFixture.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TestWidgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

class TestCompany : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void factorParsing_data();
    void factorParsing();
    void changeReplacesRowOrKeepsOldOne_data();
    void changeReplacesRowOrKeepsOldOne();
    void createWritesRowOnce_data();
    void createWritesRowOnce();
    void createRefusesBeforeCheckingFields_data() { testdb::addEngineRows(); }
    void createRefusesBeforeCheckingFields();
    void changeWithoutRowRefused_data() { testdb::addEngineRows(); }
    void changeWithoutRowRefused();
    void factorFieldsTakeNumberKeysAndEnterMovesOn();
};

namespace {

const QString kSystemError = QStringLiteral("系统出错。");
const QString kIncomplete = QStringLiteral("请把信息填写完整,才能进行保存。");

CompanyRow sampleRow()
{
    // The braces fill CompanyRow by position, so the order here must follow its fields. The last
    // three are retail, job and minp; they differ (1.3, 1.2, 1.1), so a mix-up between them shows
    // in a comparison.
    return {QStringLiteral("泽尔摩拉轴承"), QStringLiteral("350200123"), QStringLiteral("厦门湖里路 8 号"),
            QStringLiteral("0592-5550001"), QStringLiteral("0592-5550002"), QStringLiteral("361000"),
            QStringLiteral("工商银行湖里支行"), QStringLiteral("6222 0000 1111"), QStringLiteral("1.3"),
            QStringLiteral("1.2"), QStringLiteral("1.1")};
}

// Fields are found by object name, bsSkinEdit1 to bsSkinEdit11 in these tests: 9 is retail, 10 job
// and 11 minp. findChild gives null for a name it does not find, and the callers use the result
// unchecked.
QLineEdit *editOf(QWidget *window, int number)
{
    return window->findChild<QLineEdit *>(QStringLiteral("bsSkinEdit%1").arg(number));
}

int companyRows(Database &db)
{
    return sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM mycompany")).toInt();
}

QVariant storedRetail(Database &db)
{
    return sql::scalar(db, QStringLiteral("SELECT retail FROM mycompany"));
}

// The settings window without the program's end, which a test cannot survive.
struct SettingsWindow {
    // The window and the spy exist before this body runs. The disconnect removes just the
    // connections that lead from the signal to qApp, so the spy keeps counting, and it returns
    // true only if there was such a connection to remove.
    SettingsWindow()
    {
        endDetached = QObject::disconnect(&window, &Tappend_mycompany::programEndRequested, qApp, nullptr);
        window.show();
    }
    // Has to stay ahead of programEnd: the spy is built on the finished window and, as members are
    // destroyed in reverse order, is gone before it.
    Tappend_mycompany window;
    bool endDetached = false; // the window comes wired to end the program
    QSignalSpy programEnd{&window, &Tappend_mycompany::programEndRequested};
};

// The same mycompany, but the database refuses the company name "拒绝".
void makeDatabaseRefuseName(Database &db)
{
    // Dropping the table also drops its rows, so this has to run before the sample row is created.
    sql::exec(db, QStringLiteral("DROP TABLE mycompany"));
    // The CHECK makes the refusal come from the write itself: the name 拒绝 with the factor 2 is
    // complete and well-formed, so checks on the fields alone would let it pass.
    sql::exec(db, QStringLiteral(
                      "CREATE TABLE mycompany (name VARCHAR(100) CHECK (name <> '拒绝'), noth VARCHAR(50), "
                      "address VARCHAR(200), telephone VARCHAR(50), fax VARCHAR(50), postcode VARCHAR(20), "
                      "bankname VARCHAR(100), banknumber VARCHAR(50), retail DOUBLE PRECISION, job DOUBLE PRECISION, "
                      "minp DOUBLE PRECISION)"));
}

} // namespace

void TestCompany::factorParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value"); // NaN: no value (empty factor)

    // A double column cannot hold "no value", so NaN stands for it. NaN is unequal even to itself,
    // which is why the test asks std::isnan instead of comparing.
    const double none = std::nan("");
    QTest::newRow("integer") << QStringLiteral("2") << true << 2.0;
    QTest::newRow("decimal") << QStringLiteral("1.35") << true << 1.35;
    QTest::newRow("negative") << QStringLiteral("-0.5") << true << -0.5;
    QTest::newRow("leading point") << QStringLiteral(".5") << true << 0.5;
    QTest::newRow("trailing point") << QStringLiteral("3.") << true << 3.0;
    QTest::newRow("blanks around") << QStringLiteral(" 1.2 ") << true << 1.2;
    // Empty and blank texts are valid but carry no value, while malformed texts are invalid and
    // carry none either; the valid column tells the two apart.
    QTest::newRow("empty") << QString() << true << none;
    QTest::newRow("blank") << QStringLiteral("  ") << true << none;
    QTest::newRow("two points") << QStringLiteral("1.2.3") << false << none;
    QTest::newRow("letters") << QStringLiteral("abc") << false << none;
    QTest::newRow("trailing letter") << QStringLiteral("1.2x") << false << none;
    // A comma is neither a decimal point nor a group separator here: 1,5 and 1,000 are both
    // refused rather than read as 1.5 or 1000.
    QTest::newRow("comma decimal") << QStringLiteral("1,5") << false << none;
    QTest::newRow("group separator") << QStringLiteral("1,000") << false << none;
    QTest::newRow("exponent") << QStringLiteral("1e5") << true << 100000.0;
    QTest::newRow("minus alone") << QStringLiteral("-") << false << none;
    QTest::newRow("point alone") << QStringLiteral(".") << false << none;
    QTest::newRow("inner minus") << QStringLiteral("1-2") << false << none;
    QTest::newRow("blank inside") << QStringLiteral("1 2") << false << none;
    QTest::newRow("full-width digits") << QStringLiteral("１.２") << false << none;
    // 400 nines exceed the largest double, about 1.8e308, and must be reported as invalid instead
    // of turning into infinity.
    QTest::newRow("overflow") << QString(400, QLatin1Char('9')) << false << none;
}

void TestCompany::factorParsing()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    // Starts as the opposite of the expected result, so a parser that forgets to set the flag
    // fails the comparison.
    bool ok = !valid;
    const std::optional<double> parsed = CompanyRecord::parseFactor(text, &ok);
    QCOMPARE(ok, valid);
    QCOMPARE(parsed.has_value(), !std::isnan(value));
    // Reading an empty optional is undefined, hence the guard. QCOMPARE compares doubles with a
    // small tolerance, so the parsed value need not match to the last bit.
    if (parsed)
        QCOMPARE(*parsed, value);
}

void TestCompany::changeReplacesRowOrKeepsOldOne_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("retail");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QVariant>("retailAfter"); // null: stored without a factor

    const QString done = QStringLiteral("更新操作成功。请重新启动系统!");
    // Seven cases for each of two engines make 14 rows, tagged like "sqlite: two points". The
    // refused cases expect 1.3 afterwards, the sample row's retail, because the old row has to
    // survive.
    for (const char *engine : {"sqlite", "postgres"}) {
        // Returns a pointer because a lambda with a deduced return type would turn newRow's
        // reference into a copy; the values have to be streamed into the row that Qt keeps.
        auto row = [engine](const char *name) { return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(engine), QLatin1String(name)))); };
        const QString e = QLatin1String(engine);
        *row("two points") << e << QStringLiteral("新公司") << QStringLiteral("1.2.3") << kSystemError << false << QVariant(1.3);
        *row("letters") << e << QStringLiteral("新公司") << QStringLiteral("abc") << kSystemError << false << QVariant(1.3);
        *row("refused by the database") << e << QStringLiteral("拒绝") << QStringLiteral("2") << kSystemError << false << QVariant(1.3);
        *row("empty name") << e << QString() << QStringLiteral("2") << kIncomplete << false << QVariant(1.3);
        *row("decimal") << e << QStringLiteral("新公司") << QStringLiteral("2.75") << done << true << QVariant(2.75);
        *row("negative") << e << QStringLiteral("新公司") << QStringLiteral("-0.5") << done << true << QVariant(-0.5);
        *row("empty factor") << e << QStringLiteral("新公司") << QString() << done << true << QVariant();
    }
}

// Stores the sample row, opens the change dialog from the settings window and lets a scripted step
// replace name and retail. The same checks serve success and refusal, with the expected values
// switched by replaced.
void TestCompany::changeReplacesRowOrKeepsOldOne()
{
    TESTDB_OPEN(scratch);
    QFETCH(QString, name);
    QFETCH(QString, retail);
    QFETCH(QString, message);
    QFETCH(bool, replaced);
    QFETCH(QVariant, retailAfter);
    ScratchDataModule data(scratch, shellCatalogue());
    QVERIFY(data.ready());
    if (name == QStringLiteral("拒绝"))
        makeDatabaseRefuseName(data.db());
    // The change needs a row to work on; without one the press further down would be refused with
    // a message and no dialog would come.
    CompanyRecord(data.db()).create(sampleRow());

    msgbox::ScriptedResponder boxes;
    SettingsWindow settings;
    // Fails if the window was not connected to qApp, so the assumption that it comes wired to end
    // the program is tested too.
    QVERIFY(settings.endDetached);
    modal::Script script;
    bool stayedOpen = false;
    // The step runs while the press on the settings window's bsSkinButton2 is still in progress,
    // so the locals it captures by reference are alive.
    script.then([&](QDialog &dialog) {
        editOf(&dialog, 1)->setText(name);
        editOf(&dialog, 9)->setText(retail);
        testui::press(&dialog, "bsSkinButton1"); // 确定
        // A dialog still visible after 确定 has refused the input, and the step has to leave it with
        // 取消. The step returns Rejected either way, so success is judged by visibility, messages
        // and the table, not by that value.
        stayedOpen = dialog.isVisible();
        if (stayedOpen)
            testui::press(&dialog, "bsSkinButton2"); // 取消
        return int(QDialog::Rejected);
    });
    testui::press(&settings.window, "bsSkinButton2"); // 修改公司信息
    // Proves that the dialog came and the step ran; otherwise a refused case could look right
    // merely because nothing had happened to the row.
    QCOMPARE(script.pending(), 0);

    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(stayedOpen, !replaced);
    QCOMPARE(settings.programEnd.count(), replaced ? 1 : 0);
    // One row in both outcomes: a change replaces the row instead of adding a second, and a
    // refusal does not lose the old one. QCOMPARE leaves the test on a mismatch, so a missing row
    // stops here before after is dereferenced.
    QCOMPARE(companyRows(data.db()), 1);
    const std::optional<CompanyRow> after = CompanyRecord(data.db()).read();
    QCOMPARE(after->name, replaced ? name : sampleRow().name);
    // job is not touched in the dialog, so 1.2 has to survive a successful change as well as a
    // refusal.
    QCOMPARE(after->job, QStringLiteral("1.2"));
    // Nullness is compared first because a NULL read as a number gives 0 and would pass for a
    // stored zero.
    const QVariant stored = storedRetail(data.db());
    QCOMPARE(stored.isNull(), retailAfter.isNull());
    if (!retailAfter.isNull())
        QCOMPARE(stored.toDouble(), retailAfter.toDouble());
    // The settings window shows the row it handed over, each value in its own field.
    QCOMPARE(editOf(&settings.window, 7)->text(), sampleRow().bankname);
    QCOMPARE(editOf(&settings.window, 8)->text(), sampleRow().banknumber);
}

// Three minp texts per engine: 1.05 is stored, an empty text is stored as NULL, and 1.2.3 stops
// the creation altogether. minpAfter is null in the last two, so created has to tell them apart.
void TestCompany::createWritesRowOnce_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("minp");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QVariant>("minpAfter");

    for (const char *engine : {"sqlite", "postgres"}) {
        const QString e = QLatin1String(engine);
        QTest::newRow(qPrintable(e + QStringLiteral(": factor"))) << e << QStringLiteral("1.05") << true << QVariant(1.05);
        QTest::newRow(qPrintable(e + QStringLiteral(": empty factor"))) << e << QString() << true << QVariant();
        QTest::newRow(qPrintable(e + QStringLiteral(": two points"))) << e << QStringLiteral("1.2.3") << false << QVariant();
    }
}

void TestCompany::createWritesRowOnce()
{
    TESTDB_OPEN(scratch);
    QFETCH(QString, minp);
    QFETCH(bool, created);
    QFETCH(QVariant, minpAfter);
    ScratchDataModule data(scratch, shellCatalogue());
    QVERIFY(data.ready());

    // The column order the print headers and the price factors rely on.
    QCOMPARE(testdb::physicalColumns(data.db(), QStringLiteral("mycompany")), QStringList({"name", "noth", "address", "telephone", "fax", "postcode", "bankname",
                                 "banknumber", "retail", "job", "minp"}));

    msgbox::ScriptedResponder boxes;
    SettingsWindow settings;
    CompanyRow row = sampleRow();
    row.minp = minp;
    // Field numbers start at 1 and list indexes at 0, hence i - 1: field 1 gets the name, field 8
    // the banknumber. The three factors follow in fields 9 to 11.
    for (int i = 1; i <= 8; ++i)
        editOf(&settings.window, i)->setText(QStringList({row.name, row.noth, row.address, row.telephone, row.fax,
                                                          row.postcode, row.bankname, row.banknumber})[i - 1]);
    editOf(&settings.window, 9)->setText(row.retail);
    editOf(&settings.window, 10)->setText(row.job);
    editOf(&settings.window, 11)->setText(row.minp);
    testui::press(&settings.window, "bsSkinButton1");

    auto *createButton = testui::child<QPushButton>(&settings.window, "bsSkinButton1");
    QCOMPARE(boxes.texts(), QStringList{created ? QStringLiteral("设置成功。") : kSystemError});
    // The create button goes dead after a success and stays usable after a refusal, so the input
    // can be corrected and saved again.
    QCOMPARE(createButton->isEnabled(), !created);
    QCOMPARE(companyRows(data.db()), created ? 1 : 0);
    if (!created)
        return;
    const std::optional<CompanyRow> stored = CompanyRecord(data.db()).read();
    QCOMPARE(stored->banknumber, row.banknumber);
    // The factor was typed as text and is read back as text, so 1.3 must not return with extra
    // digits.
    QCOMPARE(stored->retail, QStringLiteral("1.3"));
    const QVariant storedMinp = sql::scalar(data.db(), QStringLiteral("SELECT minp FROM mycompany"));
    QCOMPARE(storedMinp.isNull(), minpAfter.isNull());
    if (!minpAfter.isNull())
        QCOMPARE(storedMinp.toDouble(), minpAfter.toDouble());
}

void TestCompany::createRefusesBeforeCheckingFields()
{
    TESTDB_OPEN(scratch);
    ScratchDataModule data(scratch, shellCatalogue());
    QVERIFY(data.ready());
    CompanyRecord(data.db()).create(sampleRow());

    msgbox::ScriptedResponder boxes;
    SettingsWindow settings; // every field empty
    // The fields are empty as well, which could be refused on its own account; getting the
    // already-set message instead shows that the existing row is looked for first.
    testui::press(&settings.window, "bsSkinButton1");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("对不起！你已经设置好。")});
    QCOMPARE(companyRows(data.db()), 1);
}

void TestCompany::changeWithoutRowRefused()
{
    TESTDB_OPEN(scratch);
    ScratchDataModule data(scratch, shellCatalogue());
    QVERIFY(data.ready());
    msgbox::ScriptedResponder boxes;
    modal::Script script; // no dialog may come
    SettingsWindow settings;
    // The script has no step queued, so a change dialog that opened in spite of the missing row
    // would be counted as unexpected.
    testui::press(&settings.window, "bsSkinButton2");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("对不起！你还没有设置公司信息请设置公司信息。")});
    QCOMPARE(script.unexpected(), 0);
}

void TestCompany::factorFieldsTakeNumberKeysAndEnterMovesOn()
{
    SettingsWindow settings;
    // QApplication::focusWidget() reports a widget only while one of the application's windows is
    // active, so the focus checks below need this wait.
    QApplication::setActiveWindow(&settings.window);
    QVERIFY(QTest::qWaitForWindowActive(&settings.window));

    QLineEdit *retail = editOf(&settings.window, 9);
    // The factor field drops the letters and the comma and keeps digits, points and the minus
    // sign, wherever they stand: nine keys leave the six characters 1.2.3-.
    QTest::keyClicks(retail, QStringLiteral("1a.2,x.3-"));
    QCOMPARE(retail->text(), QStringLiteral("1.2.3-")); // what is a number is decided on saving
    // The name field has no such filter; the letter stays.
    QTest::keyClicks(editOf(&settings.window, 1), QStringLiteral("a1"));
    QCOMPARE(editOf(&settings.window, 1)->text(), QStringLiteral("a1"));

    // Enter lands with the field's text selected: typing replaces it.
    editOf(&settings.window, 8)->setFocus();
    QTest::keyClick(editOf(&settings.window, 8), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), retail);
    QCOMPARE(retail->selectedText(), QStringLiteral("1.2.3-"));
    QTest::keyClicks(retail, QStringLiteral("1.5"));
    QCOMPARE(retail->text(), QStringLiteral("1.5"));
    // From the last field the focus goes on to the create button. Key_Enter is the keypad key and
    // Key_Return the main one, so the two presses in this test cover both.
    editOf(&settings.window, 11)->setFocus();
    QTest::keyClick(editOf(&settings.window, 11), Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), testui::child<QPushButton>(&settings.window, "bsSkinButton1"));
}

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included below because a
// class with Q_OBJECT is declared in a .cpp.
QTEST_MAIN(TestCompany)
#include "tst_company.moc"
