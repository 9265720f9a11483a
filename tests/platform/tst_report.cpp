/*
 * Checks reports from the JSON layout to the printed page: a layout is parsed into bands, the
 * bands are placed around the data rows, and the outcome is read back from a PDF, a preview or the
 * designer. Several tests share kPagedLayout and modelRows, so the millimetres and amounts there
 * fix the page counts and sums expected further down. Dialogs and message boxes are answered by
 * scripts, which must be set up before the call that opens them. The print table tests work on a
 * scratch database instead and check that rows are gone after success, after failure and beside a
 * second connection.
 */
#include "Database.h"
#include "DbTransaction.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PdfText.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TestWidgets.h"
#include "report/PdfTextRepair.h"
#include "report/PrintTable.h"
#include "report/ReportDesigner.h"
#include "report/ReportDocument.h"
#include "report/ReportLayout.h"
#include "report/ReportPagination.h"
#include "report/ReportRenderer.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

// Qt Test runs the private slots in the order declared here and feeds each from the slot of the
// same name ending in _data. The class has no fields, so a test hands nothing on to the next.
class TestReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void goodLayoutIsRead();
    void badLayoutIsExplained_data();
    void badLayoutIsExplained();
    void unreadableLayoutPrintsNothing();
    void pagination_data();
    void pagination();
    void pdfCarriesPageNumbersAndRows();
    void previewShowsLaidOutPages();
    void pdfTextLayerGetsIdeographsBack();
    void pdfTextKeepsDigitsInCjkFont();
    void moneyFormat_data();
    void moneyFormat();
    void designerPreviewsAndSaves();
    void f9OpensDesigner();
    // The print table tests run once for each row that addEngineRows adds, and TESTDB_OPEN opens
    // the scratch database for the current one.
    void printTableRoundTrip_data() { testdb::addEngineRows(); }
    void printTableRoundTrip();
    void printTableFailureRollsBack_data() { testdb::addEngineRows(); }
    void printTableFailureRollsBack();
    void printTablesOfTwoWorkstationsStayApart_data() { testdb::addEngineRows(); }
    void printTablesOfTwoWorkstationsStayApart();
};

namespace {

// A 100 x 100 mm page without margins: a 20 mm header and a 10 mm footer
// leave room for seven 10 mm rows.
const QByteArray kPagedLayout = R"({
  "page": {"size": [100, 100], "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
  "bands": {
    "pageHeader": {"height": 20, "items": [
      {"value": "company", "x": 0, "y": 0, "width": 100, "height": 8, "align": "center"},
      {"system": "pageCount", "prefix": "共", "suffix": "页", "x": 0, "y": 10, "width": 50, "height": 8},
      {"system": "page", "prefix": "第", "suffix": "页", "x": 50, "y": 10, "width": 50, "height": 8, "align": "right"}
    ]},
    "detail": {"height": 10, "items": [
      {"field": "model", "x": 0, "y": 0, "width": 60, "height": 10, "frame": true},
      {"field": "total", "format": "money", "x": 60, "y": 0, "width": 40, "height": 10, "align": "right", "frame": true}
    ]},
    "summary": {"height": 10, "items": [
      {"text": "合计：", "x": 0, "y": 0, "width": 60, "height": 10},
      {"value": "sum", "format": "money", "x": 60, "y": 0, "width": 40, "height": 10, "align": "right"}
    ]},
    "pageFooter": {"height": 10, "items": [{"line": true, "x": 0, "y": 1, "width": 100}]}
  }
})";

// Parses the shared layout for tests that need it as an object. qFatal ends the program on a parse
// error, so the dereference below is reached only with a value.
ReportLayout pagedLayout()
{
    QString error;
    const std::optional<ReportLayout> layout = ReportLayout::parse(kPagedLayout, &error);
    if (!layout)
        qFatal("test layout broken: %s", qPrintable(error));
    return *layout;
}

