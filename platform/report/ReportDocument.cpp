#include "report/ReportDocument.h"

#include "MessageService.h"
#include "ModalRunner.h"
#include "report/PdfTextRepair.h"
#include "report/ReportRenderer.h"

#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

namespace {

// Qt's PDF writer names some ideographs by their look-alike radicals in the
// text layer (see PdfTextRepair). Every PDF this class writes, saved or
// printed to a file, is mended here once it is complete.
bool mendPdf(const QString &path, const ReportLayout &layout, QString *error)
{
    if (pdfrepair::repairFile(path, layout.fontFamilies()))
        return true;
    if (error)
        *error = QStringLiteral("不能写入文件 %1").arg(path);
    return false;
}

// The print went into a PDF file (the print dialog's "print to file"), not
// to a printer or the preview's pages.
bool printsToPdfFile(QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
           && printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
}

} // namespace

ReportDocument::ReportDocument(const QString &layoutPath, ReportData data)
    : m_layoutPath(layoutPath)
    , m_data(std::move(data))
{
}

ReportDocument::ReportDocument(ReportLayout layout, ReportData data)
    : m_data(std::move(data))
    , m_layout(std::move(layout))
{
}

const ReportLayout *ReportDocument::layout(QString *error)
{
    if (!m_layout) {
        QString why;
        m_layout = ReportLayout::load(m_layoutPath, &why);
        if (!m_layout) {
            if (error)
                *error = why;
            return nullptr;
        }
    }
    return &*m_layout;
}

bool ReportDocument::preview(QWidget *parent)
{
    QString error;
    const ReportLayout *l = layout(&error);
    if (!l) {
        msgbox::error(parent, error);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(l->pageLayout());
    printer.setDocName(m_caption);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    if (!m_caption.isEmpty())
        dialog.setWindowTitle(m_caption);
    const ReportRenderer renderer(*l, m_data, m_printDate);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&renderer, &dialog, l](QPrinter *target) {
        const bool toFile = printsToPdfFile(*target);
        const bool drawn = renderer.render(*target);
        QString error = QStringLiteral("不能写入文件 %1").arg(target->outputFileName());
        if (toFile && (!drawn || !mendPdf(target->outputFileName(), *l, &error)))
            msgbox::error(&dialog, error);
    });
    modal::exec(dialog);
    return true;
}

bool ReportDocument::printToPdf(const QString &pdfPath, QString *error)
{
    const ReportLayout *l = layout(error);
    if (!l)
        return false;
    bool written = false;
    {
        QPdfWriter writer(pdfPath);
        writer.setPageLayout(l->pageLayout());
        writer.setTitle(m_caption);
        writer.setCreator(QStringLiteral("Pelodrin"));
        written = ReportRenderer(*l, m_data, m_printDate).render(writer);
    } // the file is complete once the writer is gone
    if (!written) {
        if (error)
            *error = QStringLiteral("不能写入文件 %1").arg(pdfPath);
        return false;
    }
    return mendPdf(pdfPath, *l, error);
}

int ReportDocument::pageCount(QString *error)
{
    const ReportLayout *l = layout(error);
    return l ? ReportRenderer(*l, m_data, m_printDate).pageCount() : 0;
}

} // namespace report
