#include "FocusMoves.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace focus {

namespace {

class EnterMoves : public QObject
{
public:
    EnterMoves(QWidget *from, QWidget *to)
        : QObject(from)
        , m_to(to)
    {
        from->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isEnter(event))
            return QObject::eventFilter(watched, event);
        if (m_to)
            moveTo(m_to);
        return true;
    }

private:
    QPointer<QWidget> m_to;
};

} // namespace

void moveTo(QWidget *to)
{
    if (!to)
        return;
    to->setFocus(Qt::TabFocusReason);
    // The reason selects the text only when the focus really arrives, which
    // an inactive window or a field already focused does not see.
    if (auto *edit = qobject_cast<QLineEdit *>(to))
        edit->selectAll();
}

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void enterMoves(QWidget *from, QWidget *to)
{
    new EnterMoves(from, to);
}

void enterMovesAlong(const QList<QWidget *> &widgets)
{
    for (qsizetype i = 0; i + 1 < widgets.size(); ++i)
        enterMoves(widgets[i], widgets[i + 1]);
}

} // namespace focus