// Builds rows numbered from 1 whose totals are multiples of 1234.5, along with their sum for the
// summary band. With 8 rows the last total is 9876 and the sum is 1234.5 * 36 = 44442.
ReportData modelRows(int count)
{
    ReportData data;
    double sum = 0;
    for (int i = 1; i <= count; ++i) {
        data.rows << QVariantMap{{QStringLiteral("model"), QStringLiteral("型号6204-%1").arg(i)},
                                 {QStringLiteral("total"), 1234.5 * i}};
        sum += 1234.5 * i;
    }
    data.values = {{QStringLiteral("company"), QStringLiteral("泽尔莫拉轴承公司")}, {QStringLiteral("sum"), sum}};
    return data;
}

// Writes a file into the test's temporary directory and returns its path. A short write stops the
// run, so a test never goes on with half a layout.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Describes the one table the print tests use. The index on mno is unique, and the rollback test
// relies on that to make an insert fail midway.
SchemaCatalogue printTableCatalogue()
{
    SchemaCatalogue c;
    c.add({QStringLiteral("client_print"),
           {textCol(QStringLiteral("client"), 100), moneyCol(QStringLiteral("total")), moneyCol(QStringLiteral("sell")),
            textCol(QStringLiteral("mno"), 10)},
           {},
           {{QStringLiteral("ix_client_print_mno"), {QStringLiteral("mno")}, true}}});
    return c;
}

// The values of each row handed to fillReadAndEmpty stand in this order, so a column moved here
// must move in the rows too.
const QStringList kPrintColumns{QStringLiteral("client"), QStringLiteral("total"), QStringLiteral("sell"), QStringLiteral("mno")};

// Counts what this connection can see; rows another connection has not committed are not included.
int printRows(Database &db)
{
    return sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM client_print")).toInt();
}

} // namespace

// Reads a layout that leaves much to defaults: the bands are out of page order, there is no
// summary, and some items lack x or y. The checks then cover sizes, inherited fonts and the kind
// given to each item.
void TestReport::goodLayoutIsRead()
{
    const QByteArray text = R"({
      "page": {"size": "A4", "orientation": "landscape", "margins": {"left": 15, "top": 12, "right": 5, "bottom": 8}},
      "font": {"family": "Noto Sans CJK SC", "size": 9},
      "bands": {
        "columnHeader": {"height": 8, "items": [
          {"text": "总排名", "x": 0, "width": 28, "height": 8, "frame": true, "align": "center", "font": {"bold": true}}]},
        "detail": {"height": 6, "items": [
          {"field": "total", "x": 28, "y": 0.5, "width": 41, "height": 5, "align": "right", "format": "money"},
          {"box": true, "x": 0, "width": 28, "height": 6, "lineWidth": 0.4}]},
        "pageHeader": {"height": 12, "items": [
          {"text": "客 户 销 售 额 统 计 ", "width": 277, "height": 10, "font": {"pixelSize": 16}}]}
      }
    })";
    QString error;
    const std::optional<ReportLayout> layout = ReportLayout::parse(text, &error);
    QVERIFY2(layout, qPrintable(error));
    QCOMPARE(layout->orientation, QPageLayout::Landscape);
    // Landscape A4 is 297 x 210 mm. The margins take 15 + 5 from the width and 12 + 8 from the
    // height, leaving 277 x 190.
    QCOMPARE(layout->contentSize(), QSizeF(297 - 20, 210 - 20));
    const ReportBand *detail = layout->band(BandKind::Detail);
    // A band the layout does not mention comes back as null, so callers have to test the pointer
    // before using it.
    QVERIFY(detail && !layout->band(BandKind::Summary));
    QCOMPARE(detail->height, 6.0);
    QCOMPARE(detail->items[0].kind, ItemKind::Field);
    // For a field item, text holds the name of the field and not words to print.
    QCOMPARE(detail->items[0].text, QStringLiteral("total"));
    QVERIFY(detail->items[0].money);
    QCOMPARE(detail->items[0].align, Qt::AlignRight);
    QCOMPARE(detail->items[0].font.pointSize, 9.0); // the layout's font
    QCOMPARE(detail->items[1].kind, ItemKind::Box);
    QCOMPARE(detail->items[1].lineWidth, 0.4);
    const ReportItem &head = layout->band(BandKind::ColumnHeader)->items[0];
    QVERIFY(head.frame && head.font.bold);
    // At 96 pixels to the inch, 16 pixels are 16 * 72 / 96 = 12 points.
    QCOMPARE(layout->band(BandKind::PageHeader)->items[0].font.pointSize, 12.0); // 16 screen pixels

    // The starter text has to parse as it stands, since the designer begins with it when the file
    // does not exist yet.
    QVERIFY2(ReportLayout::parse(ReportLayout::starterText(), &error), qPrintable(error));
}

