/*
 * Writes real .xls and .xlsx files into temporary folders and reads them back as typed text, so a
 * cell stored with the wrong type shows up as a wrong prefix. Tests that go through exportToXls
 * first set up a ScriptedResponder and queue a step in a modal::Script, because the export opens a
 * file dialog and may show a message before it returns. The others build a workbook directly or
 * with workbookOf and call saveAs, or check file names, single values and column kinds with no
 * file at all. No data passes between tests, but the umask belongs to the whole process and has to
 * be put back.
 */
#include "GridExport.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PagedQueryModel.h"
#include "Sql.h"
#include "SpreadsheetValue.h"
#include "TestDatabase.h"
#include "XlsText.h"
#include "XlsWorkbook.h"
#include "XlsxText.h"
#include "XlsxWorkbook.h"

#include <QFile>
#include <QFileDialog>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The second row carries the edge cases: an apostrophe and a percent sign in text, a negative
// number, and an invalid QVariant that has to come back as an empty cell rather than as 0.
void fillBearingList(QStandardItemModel &model)
{
    model.setColumnCount(3);
    model.setHorizontalHeaderLabels({QStringLiteral("型号"), QStringLiteral("数量"), QStringLiteral("单价")});
    // Values are set as variants under EditRole so that 12 stays an int and 3.5 a double; items
    // built from strings would hand the export text. appendRow gives the three items to the model,
    // which deletes them.
    const auto row = [&model](const QString &name, const QVariant &qty, const QVariant &price) {
        auto *a = new QStandardItem;
        a->setData(name, Qt::EditRole);
        auto *b = new QStandardItem;
        b->setData(qty, Qt::EditRole);
        auto *c = new QStandardItem;
        c->setData(price, Qt::EditRole);
        model.appendRow({a, b, c});
    };
    row(QStringLiteral("深沟球轴承 6204"), 12, 3.5);
    row(QStringLiteral("O'Neil 50%"), -2, QVariant());
}

// The step first checks that the dialog proposes a name ending in "myfile" and rejects it
// otherwise, so a changed default name makes the export return false and fails the calling test.
// The path is captured by value because the step runs later, when the dialog opens.
modal::Script::Step chooseFile(const QString &path)
{
    return [path](QDialog &dialog) {
        // The cast is unchecked, so this step may be queued only where the next dialog is a
        // QFileDialog.
        auto &files = static_cast<QFileDialog &>(dialog);
        // value(0) gives an empty string when nothing is selected, which also ends in a rejection.
        if (!files.selectedFiles().value(0).endsWith(QStringLiteral("myfile")))
            return int(QDialog::Rejected);
        files.selectFile(path);
        dialog.accept();
        return int(QDialog::Accepted);
    };
}

} // namespace

