#pragma once

#include "report/ReportData.h"
#include "report/ReportLayout.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QPrintPreviewWidget;
class QPrinter;
class QTimer;

namespace report {

// The layout editor: the layout text on the left, a live preview filled with
// the window's data on the right, saved back to the layout file.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    ReportDesigner(const QString &layoutPath, ReportData sample, QWidget *parent = nullptr);

    // Parses the text now and, when it is valid, redraws the preview.
    void refresh();
    // Writes the text to the layout file; false (with a message) on failure.
    bool save();

    QString problem() const; // the parse message, empty while the text is valid
    int previewPageCount() const;

private:
    void paintPreview(QPrinter *printer);

    QString m_path;
    ReportData m_sample;
    std::optional<ReportLayout> m_layout; // the last valid text
    QPlainTextEdit *LayoutText;
    QPrinter *m_printer; // freed with the preview widget, which does not own it
    QPrintPreviewWidget *Preview;
    QLabel *Problem;
    QTimer *m_refreshTimer;
};

// Opens the layout editor when F9 is released on the button (while it has the
// focus). The sample gives the data the preview shows, read at each opening.
void installDesignerKey(QAbstractButton *button, const QString &layoutPath, std::function<ReportData()> sample = {});

} // namespace report