// Each row pairs a broken layout with a fragment its message must contain, such as the line, the
// path of the item or the offending key. Matching a fragment leaves the rest of the wording free
// to change.
void TestReport::badLayoutIsExplained_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected"); // part of the message

    // The comma after the height is missing on the third line of the text, and the message has to
    // name that line.
    QTest::newRow("syntax, line 3") << QByteArray("{\n \"bands\": {\n  \"detail\": {\"height\": 5 \"items\": []}\n }\n}")
                                    << QStringLiteral("第 3 行");
    QTest::newRow("not an object") << QByteArray("[1, 2]") << QStringLiteral("对象");
    QTest::newRow("unknown band") << QByteArray(R"({"bands": {"detial": {"height": 5}}})") << QStringLiteral("bands.detial");
    // An item takes its kind from the key it carries, so text and field together leave the kind
    // undecided. The message gives the item's place in the file.
    QTest::newRow("item of two kinds")
        << QByteArray(R"({"bands": {"detail": {"height": 5, "items": [{"text": "a", "field": "b", "width": 1, "height": 1}]}}})")
        << QStringLiteral("bands.detail.items[0]");
    QTest::newRow("item without width")
        << QByteArray(R"({"bands": {"detail": {"height": 5, "items": [{"field": "b", "height": 1}]}}})")
        << QStringLiteral("\"width\"");
    QTest::newRow("negative size")
        << QByteArray(R"({"bands": {"detail": {"height": 5, "items": [{"field": "b", "width": -1, "height": 1}]}}})")
        << QStringLiteral("负数");
    QTest::newRow("unknown system value")
        << QByteArray(R"({"bands": {"detail": {"height": 5, "items": [{"system": "pages", "width": 1, "height": 1}]}}})")
        << QStringLiteral("pages");
    // A5 paper is 210 mm on its longer side, so a band of 300 mm fits in neither orientation.
    QTest::newRow("band taller than the page")
        << QByteArray(R"({"page": {"size": "A5"}, "bands": {"detail": {"height": 300}}})") << QStringLiteral("高度");
    // The side margins add up to 60 mm on paper 50 mm wide, which leaves no width to print on.
    QTest::newRow("margins wider than the paper")
        << QByteArray(R"({"page": {"size": [50, 50], "margins": {"left": 30, "right": 30}}, "bands": {"detail": {"height": 5}}})")
        << QStringLiteral("页边距");
    // Rows without height would never fill a page, so a detail band needs more than zero.
    QTest::newRow("no detail row height")
        << QByteArray(R"({"bands": {"detail": {"height": 0}}})") << QStringLiteral("bands.detail");
}

