/*
 * Checks the login log from the query for one day, through the window that shows it, to the
 * printed pages. Logins are stored as text without leading zeros, such as 2026-1-1 9:03:07, which
 * makes days easy to confuse, so the query is tried with neighbouring dates on two engines. The
 * window and print tests use SQLite alone. What the window holds in currentRows is what gets
 * printed, so these tests follow that list as well as the grid.
 */
#include "DataModuleFixture.h"
#include "Frm_tips_time.h"
#include "LoginLogQuery.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PdfText.h"
#include "ShellFixture.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "Tips_print.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

class TestTipsTime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void dayMatchesExactly_data();
    void dayMatchesExactly();
    void windowQueriesTheDay();
    void printBeforeQueryPreviewsWholeLog();
    void printedLogInPdf();
};

namespace {

// Without a last argument the value is an invalid QVariant, which stands for null: a login with no
// logout.
void addLogin(Database &db, const QString &user, const QString &first, const QVariant &last = {})
{
    sql::exec(db, QStringLiteral("INSERT INTO Tips (username, firsttime, lasttime) VALUES (?, ?, ?)"),
              QVariantList{user, first, last});
}

// Sorting makes the comparison independent of the order in which the query returns its rows. It is
// a text sort, so expected lists must put 23:59:59 before 9:03:07, because 2 sorts before 9.
QStringList firstTimes(const QList<QVariantMap> &rows)
{
    QStringList times;
    for (const QVariantMap &row : rows)
        times << row.value(QStringLiteral("firsttime")).toString();
    times.sort();
    return times;
}

// Prepares an expected time for the search in the PDF text, where the checks count on there being
// no spaces: "2026-1-5 9:00:07" becomes "2026-1-59:00:07".
QString noBlanks(QString s)
{
    return s.remove(QLatin1Char(' '));
}

} // namespace

void TestTipsTime::initTestCase()
{
    // The layouts are read from Report/ under the working directory.
    QVERIFY(testfiles::enterSourceTree());
}

void TestTipsTime::dayMatchesExactly_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("expected");

    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
        // Returns a pointer because a plain auto return type would try to copy the QTestData,
        // which cannot be copied. The engine in front keeps the row names of the two engines
        // apart.
        auto row = [&](const char *name) { return &QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(name))); };
        *row("day 1 lists neither the 10th to 19th nor November 1")
            << engine << QDate(2026, 1, 1) << QString()
            << QStringList{QStringLiteral("2026-1-1 23:59:59"), QStringLiteral("2026-1-1 9:03:07")};
        *row("day 10 alone") << engine << QDate(2026, 1, 10) << QString() << QStringList{QStringLiteral("2026-1-10 8:00:00")};
        *row("November 1 is not January 11") << engine << QDate(2026, 11, 1) << QString()
                                              << QStringList{QStringLiteral("2026-11-1 9:00:00")};
        *row("one user, name trimmed") << engine << QDate(2026, 1, 1) << QStringLiteral(" 张三 ")
                                        << QStringList{QStringLiteral("2026-1-1 9:03:07")};
        *row("a name no row has") << engine << QDate(2026, 1, 1) << QStringLiteral("赵六") << QStringList{};
        *row("a name that is SQL stays a name") << engine << QDate(2026, 1, 1) << QStringLiteral("x' OR '1'='1")
                                                 << QStringList{};
        *row("a day without logins") << engine << QDate(2026, 1, 2) << QString() << QStringList{};
    }
}

void TestTipsTime::dayMatchesExactly()
{
    QFETCH(QDate, day);
    QFETCH(QString, user);
    QFETCH(QStringList, expected);
    // The macro declares db as well as scratch.
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    // A bare prefix search for 2026-1-1 would find five of these six rows, since the 10th, 12th
    // and 19th begin the same way. Only the first two belong to January 1.
    addLogin(db, QStringLiteral("张三"), QStringLiteral("2026-1-1 9:03:07"), QStringLiteral("2026-1-1 17:00:00"));
    addLogin(db, QStringLiteral("李四"), QStringLiteral("2026-1-1 23:59:59"));
    addLogin(db, QStringLiteral("张三"), QStringLiteral("2026-1-10 8:00:00"));
    addLogin(db, QStringLiteral("王五"), QStringLiteral("2026-1-12 7:00:00"));
    addLogin(db, QStringLiteral("李四"), QStringLiteral("2026-1-19 10:00:00"));
    addLogin(db, QStringLiteral("张三"), QStringLiteral("2026-11-1 9:00:00"));

    // An empty user stands for everybody. A given name is trimmed by the query, so the row with
    // blanks around the name still finds its login.
    QCOMPARE(firstTimes(LoginLogQuery(db).dayRows(day, user)), expected);
}

