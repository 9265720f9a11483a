/*
 * Creates the widgets of a document window, stacks them, and switches buttons, fields and grid
 * between states. Widgets are found by their object names and are owned by the parent they are
 * given or by the window's layout. A scoped object shows the busy panel while long work runs.
 */
#include "DocumentWindowParts.h"

#include "FocusMoves.h"
#include "PickList.h"

#include <QEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace docwindow {

namespace {

// Event filter that makes itself a child of the watched widget, so it is destroyed with the widget
// and nobody has to keep a pointer to it.
class DoubleClickHandler : public QObject
{
public:
    DoubleClickHandler(QWidget *widget, std::function<void()> handler)
        : QObject(widget)
        , m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_handler();
            // True ends the event here, so the widget does not act on the double-click itself;
            // other events take the base class path and pass through.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

} // namespace

Qt::WindowFlags windowFlags()
{
    // Qt::CustomizeWindowHint switches off the default title bar hints, so just the parts listed
    // here are asked for. A maximise button would have to be added by name.
    return Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
           | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
           | Qt::MSWindowsFixedSizeDialogHint;
}

QGroupBox *makeHeaderBox(QWidget *window)
{
    auto *box = new QGroupBox(window);
    box->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    return box;
}

QLineEdit *makeEdit(QWidget *parent, const QString &objectName, QLabel *label)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    if (label) {
        // As buddy, a mnemonic in the label's text moves the focus to the edit.
        label->setBuddy(edit);
        edit->setAccessibleName(label->text().trimmed());
    }
    return edit;
}

QLabel *makeValue(QLabel *caption, QWidget *parent, const QString &objectName, const QString &text)
{
    auto *value = new QLabel(text, parent);
    value->setObjectName(objectName);
    // No accessible name of its own: a label without one is named by the text
    // it shows, and Qt announces every new text. The caption describes it.
    value->setAccessibleDescription(caption->text().trimmed());
    caption->setBuddy(value);
    return value;
}

QLabel *addTotal(QHBoxLayout *row, const QString &caption, const QString &objectName, const QString &widthSample,
                 QWidget *window)
{
    auto *label = new QLabel(caption, window);
    QLabel *value = makeValue(label, window, objectName, QStringLiteral("0.00"));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Measured in the value's own font. It is a minimum, so a total longer than the sample can
    // still widen the label.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(widthSample));
    row->addWidget(label);
    row->addWidget(value);
    row->addSpacing(24);
    return value;
}

StringGrid *makeLineGrid(const StringGrid::Setup &setup, QWidget *window)
{
    auto *grid = new StringGrid(setup, window);
    grid->setObjectName(QStringLiteral("StringGrid1"));
    return grid;
}

QLabel *makeHint(const QString &text, QWidget *window)
{
    auto *hint = new QLabel(text, window);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    return hint;
}

QLabel *makeBusyPanel(QWidget *window)
{
    return picklist::makeBusyPanel(window, QStringLiteral("正在处理数据中。。。。。"));
}

QPushButton *makeButton(QWidget *parent, int number, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QStringLiteral("bsSkinButton%1").arg(number));
    // Qt makes a push button inside a QDialog auto-default unless this is switched off.
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

void layOut(QWidget *window, QWidget *header, QWidget *grid, QWidget *hint, QLayout *totals, QWidget *busyPanel,
            QLayout *buttons)
{
    // Constructing the layout on the window installs it there, and the window becomes the parent
    // of each widget added. The window must not have a layout already.
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(header);
    // The grid alone has a stretch factor, so it takes the height the other parts leave over.
    layout->addWidget(grid, 1);
    layout->addWidget(hint);
    layout->addLayout(totals);
    layout->addWidget(busyPanel);
    layout->addLayout(buttons);
    window->resize(1000, 620);
}

void setButtons(std::initializer_list<QPushButton *> on, std::initializer_list<QPushButton *> off)
{
    // Enabling comes first, so a button named in both lists ends up disabled.
    for (QPushButton *button : on)
        button->setEnabled(true);
    for (QPushButton *button : off)
        button->setEnabled(false);
}

void setEnabled(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *widget : widgets)
        widget->setEnabled(on);
}

void setGridEditable(StringGrid *grid, bool on)
{
    grid->setMode(on ? StringGrid::Mode::Edit : StringGrid::Mode::View);
    // Mode and selection behaviour are changed together, so an editable grid selects single cells
    // and a viewed one whole rows.
    grid->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

int lineCount(const StringGrid *grid)
{
    return grid->lines().lineCount(grid->lines().keyTest());
}

void onDoubleClick(QWidget *widget, std::function<void()> handler)
{
    // The widget owns the new filter. Calling this twice on one widget does not run both handlers:
    // Qt asks the filter installed last first, and that one consumes the event.
    new DoubleClickHandler(widget, std::move(handler));
}

void enterMovesFocus(QWidget *from, QWidget *to)
{
    focus::enterMoves(from, to);
}

Busy::Busy(QLabel *panel)
    : m_panel(panel)
{
    if (m_panel) {
        m_panel->show();
        // Paints at once, since show alone waits for the event loop, which does not run while the
        // caller is busy on this thread.
        m_panel->repaint();
    }
}

Busy::~Busy()
{
    // Runs on each way out of the scope, including an early return or an exception.
    if (m_panel)
        m_panel->hide();
}

} // namespace docwindow
