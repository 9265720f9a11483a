/*
 * Runs the settlement windows and the daily reports through their widgets on a fresh SQLite schema
 * per test, then checks both what the window shows and what the tables hold. Modal dialogs block
 * the call that opens them, so each test queues its answers in a modal::Script or
 * ScriptedResponder before the click that needs them. Settlements go from picking a document to
 * saving and then to a printed preview; reports go from listing to export or print. The amounts
 * are small enough to follow by hand from the seeded lines to the expected balances.
 */
#include "DailyReportWindow.h"
#include "PagedQueryModel.h"
#include "FinanceFixture.h"
#include "Frm_sellpayment.h"
#include "Frm_stockfinance.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "Settlement.h"
#include "SettlementGrid.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestWidgets.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace financefixture;
using namespace settlementgrid;
using testdb::rows;
using testui::child;
using testui::doubleClick;
using testui::doubleClickCell;
using testui::press;
using testui::text;
using testui::typeInto;

// The receipt, payment and daily-report windows driven as a user does, with
// the boxes and pickers answered by script.
class TestFinanceWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void receiptFromPickToDunningReport();
    void paymentFromPickToPrintedDetail();
    void dailyReportsExportAndPrint();
};

namespace {

// Picks the document, then the payment method.
void pickDocumentAndMethod(QWidget &w)
{
    // The picker runs inside the double-click, so its answer is queued first. The order matters
    // too: the document is chosen in bsSkinEdit2 before the method in bsSkinEdit3.
    modal::Script script;
    script.then(testui::pickRow(0));
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit2"));
    script.then(testui::pickRow(0));
    doubleClick(child<QLineEdit>(&w, "bsSkinEdit3"));
    // Nothing pending proves that both pickers really opened; a double-click that did nothing
    // would leave its step in the queue. QCOMPARE returns from this helper only, so the calling
    // test runs on after a failure here.
    QCOMPARE(script.pending(), 0);
}

} // namespace

void TestFinanceWindows::initTestCase()
{
    QVERIFY(testfiles::enterSourceTree());
    // A global that the windows share, set once before the first test runs.
    CurrentUserName = QStringLiteral("王五");
}

void TestFinanceWindows::receiptFromPickToDunningReport()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, financeCatalogue());
    // The customer owes 1500, while the two lines below have 750 and 500 open. The sale dates lie
    // in 2020, far more than 30 days before any run, so the result does not hang on the current
    // day.
    addCustomer(db, 1500, 5000, QStringLiteral("30"));
    addReceivable(db, 1, 1000, 250, QStringLiteral("2020-01-02"));
    addReceivable(db, 2, 500, 0, QStringLiteral("2020-01-02"));
    addPaymentMethod(db);
    msgbox::ScriptedResponder boxes;
    Tsellpayment w(db);
    w.show();
    pickDocumentAndMethod(w);
    QCOMPARE(text(&w, "bsSkinEdit2"), kCustomer);
    QCOMPARE(text(&w, "bsSkinEdit3"), QStringLiteral("现金"));
    QCOMPARE(w.grid()->lines().rowCount(), 100);
    QCOMPARE(w.cell(Already, 1), QStringLiteral("250"));

    // The whole open amount by double-click; the mark follows from it.
    doubleClickCell(*w.grid(), Settled, 1);
    // 1000 less the 250 already paid.
    QCOMPARE(w.cell(Amount, 1), QStringLiteral("750.00"));
    QCOMPARE(w.cell(Settled, 1), QStringLiteral("清"));
    // More than is open: one message when the cell is left, nothing marked.
    typeInto(*w.grid(), Amount, 2, QStringLiteral("900"));
    // 900 exceeds the 500 open on this line, so typing it must not set the mark.
    QCOMPARE(w.cell(Settled, 2), QString());
    // Moving to another cell is what triggers the check; the move is refused and the current
    // column goes back to the amount.
    w.grid()->setCurrentCell(Remark, 2);
    QCOMPARE(boxes.texts(), QStringList{Settlement::amountText()});
    QCOMPARE(w.grid()->currentColumn(), int(Amount));
    // Three backspaces remove the refused 900 before 200 is typed.
    typeInto(*w.grid(), Amount, 2, QStringLiteral("\b\b\b200"));
    // 750 on the first line and 200 on the second.
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel5")->text(), QStringLiteral("950.00"));
    QCOMPARE(child<QLabel>(&w, "bsSkinStdLabel7")->text(), QStringLiteral("1000.00"));

    // Drops the message about the amount, so the next comparison sees just the boxes of the save.
    // The yes is for the question that comes before it.
    boxes.clear();
    boxes.answer(true);
    press(&w, "bsSkinButton3");
    QCOMPARE(boxes.texts(), QStringList({Settlement::questionText(), Settlement::successText()}));
    QVERIFY(text(&w, "bsSkinEdit1").startsWith(QStringLiteral("sf_")));
    // The second line is paid in part, 200 of 500, and is stored without the mark.
    QCOMPARE(rows(db, "SELECT seid, ontotal, yesno FROM sellpayment ORDER BY seid"),
             QStringList({"1|750|清", "2|200|"}));
    // The balance falls by what was received: 1500 less 950.
    QCOMPARE(rows(db, "SELECT ArrearCash FROM clienttable2"), QStringList{"550"});
    // A saved receipt cannot be saved a second time from the same window.
    QVERIFY(!testui::enabled(&w, "bsSkinButton3"));

    // The dunning report lists the line still open.
    boxes.answer(true);
    modal::Script script;
    QString title;
    int pages = 0;
    script.then(testui::readPreview(&title, &pages));
    press(&w, "bsSkinButton7");
    QCOMPARE(pages, 1);

    // After a success 退出 closes at once; after 新增 it asks again.
    boxes.clear();
    QVERIFY(w.close());
    QVERIFY(boxes.texts().isEmpty());
    // The successful close hid the window, so it is shown again before a new entry is begun. No
    // yes is queued this time, and the close is refused.
    w.show();
    press(&w, "bsSkinButton1");
    QVERIFY(!w.close());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("你确认不保存记录吗？")});
}