void TestReport::badLayoutIsExplained()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QString error;
    // The parse must fail first; only then is the message in error worth comparing.
    QVERIFY(!ReportLayout::parse(text, &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
}

// Tries a cut-off layout and a missing one, each by preview and by PDF. The preview tells the user
// in a message box, while printToPdf only fills in the error text, so four calls leave two boxes.
void TestReport::unreadableLayoutPrintsNothing()
{
    QTemporaryDir dir;
    const QString broken = writeFile(dir, QStringLiteral("Broken.json"), "{\"bands\": ");
    const QString missing = dir.filePath(QStringLiteral("Missing.json"));

    msgbox::ScriptedResponder boxes;
    modal::Script script; // no step: a preview shown would count as unexpected
    for (const QString &path : {broken, missing}) {
        ReportDocument doc(path, modelRows(3));
        QVERIFY(!doc.preview(nullptr));
        QString error;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(!doc.printToPdf(pdf, &error));
        QVERIFY(error.contains(path));
        // A failed print must not leave an empty or partial PDF behind.
        QVERIFY(!QFile::exists(pdf));
    }
    QCOMPARE(script.unexpected(), 0);
    // The boxes come in the order of the loop: the broken file first, then the missing one.
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown()[0].kind, msgbox::Kind::Error);
    QVERIFY2(boxes.shown()[0].text.contains(QStringLiteral("有误")) && boxes.shown()[0].text.contains(broken),
             qPrintable(boxes.shown()[0].text));
    QVERIFY2(boxes.shown()[1].text.contains(QStringLiteral("找不到")), qPrintable(boxes.shown()[1].text));
}

// The header and footer take 30 of the 100 mm, which leaves 70 mm for rows and summary at 10 mm
// each. Six rows and the summary fill that exactly; with seven rows the summary moves to a second
// page that has no rows.
void TestReport::pagination_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::addColumn<int>("summaryPage");

    // With no rows there is still one page, carrying the header, the summary and the footer.
    QTest::newRow("empty report still has a page") << 0 << QList<int>{0} << 1;
    QTest::newRow("six rows and the summary fill one page") << 6 << QList<int>{6} << 1;
    QTest::newRow("seven rows push the summary over") << 7 << QList<int>{7, 0} << 2;
    QTest::newRow("eighth row spills") << 8 << QList<int>{7, 1} << 2;
    // 15 rows split into 7 + 7 + 1, and the summary follows the last row on page three.
    QTest::newRow("three pages") << 15 << QList<int>{7, 7, 1} << 3;
}

void TestReport::pagination()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, rowsPerPage);
    QFETCH(int, summaryPage);

    const ReportLayout layout = pagedLayout();
    // The layout has no margins, so the height passed in is the full 100 mm of the page.
    const QList<ReportPage> pages = paginate(layout, rows, layout.contentSize().height());
    QCOMPARE(pages.size(), rowsPerPage.size());
    // Counts on across the pages, so a row skipped or repeated at a page break shows as a wrong
    // index.
    int nextRow = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QList<PlacedBand> &bands = pages[p].bands;
        QCOMPARE(bands.first().band->kind, BandKind::PageHeader);
        QCOMPARE(bands.first().top, 0.0);
        QCOMPARE(bands.last().band->kind, BandKind::PageFooter);
        // The footer stands at 100 - 10 = 90 mm on each page, even where the rows end well above
        // it.
        QCOMPARE(bands.last().top, 90.0);
        int details = 0;
        for (const PlacedBand &b : bands) {
            // The small tolerance keeps rounding in the added heights from failing a band that
            // ends exactly at the page's edge.
            QVERIFY(b.top + b.band->height <= 100.0 + 1e-9);
            if (b.band->kind == BandKind::Detail) {
                QCOMPARE(b.row, nextRow++); // rows in order, none lost or doubled
                ++details;
            }
            if (b.band->kind == BandKind::Summary)
                QCOMPARE(p + 1, summaryPage);
        }
        QCOMPARE(details, rowsPerPage[p]);
    }
    // The row checks in the loop would pass if rows were missing at the end; the final count rules
    // that out.
    QCOMPARE(nextRow, rows);
}

