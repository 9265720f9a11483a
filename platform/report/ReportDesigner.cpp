/*
 * Edits a report layout as text beside a preview drawn from sample data. Typing restarts a timer,
 * whose timeout calls refresh; that parses the text, keeps the result in m_layout if it is valid
 * and asks the preview to repaint, which comes back through paintPreview. Saving is separate and
 * writes the text itself, not the parsed layout. An event filter on a button opens the dialog when
 * F9 is released.
 */
#include "report/ReportDesigner.h"

#include "MessageService.h"
#include "ModalRunner.h"
#include "report/ReportRenderer.h"

#include <QAbstractButton>
#include <QDate>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace report {

ReportDesigner::ReportDesigner(const QString &layoutPath, ReportData sample, QWidget *parent)
    : QDialog(parent)
    , m_path(ReportLayout::locate(layoutPath)) // the file the print reads
    , m_sample(std::move(sample))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(layoutPath));
    resize(1100, 750);

    QByteArray text;
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    else
        text = ReportLayout::starterText(); // a new layout file

    LayoutText = new QPlainTextEdit(this);
    LayoutText->setObjectName(QStringLiteral("LayoutText"));
    LayoutText->setAccessibleName(QStringLiteral("报表格式"));
    LayoutText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    LayoutText->setLineWrapMode(QPlainTextEdit::NoWrap);
    LayoutText->setPlainText(QString::fromUtf8(text));

    // The local copy lets the lambda below capture the pointer alone and not this: the preview is
    // a child widget, destroyed only after the designer's own destructor body has run. The
    // destroyed signal comes from the QObject base, when the preview widget's own destructor is
    // already done with the printer.
    m_printer = new QPrinter(QPrinter::HighResolution);
    QPrinter *printer = m_printer;
    Preview = new QPrintPreviewWidget(printer, this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setAccessibleName(QStringLiteral("预览"));
    // The widget does not own its printer.
    connect(Preview, &QObject::destroyed, [printer] { delete printer; });
    connect(Preview, &QPrintPreviewWidget::paintRequested, this, &ReportDesigner::paintPreview);

    Problem = new QLabel(this);
    Problem->setObjectName(QStringLiteral("Problem"));
    Problem->setStyleSheet(QStringLiteral("color: #b00000;"));
    Problem->setWordWrap(true);

    auto *saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("SaveButton"));
    auto *closeButton = new QPushButton(QStringLiteral("退出"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    connect(saveButton, &QPushButton::clicked, this, &ReportDesigner::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(LayoutText);
    splitter->addWidget(Preview);
    splitter->setSizes({450, 650});
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Problem, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // Redraw a moment after the typing stops, not at every key.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    // Each change starts the interval again: with keys at 0, 200 and 300 ms the redraw comes at
    // 700 ms.
    m_refreshTimer->setInterval(400);
    connect(m_refreshTimer, &QTimer::timeout, this, &ReportDesigner::refresh);
    connect(LayoutText, &QPlainTextEdit::textChanged, m_refreshTimer, qOverload<>(&QTimer::start));
    // The text was set before textChanged was connected, so the first preview needs this direct
    // call. It must come after the timer, the label and the preview exist, since refresh uses all
    // three.
    refresh();
}

void ReportDesigner::refresh()
{
    // A direct call makes a pending timeout needless; without the stop the same text would be
    // parsed and drawn twice.
    m_refreshTimer->stop();
    QString error;
    std::optional<ReportLayout> parsed = ReportLayout::parse(LayoutText->toPlainText().toUtf8(), &error);
    Problem->setText(error);
    if (!parsed)
        return; // the preview keeps the last valid layout
    // The page layout must be set before the update, because the preview paints its pages on this
    // printer with the size and margins it has then.
    m_layout = std::move(parsed);
    m_printer->setPageLayout(m_layout->pageLayout());
    Preview->updatePreview();
}

QString ReportDesigner::problem() const
{
    return Problem->text();
}

int ReportDesigner::previewPageCount() const
{
    return Preview->pageCount();
}

void ReportDesigner::paintPreview(QPrinter *printer)
{
    // There is no layout yet if the text was invalid when the dialog opened; nothing is drawn
    // then.
    if (m_layout)
        ReportRenderer(*m_layout, m_sample, QDate::currentDate()).render(*printer);
}

bool ReportDesigner::save()
{
    // The text is written as it stands, whether or not it parses. If opening or writing fails,
    // commit() is not reached and the old file remains.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(LayoutText->toPlainText().toUtf8()) < 0 || !file.commit()) {
        qWarning("%s: %s", qPrintable(m_path), qPrintable(file.errorString()));
        msgbox::error(this, QStringLiteral("不能保存报表格式文件 %1。").arg(m_path));
        return false;
    }
    return true;
}

namespace {

// Watches one button for the F9 key. It is a child of that button, so it is deleted with it and
// m_button does not outlive its target.
class DesignerKey : public QObject
{
public:
    DesignerKey(QAbstractButton *button, const QString &layoutPath, std::function<ReportData()> sample)
        : QObject(button)
        , m_button(button)
        , m_path(layoutPath)
        , m_sample(std::move(sample))
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_button && event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A held key also sends repeated release events, marked as auto-repeat; skipping them
            // leaves the real release to open the dialog once.
            if (key->key() == Qt::Key_F9 && !key->isAutoRepeat()) {
                // The sample function runs at each opening, so the preview gets the data of that
                // moment. Without a function the report data is empty.
                ReportDesigner designer(m_path, m_sample ? m_sample() : ReportData{}, m_button->window());
                modal::exec(designer);
                // The release is used up here and does not reach the button; other events pass on.
                return true;
            }
        }
        return false;
    }

private:
    QAbstractButton *m_button;
    QString m_path;
    std::function<ReportData()> m_sample;
};

} // namespace

void installDesignerKey(QAbstractButton *button, const QString &layoutPath, std::function<ReportData()> sample)
{
    // Not a leak: the constructor makes the button the parent, which deletes the object.
    new DesignerKey(button, layoutPath, std::move(sample));
}

} // namespace report
