#include "MessageService.h"
#include "ModalRunner.h"
#include "PdfText.h"
#include "report/ReportDocument.h"
#include "report/ReportLayout.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

// Every shipped layout written to PDF, saved directly or printed to a file
// from the preview, keeps the ideographs it printed in its text layer, so
// searching or copying the file finds 日, not the look-alike radical ⽇.
class TestReportPdf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pdfTextHoldsThePrintedIdeographs_data();
    void pdfTextHoldsThePrintedIdeographs();

private:
    QString m_reportDir;
};

namespace {

// Ideographs the CJK fonts draw with the glyph of a radical.
const QString kSample = QStringLiteral("日文用户页入");

// The sample in every field and value the layout prints; a number where the
// item prints money.
ReportData sampleData(const ReportLayout &layout)
{
    ReportData data;
    QVariantMap row;
    for (const ReportBand &band : layout.bands) {
        for (const ReportItem &item : band.items) {
            const QVariant value = item.money ? QVariant(1234.5) : QVariant(kSample);
            if (item.kind == ItemKind::Field)
                row.insert(item.text, value);
            else if (item.kind == ItemKind::Value)
                data.values.insert(item.text, value);
        }
    }
    data.rows = {row, row};
    return data;
}

// Kangxi radicals and the CJK radicals supplement.
QString radicalsIn(const QString &text)
{
    QString found;
    for (char32_t c : text.toUcs4()) {
        if (c >= 0x2E80 && c <= 0x2FDF)
            found += QString::fromUcs4(&c, 1);
    }
    return found;
}

// What the print dialog does for "print to file": the file, then the print.
// The pages drawn again for the preview in between write no file.
modal::Script::Step printToFile(const QString &pdf)
{
    return [pdf](QDialog &dialog) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        auto *pages = preview->findChild<QPrintPreviewWidget *>();
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        pages->updatePreview();
        pages->print();
        return int(QDialog::Accepted);
    };
}

} // namespace

void TestReportPdf::initTestCase()
{
    m_reportDir = QFINDTESTDATA("../../Report");
    QVERIFY2(!m_reportDir.isEmpty(), "Report/ not found beside the tests");
}

void TestReportPdf::pdfTextHoldsThePrintedIdeographs_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("fromPreview");
    for (const char *name : {"Client", "Sell", "Sell2", "Sell3", "Stock", "Supplier", "Tips_print"}) {
        QTest::addRow("%s saved", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s printed to a file", name) << QString::fromLatin1(name) << true;
    }
}

void TestReportPdf::pdfTextHoldsThePrintedIdeographs()
{
    QFETCH(QString, layout);
    QFETCH(bool, fromPreview);
    const QString layoutPath = m_reportDir + QLatin1Char('/') + layout + QStringLiteral(".json");
    QString error;
    const std::optional<ReportLayout> parsed = ReportLayout::load(layoutPath, &error);
    QVERIFY2(parsed, qPrintable(error));

    msgbox::ScriptedResponder boxes;
    ReportDocument doc(layoutPath, sampleData(*parsed));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(layout + QStringLiteral(".pdf"));
    if (fromPreview) {
        modal::Script script;
        script.then(printToFile(pdf));
        QVERIFY(doc.preview(nullptr));
        QCOMPARE(script.pending(), 0);
    } else {
        QVERIFY2(doc.printToPdf(pdf, &error), qPrintable(error));
    }
    QVERIFY(boxes.shown().isEmpty());

    const QString text = pdftext::pages(pdf, &error).join(QString());
    QVERIFY2(!text.isEmpty(), qPrintable(error));
    QVERIFY2(radicalsIn(text).isEmpty(), qPrintable(QStringLiteral("radicals %1 in\n%2").arg(radicalsIn(text), text)));
    QVERIFY2(text.contains(kSample), qPrintable(text));
    for (const ReportBand &band : parsed->bands) {
        for (const ReportItem &item : band.items) {
            if (item.kind != ItemKind::Text)
                continue;
            QString fixed = item.text;
            fixed.remove(QLatin1Char(' ')).remove(QChar(0x3000));
            QVERIFY2(text.contains(fixed), qPrintable(fixed + QStringLiteral(" missing from\n") + text));
        }
    }
}

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