void TestTipsTime::windowQueriesTheDay()
{
    TESTDB_OPEN_SQLITE(scratch);
    // Must exist before the window, which is built without a database argument and so depends on
    // the global data module.
    ScratchDataModule module(scratch, shellCatalogue());
    QVERIFY(module.ready());
    Database &db = module.db();
    insertUser(db, QStringLiteral("QV001"), QStringLiteral("张三"), QStringLiteral("x"));
    insertUser(db, QStringLiteral("QV002"), QStringLiteral("李四"), QStringLiteral("x"));
    addLogin(db, QStringLiteral("张三"), QStringLiteral("2026-1-1 9:03:07"), QStringLiteral("2026-1-1 17:00:00"));
    addLogin(db, QStringLiteral("李四"), QStringLiteral("2026-1-1 10:00:00"));
    addLogin(db, QStringLiteral("张三"), QStringLiteral("2026-1-11 8:00:00"));

    msgbox::ScriptedResponder boxes;
    Ttips_time w; // on dm->Database1, as the main menu opens it
    // The constructor has to publish the window in the global tips_time.
    QCOMPARE(tips_time, &w);
    QCOMPARE(w.windowTitle(), QStringLiteral("日志文件"));
    w.show();
    auto *users = w.findChild<QComboBox *>(QStringLiteral("bsSkinComboBox1"));
    auto *day = w.findChild<QDateEdit *>(QStringLiteral("bsSkinDateEdit1"));
    auto *grid = w.findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    // Stops here if a name has changed, before the pointers are used.
    QVERIFY(users && day && grid);
    QCOMPARE(users->count(), 2);
    QCOMPARE(users->itemText(1), QStringLiteral("李四"));
    // No user is preselected, so a query started right away covers everybody.
    QVERIFY(users->currentText().isEmpty());
    QCOMPARE(grid->rowCount(), 0);         // empty until the first query
    QCOMPARE(w.currentRows().size(), 3);   // but the whole log is there to print
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("         登录时间"));

    // It slides up into the bottom right corner.
    QTRY_COMPARE(w.height(), 456);
    // Read only once the height has settled. QRect::right() is left + width - 1, so on an area
    // 1920 wide starting at 0 the limit is 1919 and the window ends at 1917.
    QCOMPARE(w.geometry().right(), w.screen()->availableGeometry().right() - 2);

    day->setDate(QDate(2026, 1, 1));
    // setEditText works only on an editable combo box, so a user can also ask for a name that is
    // not in the list, as the next query does.
    users->setEditText(QStringLiteral("张三"));
    testui::press(&w, "bsSkinButton2");
    // One of three rows is left: the user drops the login of 10:00:00 and the day drops the one of
    // January 11.
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("张三"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("2026-1-1 9:03:07"));
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("2026-1-1 17:00:00"));
    QVERIFY(boxes.shown().isEmpty());

    users->setEditText(QStringLiteral("赵六"));
    testui::press(&w, "bsSkinButton2");
    // A query that succeeds but finds nothing does empty the grid, unlike one that fails.
    QCOMPARE(grid->rowCount(), 0);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("系统信息"));
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("没有找到相应的记录! "));
    QCOMPARE(boxes.shown()[0].icon, msgbox::Icon::Information);

    // A failing query keeps the last result on screen and for the print.
    users->setEditText(QString());
    testui::press(&w, "bsSkinButton2");
    QCOMPARE(grid->rowCount(), 2);
    // Makes the next query fail. Nothing later in this test may rely on reading Tips.
    sql::exec(db, QStringLiteral("DROP TABLE Tips"));
    boxes.clear();
    testui::press(&w, "bsSkinButton2");
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].kind, msgbox::Kind::Error);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(w.currentRows().size(), 2);

    boxes.clear();
    // The answer has to be in place before the press, because the question is asked and answered
    // inside it.
    boxes.answer(false);
    testui::press(&w, "bsSkinButton3");
    QVERIFY(w.isVisible());
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("确认"));
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("你确定要退出日志文件吗？"));
    boxes.answer(true);
    testui::press(&w, "bsSkinButton3");
    QVERIFY(!w.isVisible());
}