// Prints eight rows and reads the text back page by page. Seven rows fit on the first page, so the
// eighth goes to the second together with the summary.
void TestReport::pdfCarriesPageNumbersAndRows()
{
    QTemporaryDir dir;
    const QString layoutPath = writeFile(dir, QStringLiteral("Paged.json"), kPagedLayout);
    const QString pdf = dir.filePath(QStringLiteral("paged.pdf"));
    ReportDocument doc(layoutPath, modelRows(8));
    QCOMPARE(doc.pageCount(), 2);
    QString error;
    QVERIFY2(doc.printToPdf(pdf, &error), qPrintable(error));

    const QStringList pages = pdftext::pages(pdf, &error);
    QVERIFY2(pages.size() == 2, qPrintable(error + pages.join(QStringLiteral("\n----\n"))));
    for (int p = 0; p < 2; ++p) {
        QVERIFY2(pages[p].contains(QStringLiteral("泽尔莫拉轴承公司")), qPrintable(pages[p]));
        // The first page already names the total of two, so the number of pages has to be known
        // before that page is drawn.
        QVERIFY2(pages[p].contains(QStringLiteral("共2页")), qPrintable(pages[p]));
        QVERIFY2(pages[p].contains(QStringLiteral("第%1页").arg(p + 1)), qPrintable(pages[p]));
    }
    // The seventh row's total is 7 * 1234.5 = 8641.5, printed with a thousands comma and two
    // decimals.
    QVERIFY(pages[0].contains(QStringLiteral("型号6204-7")) && pages[0].contains(QStringLiteral("8,641.50")));
    QVERIFY(!pages[0].contains(QStringLiteral("型号6204-8")) && !pages[0].contains(QStringLiteral("合计")));
    QVERIFY(pages[1].contains(QStringLiteral("型号6204-8")));
    // The label and the sum are separate items side by side; the text read back joins them without
    // a space. The sum covers the rows of both pages, not just this one.
    QVERIFY2(pages[1].contains(QStringLiteral("合计：44,442.00")), qPrintable(pages[1]));
}

// Prints a number through a CJK font and expects its Latin letters, underscore and digits back
// unchanged from the PDF's text. The layout has no detail band and the data has no rows, yet the
// page header still gives one page.
void TestReport::pdfTextKeepsDigitsInCjkFont()
{
    QTemporaryDir dir;
    const QString layoutPath = writeFile(dir, QStringLiteral("Number.json"), R"({
  "page": {"size": [100, 40], "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
  "font": {"family": "Noto Sans CJK SC", "size": 10},
  "bands": {"pageHeader": {"height": 20, "items": [
    {"value": "no", "prefix": "单号：", "x": 0, "y": 0, "width": 100, "height": 8}]}}})");
    const QString pdf = dir.filePath(QStringLiteral("number.pdf"));
    // The empty first part stands for the rows; the second holds the values that "value" items
    // look up by name.
    ReportDocument doc(layoutPath, {{}, {{QStringLiteral("no"), QStringLiteral("ST_20261217001")}}});
    QString error;
    QVERIFY2(doc.printToPdf(pdf, &error), qPrintable(error));
    const QStringList pages = pdftext::pages(pdf, &error);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].contains(QStringLiteral("单号：ST_20261217001")), qPrintable(pages[0]));
}

// Opens the preview on 15 rows, which this layout spreads over three pages, and checks that the
// caption becomes the window title.
void TestReport::previewShowsLaidOutPages()
{
    QTemporaryDir dir;
    const QString layoutPath = writeFile(dir, QStringLiteral("Paged.json"), kPagedLayout);
    ReportDocument doc(layoutPath, modelRows(15));
    doc.setCaption(QStringLiteral("销售总额报表"));
    // Starts at -1 so that a preview that was never read cannot pass for a page count.
    int previewPages = -1;
    QString title;
    modal::Script script;
    // The step must be queued before preview() is called, because that call returns only after the
    // dialog has closed.
    script.then(testui::readPreview(&title, &previewPages));
    QVERIFY(doc.preview(nullptr));
    // No step pending means the preview really opened and was read, so the title and count below
    // come from it.
    QCOMPARE(script.pending(), 0);
    QCOMPARE(title, QStringLiteral("销售总额报表"));
    QCOMPARE(previewPages, 3);
}