void TestFinanceWindows::paymentFromPickToPrintedDetail()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, financeCatalogue());
    // The balance of 900 equals the two open lines, 300 and 600.
    addSupplier(db, 900);
    addPayable(db, 1, 300);
    addPayable(db, 2, 600);
    addPaymentMethod(db, QStringLiteral("转账"));
    msgbox::ScriptedResponder boxes;
    Tstockfinance w(db);
    pickDocumentAndMethod(w);
    QCOMPARE(text(&w, "bsSkinEdit2"), kSupplier);
    doubleClickCell(*w.grid(), Settled, 1);
    typeInto(*w.grid(), Amount, 2, QStringLiteral("200"));
    boxes.answer(true);
    press(&w, "bsSkinButton3");
    QVERIFY(boxes.sawText(Settlement::successText()));
    // Each payable line keeps paid and owed in step: 200 paid of 600 leaves 400. The supplier's
    // balance drops from 900 to 400 as well.
    QCOMPARE(rows(db, "SELECT stid, alreadytotal, owetotal FROM stockfinance ORDER BY stid"),
             QStringList({"1|300|0", "2|200|400"}));
    QCOMPARE(rows(db, "SELECT ArrearCash FROM suppliertable2"), QStringList{"400"});

    // 进货明细 lists every line of the receipt and prints them.
    modal::Script script;
    int listed = 0;
    int pages = 0;
    // The count is taken while the dialog is open, as the dialog is not available after the step.
    // The press opens the preview from inside this step, which is why a second step is queued
    // behind it.
    script.then([&listed](QDialog &dialog) {
        listed = static_cast<Tstock_fin_de &>(dialog).rowCount();
        press(&dialog, "bsSkinButton1");
        return int(QDialog::Rejected);
    });
    script.then(testui::readPreview(nullptr, &pages));
    w.grid()->setCurrentCell(DocNo, 1);
    press(&w, "bsSkinButton7");
    QCOMPARE(listed, 2);
    QCOMPARE(pages, 1);
}