void TestTipsTime::printBeforeQueryPreviewsWholeLog()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, shellCatalogue());
    // The remainder keeps the day between 1 and 28: i = 27 gives the 28th and i = 28 starts again
    // at the 1st.
    for (int i = 0; i < 40; ++i)
        addLogin(scratch.db(), QStringLiteral("张三"), QStringLiteral("2026-1-%1 9:00:00").arg(i % 28 + 1));

    msgbox::ScriptedResponder boxes;
    Ttips_time w(scratch.db());
    QVERIFY(w.companyName().isEmpty()); // no company row yet: an empty head, no failure
    QString title;
    int pages = 0;
    modal::Script script;
    // Queued before the press, since the preview is modal and the press returns only after it has
    // closed. The step fills title and pages through the pointers.
    script.then(testui::readPreview(&title, &pages));
    testui::press(&w, "bsSkinButton1");
    // A step still pending would mean that the preview never opened, and title and pages would
    // hold their starting values.
    QCOMPARE(script.pending(), 0);
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(title, QStringLiteral("日志文件打印"));
    QCOMPARE(pages, 2); // 40 rows at 34 to an A4 page
}

void TestTipsTime::printedLogInPdf()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, shellCatalogue());
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name) VALUES (?)"), QVariantList{QStringLiteral("泽尔莫拉轴承有限公司")});
    QStringList logins;
    for (int i = 0; i < 40; ++i) {
        // The minute is padded to two digits, from 9:00:07 to 9:39:07, so each login has a time of
        // its own that can be counted in the PDF.
        const QString first = QStringLiteral("2026-1-5 9:%1:07").arg(i, 2, 10, QLatin1Char('0'));
        logins << first;
        // The last one never logged out.
        addLogin(db, i % 2 ? QStringLiteral("李四") : QStringLiteral("张三"), first,
                 i == 39 ? QVariant() : QVariant(QStringLiteral("2026-1-5 18:%1:00").arg(i, 2, 10, QLatin1Char('0'))));
    }

    msgbox::ScriptedResponder boxes;
    Ttips_time w(db);
    // Built from the window's rows and head, as a print needs them, but without going through the
    // button and its preview.
    TTips_print print(w.currentRows(), w.companyName());
    // Fixes the date, so that the expected print date does not depend on the day the test runs.
    print.setPrintDate(QDate(2026, 1, 6));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tips.pdf"));
    QString error;
    QVERIFY2(print.printToPdf(pdf, &error), qPrintable(error));

    const QStringList pages = pdftext::pages(pdf, &error);
    QVERIFY2(pages.size() == 2, qPrintable(error + pages.join(QStringLiteral("\n----\n"))));
    // The head, the column titles and the page count have to be repeated on both pages; only the
    // page number changes, as p + 1.
    for (int p = 0; p < 2; ++p) {
        const QString &page = pages[p];
        for (const QString &expected :
             {QStringLiteral("泽尔莫拉轴承有限公司"), QStringLiteral("日志文件"), QStringLiteral("打印时间：2026-1-6"),
              QStringLiteral("共2页"), QStringLiteral("第%1页").arg(p + 1), QStringLiteral("用户名"),
              QStringLiteral("进入系统时间"), QStringLiteral("退出系统时间")})
            QVERIFY2(page.contains(expected), qPrintable(expected + QStringLiteral(" missing from\n") + page));
    }
    const QString all = pages.join(QString());
    // Exactly one hit each means that no row is lost or doubled at the page break. The logout
    // times cannot be mistaken for logins, as they all lie in hour 18.
    for (const QString &first : logins)
        QVERIFY2(all.count(noBlanks(first)) == 1, qPrintable(first));
    QVERIFY(pages[0].contains(QStringLiteral("张三")) && pages[0].contains(QStringLiteral("李四")));
    // Index 33 is the 34th row, the last that fits on the first page. Index 34 has to open the
    // second, so the print must keep the order of the log.
    QVERIFY(pages[0].contains(noBlanks(QStringLiteral("2026-1-5 18:33:00"))));
    QVERIFY(!pages[0].contains(noBlanks(logins[34])) && pages[1].contains(noBlanks(logins[34])));
    QVERIFY(boxes.shown().isEmpty());
}

QTEST_MAIN(TestTipsTime)
#include "tst_tips_time.moc"