// Repairs a PDF's table from glyph codes to text, where some glyphs lead to radicals instead of
// the ordinary ideographs that look the same. Single entries, one-code ranges and members of a
// list are replaced. A range over several codes is left alone: its later codes count up from the
// first, so a new start would change them all.
void TestReport::pdfTextLayerGetsIdeographsBack()
{
    // Glyph codes (the first tokens) stay; only the text codes change.
    QByteArray cmap = "2 beginbfchar\n<0003> <2F47>\n<2F47> <0041>\nendbfchar\n"
                      "3 beginbfrange\n<0004> <0006> <2F00>\n<0007> <0007> <2EDA>\n<0008> <0009> [<2F64> <0032>]\n"
                      "endbfrange\n";
    // The entry <2F47> <0041> is unchanged although 2F47 is in the map, because there it is the
    // glyph code and not the text.
    const QByteArray expected = "2 beginbfchar\n<0003> <65E5>\n<2F47> <0041>\nendbfchar\n"
                                "3 beginbfrange\n<0004> <0006> <2F00>\n<0007> <0007> <9875>\n<0008> <0009> [<7528> <0032>]\n"
                                "endbfrange\n";
    // 2F00 is mapped on purpose, although its only use is the three-code range that must stay as
    // it is.
    const QHash<char32_t, char32_t> map{{0x2F47, 0x65E5}, {0x2EDA, 0x9875}, {0x2F64, 0x7528}, {0x2F00, 0x4E00}};
    // The three replacements are 2F47 in the single entries, 2EDA in the one-code range and 2F64
    // in the list.
    QCOMPARE(pdfrepair::repairToUnicode(cmap, map), 3);
    QCOMPARE(cmap, expected);

    // The CJK font draws 日 and its radical ⽇ alike; the text must say 日.
    const QHash<char32_t, char32_t> fromFont = pdfrepair::radicalIdeographs({QStringLiteral("Noto Sans CJK SC")});
    QCOMPARE(fromFont.value(0x2F47), char32_t(0x65E5));
    // Unicode gives U+2EDA no compatibility decomposition, so normalizing the text would not turn
    // it into U+9875.
    QCOMPARE(fromFont.value(0x2EDA), char32_t(0x9875)); // ⻚ -> 页
}

void TestReport::moneyFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.00");
    QTest::newRow("below a thousand") << 999.5 << QStringLiteral("999.50");
    QTest::newRow("thousand") << 1000.0 << QStringLiteral("1,000.00");
    // The third decimal is rounded, so .126 becomes .13, and a comma follows every three digits
    // counted from the point.
    QTest::newRow("millions") << 12345678.126 << QStringLiteral("12,345,678.13");
    // The minus sign stands before the grouped digits and is not counted as one of them.
    QTest::newRow("negative") << -1234.5 << QStringLiteral("-1,234.50");
    QTest::newRow("negative below a thousand") << -12.0 << QStringLiteral("-12.00");
}

void TestReport::moneyFormat()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(moneyText(value), text);
}

// Takes the designer through a good layout, a broken one and an edited one, then saves. The
// preview changes only when the text parses, and problem() is empty exactly in those cases here.
void TestReport::designerPreviewsAndSaves()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("Paged.json"), kPagedLayout);
    msgbox::ScriptedResponder boxes;
    ReportDesigner designer(path, modelRows(8));
    auto *text = designer.findChild<QPlainTextEdit *>(QStringLiteral("LayoutText"));
    QVERIFY(text);
    // Eight rows give two pages at first, the same split as in the PDF test.
    QCOMPARE(designer.previewPageCount(), 2);
    QVERIFY(designer.problem().isEmpty());

    // A half-typed layout is explained; the preview keeps the last good one.
    text->setPlainText(QStringLiteral("{\"bands\": "));
    designer.refresh();
    QVERIFY(!designer.problem().isEmpty());
    // Still two pages: the broken text reached problem() but not the preview.
    QCOMPARE(designer.previewPageCount(), 2);

    // Taller rows: three to a page.
    QString edited = QString::fromUtf8(kPagedLayout);
    // This matches the spelling and spacing in kPagedLayout. If that text is reformatted, nothing
    // is replaced and the page count below stays at 2.
    edited.replace(QStringLiteral("\"detail\": {\"height\": 10"), QStringLiteral("\"detail\": {\"height\": 20"));
    text->setPlainText(edited);
    designer.refresh();
    QVERIFY2(designer.problem().isEmpty(), qPrintable(designer.problem()));
    // Rows of 20 mm fit three times into 70 mm, so eight rows split into 3 + 3 + 2. The last page
    // uses 40 mm for its rows and has room for the summary.
    QCOMPARE(designer.previewPageCount(), 3);

    QVERIFY(designer.save());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file holds the text just as it was typed, not a layout written out anew from the parsed
    // form.
    QCOMPARE(QString::fromUtf8(saved.readAll()), edited);
    QVERIFY(boxes.shown().isEmpty());
}