class TestXlsExport : public QObject
{
    Q_OBJECT
private slots:
    void fileNameRule_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // The rows pin down a rule on the last three letters, without regard to case or to a dot:
        // "abcxls" already ends in xls and stays, while "a.xlsx" ends in "lsx" and gains a second
        // suffix.
        QTest::newRow("plain") << "list" << "list.xls";
        QTest::newRow("upper case kept") << "report.XLS" << "report.XLS";
        QTest::newRow("ends in xls") << "abcxls" << "abcxls";
        QTest::newRow("xlsx") << "a.xlsx" << "a.xlsx.xls";
    }
    void fileNameRule()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(gridexport::xlsFileName(chosen), written);
    }

    void exportedGridReadsBackWithXlrd()
    {
        QTemporaryDir dir;
        QStandardItemModel model;
        fillBearingList(model);
        msgbox::ScriptedResponder boxes;
        modal::Script script;
        // The step has to be queued before the export, which does not return until its dialog is
        // closed. The path has no suffix, so finding list.xls afterwards also shows that the
        // naming rule was applied.
        script.then(chooseFile(dir.filePath(QStringLiteral("list"))));
        QVERIFY(gridexport::exportToXls(nullptr, model, gridexport::Announce::Success));
        // Nothing left pending proves that the dialog really opened and used the step.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("导出成功! ")});
        QCOMPARE(boxes.shown().constFirst().title, QStringLiteral("系统信息"));
        // Type 1 is text, 2 a number, 0 an empty cell.
        QCOMPARE(xlstext::rows(dir.filePath(QStringLiteral("list.xls"))),
                 (QStringList{QStringLiteral("1:型号\t1:数量\t1:单价"),
                              QStringLiteral("1:深沟球轴承 6204\t2:12.0\t2:3.5"),
                              QStringLiteral("1:O'Neil 50%\t2:-2.0\t0:")}));
    }

    // Both halves share one responder. It must still be empty after the cancelled export, so that
    // the single box counted at the end belongs to the failed one.
    void cancelledOrFailedExportShowsNoSuccess()
    {
        QStandardItemModel model;
        fillBearingList(model);
        msgbox::ScriptedResponder boxes;
        {
            // The inner scope ends this script before the second one is created.
            modal::Script script;
            script.then([](QDialog &dialog) {
                dialog.reject();
                return int(QDialog::Rejected);
            });
            QVERIFY(!gridexport::exportToXls(nullptr, model, gridexport::Announce::Success));
        }
        QVERIFY(boxes.shown().isEmpty());

        QTemporaryDir dir;
        modal::Script script;
        // The folder "missing" is never created, so the dialog is accepted but the file cannot be
        // written.
        script.then(chooseFile(dir.filePath(QStringLiteral("missing/list"))));
        QVERIFY(!gridexport::exportToXls(nullptr, model, gridexport::Announce::Success));
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().constFirst().kind, msgbox::Kind::Error);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/list.xls"))));
    }

    // What a spreadsheet makes of typed text; text that would lose something
    // as a number stays text.
    void typedTextAsTheSpreadsheetTakesIt_data()
    {
        QTest::addColumn<QString>("text");
        // The kind is s for text, n for a number and d for a date; the format part is left out
        // when the value has none. "1,234.50" thus becomes n:1234.5|#,##0.00.
        QTest::addColumn<QString>("taken"); // kind:value|format

        QTest::newRow("whole") << "12" << "n:12";
        QTest::newRow("negative") << "-3" << "n:-3";
        QTest::newRow("decimal") << "12.5" << "n:12.5";
        QTest::newRow("trailing zero kept in view") << "12.50" << "n:12.5|0.00";
        QTest::newRow("thousands") << "1,234.50" << "n:1234.5|#,##0.00";
        QTest::newRow("thousands whole") << "-12,345,678" << "n:-12345678|#,##0";
        QTest::newRow("exponent") << "1.5E15" << "n:1.5e+15";
        QTest::newRow("point first") << ".5" << "n:0.5";
        QTest::newRow("zero") << "0" << "n:0";
        // QString::number would print a negative zero as "-0", so this row also demands that the
        // sign is dropped.
        QTest::newRow("minus zero") << "-0" << "n:0";
        QTest::newRow("blanks around") << " 7 " << "n:7";
        QTest::newRow("model number") << "6204" << "n:6204";
        // A general cell shows twelve digits or more in exponent form, hence the explicit format
        // 0, which the four-digit 6204 does not need.
        QTest::newRow("long whole kept in view") << "123456789012" << "n:123456789012|0";
        QTest::newRow("leading zeros") << "007" << "s:007";
        QTest::newRow("phone") << "0571-88886666" << "s:0571-88886666";
        QTest::newRow("plus sign") << "+8613912345678" << "s:+8613912345678";
        // Spreadsheets keep 15 significant digits, so a sixteenth could be lost if this became a
        // number.
        QTest::newRow("sixteen digits") << "6222021234567890" << "s:6222021234567890";
        QTest::newRow("document number") << "SE_20260101001" << "s:SE_20260101001";
        QTest::newRow("model") << "6204-2RS" << "s:6204-2RS";
        QTest::newRow("bad grouping") << "1,23" << "s:1,23";
        QTest::newRow("two points") << "1.2.3" << "s:1.2.3";
        QTest::newRow("percent") << "5%" << "s:5%";
        // A lone blank is text and keeps its blank; the empty string below is the Empty kind and
        // yields no prefix at all.
        QTest::newRow("blank") << " " << "s: ";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("date") << "2026-01-05" << "d:2026-01-05 00:00:00|yyyy-mm-dd";
        QTest::newRow("date and time") << "2026-01-05 08:30:15" << "d:2026-01-05 08:30:15|yyyy-mm-dd hh:mm:ss";
        QTest::newRow("no such day") << "2026-13-45" << "s:2026-13-45";
        QTest::newRow("before 1900") << "1899-12-31" << "s:1899-12-31";
    }
    void typedTextAsTheSpreadsheetTakesIt()
    {
        QFETCH(QString, text);
        QFETCH(QString, taken);
        const SpreadsheetValue v = SpreadsheetValue::read(text);
        QString got;
        switch (v.kind) {
        case SpreadsheetValue::Kind::Empty:
            break;
        case SpreadsheetValue::Kind::Text:
            got = QStringLiteral("s:") + v.text;
            break;
        case SpreadsheetValue::Kind::Number:
            // Fifteen digits print 123456789012 in full; the default of six would give
            // 1.23457e+11.
            got = QStringLiteral("n:") + QString::number(v.number, 'g', 15);
            break;
        // Both kinds are printed with a time, so a plain date shows 00:00:00 and the two differ
        // here by their format alone.
        case SpreadsheetValue::Kind::Date:
        case SpreadsheetValue::Kind::DateTime:
            got = QStringLiteral("d:") + v.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            break;
        }
        if (!v.format.isEmpty())
            got += QLatin1Char('|') + v.format;
        QCOMPARE(got, taken);
    }

    // The written sheet read back by another program: each column alike,
    // amounts, quantities and ranks numbers that can be summed, every model
    // and code text however it looks, dates dates; a cell that is not what
    // its column holds stays text.
    void xlsxCellsReadBackWithOpenpyxl()
    {
        if (!xlsxtext::readerAvailable())
            QSKIP("python3-openpyxl is not installed");
        XlsxWorkbook workbook;
        using Column = SpreadsheetColumn;
        // The column kind decides how a string is stored: "32021" stays text in the second column,
        // while "1" becomes a number in the first.
        workbook.setColumns({Column::Number, Column::Text, Column::Number, Column::Text, Column::Date});
        // The last title looks like a date and stands above a date column, yet has to stay text:
        // titles do not follow the column kind.
        workbook.addTitles({QStringLiteral("总排名"), QStringLiteral("型号"), QStringLiteral("销售总额"),
                            QStringLiteral("单号"), QStringLiteral("2026-01-05")});
        workbook.addRow({QStringLiteral("1"), QStringLiteral("6205-ZZ"), QStringLiteral("1,234.50"),
                         QStringLiteral("SE_20260101001"), QStringLiteral("2026-01-05")});
        workbook.addRow({QStringLiteral("2"), QStringLiteral("32021"), QStringLiteral("-3"), QStringLiteral("1001"),
                         QStringLiteral("2026-13-45")});
        // Three exceptions in one row: words in a number column stay text, a null string leaves
        // the cell empty, and a value with a time in a date column gets the longer format.
        workbook.addRow({QStringLiteral("3"), QStringLiteral("007"), QStringLiteral("未结"), QString(),
                         QStringLiteral("2026-02-01 08:30:15")});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("排行.xlsx"));
        QString error;
        QVERIFY2(workbook.saveAs(path, &error), qPrintable(error));
        QCOMPARE(xlsxtext::rows(path),
                 (QStringList{QStringLiteral("s:总排名\ts:型号\ts:销售总额\ts:单号\ts:2026-01-05"),
                              QStringLiteral("n:1\ts:6205-ZZ\tn:1234.5|#,##0.00\ts:SE_20260101001\t"
                                             "d:2026-01-05 00:00:00|yyyy-mm-dd"),
                              QStringLiteral("n:2\ts:32021\tn:-3\ts:1001\ts:2026-13-45"),
                              QStringLiteral("n:3\ts:007\ts:未结\t\td:2026-02-01 08:30:15|yyyy-mm-dd hh:mm:ss")}));

        // A folder that cannot be written: the cause in Chinese, nothing left behind.
        const QString blocked = dir.filePath(QStringLiteral("missing/排行.xlsx"));
        QVERIFY(!workbook.saveAs(blocked, &error));
        QVERIFY2(error.startsWith(QStringLiteral("原因：")), qPrintable(error));
        QVERIFY(!QFile::exists(blocked));
    }

    // An export lands as any file the user writes: a new one with what the
    // umask leaves of rw-rw-rw-, one written over keeps its mode; .xls and
    // .xlsx alike.
    void exportsHonourTheUmask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("022") << 0022;
        QTest::newRow("002 (a shared folder)") << 0002;
        QTest::newRow("077") << 0077;
    }
    void exportsHonourTheUmask()
    {
        QFETCH(int, mask);
        // The mask applies to the whole process, and a failed check returns from the function at
        // once. The modes are therefore collected first and checked after the mask is restored; a
        // check in between could leave later tests running under the wrong mask.
        const mode_t before = ::umask(mode_t(mask));
        // 07777 strips the file type bits so that the result compares with plain permissions. A
        // file that cannot be examined gives -1, which matches no expected mode.
        const auto modeOf = [](const QString &path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        QTemporaryDir dir;
        XlsxWorkbook xlsx;
        xlsx.addRow({QStringLiteral("6204")});
        XlsWorkbook xls;
        xls.addRow({QStringLiteral("6204")});
        const QString xlsxPath = dir.filePath(QStringLiteral("a.xlsx"));
        const QString xlsPath = dir.filePath(QStringLiteral("a.xls"));
        QString error;
        const bool written = xlsx.saveAs(xlsxPath, &error) && xls.saveAs(xlsPath, &error);
        const int newXlsx = modeOf(xlsxPath);
        const int newXls = modeOf(xlsPath);
        ::chmod(QFile::encodeName(xlsxPath).constData(), 0640);
        // The file was set to 0640 just before. New files get 0644, 0664 or 0600 under the three
        // masks, so 0640 can only come from keeping the old mode.
        const bool again = xlsx.saveAs(xlsxPath, &error);
        const int keptXlsx = modeOf(xlsxPath);
        ::umask(before);
        QVERIFY2(written && again, qPrintable(error));
        // For mask 022 this is 0666 & ~0022 = 0644.
        QCOMPARE(newXlsx, 0666 & ~mask);
        QCOMPARE(newXls, 0666 & ~mask);
        QCOMPARE(keptXlsx, 0640);
    }

    // A list read from a statement writes each column as the statement
    // types it, on either engine: models stay text however they look,
    // quantities and prices are numbers, days and times date cells (SQLite
    // hands its dates over as text).
    void xlsColumnsFollowTheStatement_data() { testdb::addEngineRows(); }
    void xlsColumnsFollowTheStatement()
    {
        TESTDB_OPEN(scratch);
        Database &db = scratch.db();
        const bool sqlite = scratch.engine() == QLatin1String("sqlite");
        // The price column needs a floating type by name on each engine, because its declared type
        // is what the export goes by.
        sql::exec(db, QStringLiteral("CREATE TABLE exportlist (id INTEGER, model VARCHAR(30), quantity INTEGER, "
                                     "price %1, day DATE, stamp TIMESTAMP)")
                          .arg(sqlite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION")));
        // The price 12 is written as a whole number but must read back as 12.0, and the NULL stamp
        // as an empty cell.
        sql::exec(db, QStringLiteral("INSERT INTO exportlist VALUES (1, '6205-ZZ', 2, 3.5, '2026-01-05', "
                                     "'2026-01-05 12:00:00'), (2, '32021', 10, 12, '2026-01-06', NULL)"));
        PagedQueryModel model(db);
        PagedStatement listing;
        listing.select = QStringLiteral("SELECT model, quantity, price, day, stamp FROM exportlist");
        // Ordering by id, which is not selected, fixes the row order for the comparison without
        // adding a column to the sheet.
        listing.order = {QStringLiteral("id")};
        model.setStatement(listing);
        model.setTitles({QStringLiteral("型号"), QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("日期"),
                         QStringLiteral("时间")});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.xls"));
        QString error;
        QVERIFY2(gridexport::workbookOf(model).saveAs(path, &error), qPrintable(error));
        // Dates are stored as days counted from 1899-12-30: 2026-01-05 is 46027, and noon on that
        // day 46027.5, which is why the expected stamp ends in .5.
        const auto day = [](int d) { return QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 1, d))); };
        // Type 1 is text, 2 a number, 3 a date, 0 an empty cell.
        QCOMPARE(xlstext::rows(path),
                 (QStringList{QStringLiteral("1:型号\t1:数量\t1:单价\t1:日期\t1:时间"),
                              QStringLiteral("1:6205-ZZ\t2:2.0\t2:3.5\t3:%1.0\t3:%1.5").arg(day(5)),
                              QStringLiteral("1:32021\t2:10.0\t2:12.0\t3:%1.0\t0:").arg(day(6))}));
    }

    // A column whose statement type says nothing (a computed column, SQLite)
    // is typed by all its values: one value of another kind anywhere makes
    // it text.
    void columnKindFromItsValues_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("kind");
        const QVariant date = QStringLiteral("2026-01-05");
        const QVariant stamp = QStringLiteral("2026-01-05 12:00:00");
        const int text = int(SpreadsheetColumn::Text);
        const int number = int(SpreadsheetColumn::Number);
        const int dateKind = int(SpreadsheetColumn::Date);
        // The empty value is passed over, and a date and a timestamp together still make a date
        // column.
        QTest::newRow("dates as text") << QVariantList{date, QVariant(), stamp} << dateKind;
        QTest::newRow("a text after the dates") << QVariantList{date, stamp, QStringLiteral("6205")} << text;
        QTest::newRow("a text before the dates") << QVariantList{QStringLiteral("6205"), date, stamp} << text;
        QTest::newRow("numbers") << QVariantList{3.5, QVariant(), 12} << number;
        // The string "7" counts as text although it reads as a number, whereas strings holding
        // dates do count as dates.
        QTest::newRow("a number as text among numbers") << QVariantList{3.5, 12, QStringLiteral("7")} << text;
        QTest::newRow("a date among numbers") << QVariantList{3.5, date, 12} << text;
        // A null and an empty string both count as unfilled, and a column with no filled value
        // falls back to text.
        QTest::newRow("nothing filled") << QVariantList{QVariant(), QStringLiteral("")} << text;
    }
    void columnKindFromItsValues()
    {
        QFETCH(QVariantList, values);
        QFETCH(int, kind);
        // The invalid QMetaType stands for a statement that gives no type, which leaves the values
        // to decide.
        QCOMPARE(int(spreadsheetcolumn::ofStatement(QMetaType(), values)), kind);
    }

    // Over seven megabytes the compound file needs more FAT sectors than its
    // header lists, and a sheet has no room beyond 65536 rows.
    void largeSheetAndTheRowLimit()
    {
        XlsWorkbook workbook;
        // The row number in the text and in two numeric cells makes a lost or shifted row visible:
        // the last one, 65535, must read back with 65535 * 0.5 = 32767.5.
        for (int r = 0; r < XlsWorkbook::maxRows; ++r)
            workbook.addRow({QStringLiteral("轴承型号-%1-abcdefghijklmnopqrstuvwxyz").arg(r), r, QStringLiteral("仓库"), r * 0.5});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.xls"));
        QString error;
        QVERIFY2(workbook.saveAs(path, &error), qPrintable(error));
        // With 512-byte sectors the header lists 109 FAT sectors of 128 entries, covering 109 *
        // 128 * 512 = 7,143,424 bytes; a file above 8 MiB is certain to need more.
        QVERIFY(QFileInfo(path).size() > 8 * 1024 * 1024);
        const QStringList rows = xlstext::rows(path);
        QCOMPARE(rows.size(), XlsWorkbook::maxRows);
        QCOMPARE(rows.last(), QStringLiteral("1:轴承型号-65535-abcdefghijklmnopqrstuvwxyz\t2:65535.0\t1:仓库\t2:32767.5"));

        // addRow reports nothing for the extra row; the refusal comes from saveAs, with the limit
        // in its message. The last check shows that the refused save left the earlier file at the
        // same path readable.
        workbook.addRow({QStringLiteral("one too many")});
        QVERIFY(!workbook.saveAs(path, &error));
        QVERIFY(error.contains(QStringLiteral("65536")));
        QCOMPARE(xlstext::rows(path).size(), XlsWorkbook::maxRows);
    }
};

// The main function has to create a widget application, since the tests open a QFileDialog. The
// moc output is included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestXlsExport)
#include "tst_xlsexport.moc"