void TestFinanceWindows::dailyReportsExportAndPrint()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, financeCatalogue());
    // No dates are typed into the report windows, so the rows carry today's date to fall into the
    // range they start with.
    const QString today = sql::dateText(QDate::currentDate());
    // Zero padding makes the text order of the numbers equal to their counting order, SE_001 to
    // SE_120, so the last row can be named in advance.
    for (int i = 1; i <= 120; ++i) {
        sql::exec(db,
                  QStringLiteral("INSERT INTO sellclient (srtime, client, model, company, depot, quantity, yesprice, "
                                 "noprice, total, srid) VALUES (?, ?, '6204', 'SKF', '一号库', 1, 117, 100, 117, ?)"),
                  {today, kCustomer, QStringLiteral("SE_%1").arg(i, 3, 10, QLatin1Char('0'))});
    }
    msgbox::ScriptedResponder boxes;
    Tselldate sales(db);
    press(&sales, "bsSkinButton1");
    // A page listed, the total over the whole range; the rest as it scrolls.
    QCOMPARE(sales.listedRows(), PagedQueryModel::defaultPageSize);
    // The total is awaited because it may arrive after the first page. It covers 120 sales of 117,
    // which is 14040, and not just the rows listed so far.
    QVERIFY(testui::waitForTotals(&sales));
    QCOMPARE(text(&sales, "bsSkinEdit1"), QStringLiteral("14040.00"));
    // Row 120 is read before the rows are counted again: the count was one page before this read
    // and is 120 after it.
    QCOMPARE(sales.cell(1, 120), QStringLiteral("SE_120"));
    QCOMPARE(sales.cell(0, 120), QStringLiteral("120"));
    QCOMPARE(sales.listedRows(), 120);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("日报.xlsx"));
    // Used for both exports. It holds the path by reference, so file has to outlive each dialog
    // that the script answers.
    const auto chooseFile = [&file](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(file);
        dialog.accept();
        return int(QDialog::Accepted);
    };
    modal::Script script;
    script.then(chooseFile);
    press(&sales, "bsSkinButton2");
    QVERIFY(boxes.sawText(DailyReportWindow::exportedText()));
    // The button goes off after a successful export; listing again turns it back on, as the second
    // export below needs.
    QVERIFY(!testui::enabled(&sales, "bsSkinButton2"));
    QProcess python;
    // Debian's python, with python3-openpyxl.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
                                 "print(ws.max_row, ws['A1'].value, ws['B1'].value, ws['B121'].value, "
                                 "''.join(c.data_type for c in ws[121]), ws['H121'].value)"),
                  file});
    // 121 rows are the titles and 120 sales. The letters are openpyxl's cell types, n for number,
    // s for text and d for date, one for each of the 11 columns of the last row.
    QVERIFY(python.waitForFinished());
    // Each column as the statement types it: numbers as numbers, the model
    // 6204 as text like every model, the sale's day as a date.
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
             QStringLiteral("121 序号 销售单号 SE_120 nsssnnnnssd 117"));

    // Over an existing file only after Yes; No leaves it as it was.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    press(&sales, "bsSkinButton1");
    // With no yes queued, the overwrite question counts as declined.
    boxes.clear();
    script.then(chooseFile);
    press(&sales, "bsSkinButton2");
    QCOMPARE(boxes.texts(), QStringList{DailyReportWindow::overwriteText(file)});
    // A declined export leaves the button on, so the user can try again with another name.
    QVERIFY(testui::enabled(&sales, "bsSkinButton2"));
    QFile again(file);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), before);

    // The receipts report prints what it lists and empties list and table.
    sql::exec(db, QStringLiteral("INSERT INTO sellpayment (sellpay, client, sellno, total, ontotal, alreadytotal, "
                                 "sellpaytime, seid) VALUES ('sf_1', ?, 'SE_1', 100, 30, 50, ?, 1)"),
              {kCustomer, today});
    Tsellpaydate receipts(db);
    press(&receipts, "bsSkinButton1");
    // What is left after this receipt: 100 less 50 paid before and 30 paid now.
    QCOMPARE(receipts.cell(5, 1), QStringLiteral("20"));
    QVERIFY(testui::waitForTotals(&receipts));
    QCOMPARE(text(&receipts, "bsSkinEdit1"), QStringLiteral("30.00"));
    int pages = 0;
    script.then(testui::readPreview(nullptr, &pages));
    press(&receipts, "bsSkinButton2");
    QCOMPARE(pages, 1);
    // Both places are checked after the preview, the grid row and the table the print goes
    // through; the button is off because nothing is left to print.
    QCOMPARE(receipts.cell(1, 1), QString());
    QVERIFY(rows(db, "SELECT * FROM sellpayprint").isEmpty());
    QVERIFY(!testui::enabled(&receipts, "bsSkinButton2"));
}

// The test class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below
// for the program to link.
QTEST_MAIN(TestFinanceWindows)
#include "tst_finance_windows.moc"
