#pragma once

#include "report/ReportData.h"
#include "report/ReportLayout.h"

#include <QDate>
#include <QString>

#include <optional>

class QWidget;

namespace report {

// One print: a layout file under Report/ (relative to the working directory,
// read at print time) filled with data. Printing a document:
//
//     report::ReportDocument doc(QStringLiteral("Report/Sell.json"), {rows, {{"company", name}}});
//     doc.setCaption(QStringLiteral("销售单"));
//     doc.preview(this);
//
// A missing or broken layout file prints nothing and says why.
class ReportDocument
{
public:
    ReportDocument(const QString &layoutPath, ReportData data);
    // A print whose layout is made by the program (the rankings lay out
    // their columns from their own settings); layoutPath() is then empty.
    ReportDocument(ReportLayout layout, ReportData data);

    void setCaption(const QString &caption) { m_caption = caption; }
    void setPrintDate(const QDate &date) { m_printDate = date; }
    const ReportData &data() const { return m_data; }
    QString layoutPath() const { return m_layoutPath; }

    // Shows the print preview (modal, through modal::exec), from which the
    // user prints. A layout that cannot be read gives the standard error box
    // and false.
    bool preview(QWidget *parent);

    // Writes the print to a PDF file; false with the reason in *error.
    bool printToPdf(const QString &pdfPath, QString *error = nullptr);

    // Pages of the print on the layout's paper; 0 when the layout is unusable.
    int pageCount(QString *error = nullptr);

private:
    const ReportLayout *layout(QString *error);

    QString m_layoutPath;
    ReportData m_data;
    QString m_caption;
    QDate m_printDate = QDate::currentDate();
    std::optional<ReportLayout> m_layout;
};

} // namespace report