// Presses F9 on a button whose layout file does not exist. The designer opens on the starter
// layout, and saving it there creates the file.
void TestReport::f9OpensDesigner()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("New.json")); // not there yet
    QPushButton button(QStringLiteral("打印"));
    // The data comes from a function, so installing the key does not need the rows to be ready.
    installDesignerKey(&button, path, [] { return modelRows(2); });
    button.show();
    // The button has to be on screen before it is sent keys.
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QString seen;
    modal::Script script;
    // Runs while the dialog is open, inside the F9 key press. It notes the dialog's name, so a
    // wrong dialog shows up in the comparison below.
    script.then([&](QDialog &d) {
        seen = d.objectName();
        auto *designer = qobject_cast<ReportDesigner *>(&d);
        // If the starter layout has a problem or needs more than one page for two rows, nothing is
        // saved, and loading the file at the end fails.
        if (designer && designer->problem().isEmpty() && designer->previewPageCount() == 1)
            designer->save(); // the starter layout, saved as the new file
        // Closes the designer as rejected; the file has been written by then and stays.
        return int(QDialog::Rejected);
    });
    QTest::keyPress(&button, Qt::Key_F8);
    QTest::keyRelease(&button, Qt::Key_F8); // another key opens nothing
    // The step is still waiting, so F8 opened no dialog.
    QCOMPARE(script.pending(), 1);
    QTest::keyPress(&button, Qt::Key_F9);
    QTest::keyRelease(&button, Qt::Key_F9);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen, QStringLiteral("ReportDesigner"));
    QString error;
    // Loading from disk shows both that the file was created and that its content is a valid
    // layout.
    QVERIFY2(ReportLayout::load(path, &error), qPrintable(error));
}

// Two rows go through the print table and come back as maps keyed by column name. Afterwards the
// table is empty and no transaction is open, so the next print starts from nothing.
void TestReport::printTableRoundTrip()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    // The table must exist before it is filled, and each scratch database gets it from the
    // catalogue.
    ensureSchema(db, printTableCatalogue());
    const QList<QVariantList> rows{{QStringLiteral("客户甲"), 1500.25, 300.5, QStringLiteral("1")},
                                   {QStringLiteral("客户乙"), 800.0, 0.0, QStringLiteral("2")}};
    const QList<QVariantMap> back = printtable::fillReadAndEmpty(db, QStringLiteral("client_print"), kPrintColumns, rows);
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[0].value(QStringLiteral("client")).toString(), QStringLiteral("客户甲"));
    QCOMPARE(back[0].value(QStringLiteral("total")).toDouble(), 1500.25);
    QCOMPARE(back[1].value(QStringLiteral("mno")).toString(), QStringLiteral("2"));
    QCOMPARE(printRows(db), 0);
    QVERIFY(!db.inTransaction());

    // Names are never taken from elsewhere than the program, but still checked.
    QVERIFY_THROWS_EXCEPTION(DbError, printtable::fillReadAndEmpty(db, QStringLiteral("client_print; DROP TABLE x"),
                                                                   kPrintColumns, rows));
}

// Makes a print fail in two ways, by a repeated mno and by a row with two values for four columns.
// Each time the rows already inserted must be gone. The closing print uses ranks 1 and 2 again,
// which the unique index would refuse if either row had stayed.
void TestReport::printTableFailureRollsBack()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    ensureSchema(db, printTableCatalogue());
    // The third row repeats a rank: its insert fails after two went in.
    const QList<QVariantList> rows{{QStringLiteral("客户甲"), 1.0, 1.0, QStringLiteral("1")},
                                   {QStringLiteral("客户乙"), 2.0, 2.0, QStringLiteral("2")},
                                   {QStringLiteral("客户丙"), 3.0, 3.0, QStringLiteral("2")}};
    QVERIFY_THROWS_EXCEPTION(DbError, printtable::fillReadAndEmpty(db, QStringLiteral("client_print"), kPrintColumns, rows));
    QCOMPARE(printRows(db), 0);
    // A transaction left open here would carry over into the next print on this connection.
    QVERIFY(!db.inTransaction());
    // A row with a missing value is refused the same way.
    QVERIFY_THROWS_EXCEPTION(DbError, printtable::fillReadAndEmpty(db, QStringLiteral("client_print"), kPrintColumns,
                                                                   {rows[0], {QStringLiteral("客户乙"), 2.0}}));
    QCOMPARE(printRows(db), 0);
    // The table works again afterwards.
    QCOMPARE(printtable::fillReadAndEmpty(db, QStringLiteral("client_print"), kPrintColumns, rows.mid(0, 2)).size(), 2);
}

// Two connections print through the same table at the same time, and each must see only its own
// rows. One holds its insert uncommitted while the other fills, reads and empties the table.
void TestReport::printTablesOfTwoWorkstationsStayApart()
{
    TESTDB_OPEN(scratch);
    // The skip has to come before the second connection begins its transaction, since the two
    // writers below must overlap.
    if (scratch.engine() == QLatin1String("sqlite"))
        QSKIP("SQLite lets one writer in at a time (BEGIN IMMEDIATE), so two prints cannot overlap");
    Database &db = scratch.db();
    ensureSchema(db, printTableCatalogue());

    // The second connection has a name of its own but the same parameters, so both reach the same
    // scratch database.
    Database other(QStringLiteral("second-workstation"));
    other.configure(scratch.params());
    QVERIFY2(other.connect(), qPrintable(other.lastError()));
    {
        // The other workstation is in the middle of its print.
        DbTransaction theirs(other);
        // The rank 9 differs from the ranks used below. With an equal one, the unique index would
        // make the second insert wait for this open transaction on PostgreSQL.
        sql::exec(other, QStringLiteral("INSERT INTO client_print (client, total, sell, mno) VALUES (?, ?, ?, ?)"),
                  QVariantList{QStringLiteral("别人的客户"), 9.0, 9.0, QStringLiteral("9")});

        const QList<QVariantMap> mine = printtable::fillReadAndEmpty(
            db, QStringLiteral("client_print"), kPrintColumns,
            {{QStringLiteral("客户甲"), 1.0, 1.0, QStringLiteral("1")}, {QStringLiteral("客户乙"), 2.0, 2.0, QStringLiteral("2")}});
        // Two rows and not three: the other connection's uncommitted row is not read along.
        QCOMPARE(mine.size(), 2);
        for (const QVariantMap &row : mine)
            QVERIFY(row.value(QStringLiteral("client")).toString() != QStringLiteral("别人的客户"));

        // Theirs still reads its own row only, and empties the table.
        QSqlQuery q = sql::exec(other, QStringLiteral("SELECT client FROM client_print"));
        QStringList clients;
        while (q.next())
            clients << q.value(0).toString();
        // The other side still finds its row, so emptying the table after the first print did not
        // reach it.
        QCOMPARE(clients, QStringList{QStringLiteral("别人的客户")});
        // The row is inserted and deleted within one transaction, so the commit leaves nothing for
        // others to see.
        sql::exec(other, QStringLiteral("DELETE FROM client_print"));
        theirs.commit();
    }
    // Counted after the commit, when a row left by either side would be visible to this
    // connection.
    QCOMPARE(printRows(db), 0);
    other.disconnect();
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
