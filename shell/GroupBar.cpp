/*
 * Stacks collapsible groups in a bar and keeps at most one of them open. Header clicks and setOpen
 * both go to the bar's requestOpen, which knows all groups and calls showOpen on those that
 * change. showOpen sets flag, body and arrow together, so they agree. Signals go out after the new
 * state is in place.
 */
#include "GroupBar.h"

#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

TGroupBarGroup::TGroupBarGroup(TGroupBar *bar, const QString &caption)
    : QWidget(bar)
    , m_bar(bar)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QToolButton(this);
    m_header->setText(caption);
    m_header->setAccessibleName(caption);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::RightArrow);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setMinimumHeight(26);
    m_header->setProperty("groupHeader", true);
    connect(m_header, &QToolButton::clicked, this, [this] { setOpen(!m_open); });
    layout->addWidget(m_header);

    m_body = new QWidget(this);
    m_body->setProperty("groupBody", true);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(12, 4, 4, 6);
    m_bodyLayout->setSpacing(2);
    // Matches the initial m_open of false and the right arrow.
    m_body->hide();
    layout->addWidget(m_body);
}

QString TGroupBarGroup::caption() const
{
    return m_header->text();
}

void TGroupBarGroup::addItem(QWidget *item)
{
    // The body becomes the item's parent, so the item is hidden and destroyed with it.
    item->setParent(m_body);
    m_bodyLayout->addWidget(item);
    m_items << item;
}

void TGroupBarGroup::setOpen(bool open)
{
    // Only opening is refused while disabled; closing must pass, because changeEvent relies on it.
    if (open && !isEnabled())
        return;
    m_bar->requestOpen(this, open);
}

// Affects this group alone and emits nothing; requestOpen sees to the others and to the signals.
void TGroupBarGroup::showOpen(bool open)
{
    m_open = open;
    m_body->setVisible(open);
    m_header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
}

// Disabling the bar or a window above it arrives here too, since isEnabled depends on the parents.
void TGroupBarGroup::changeEvent(QEvent *event)
{
    // A group that is disabled while open closes.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_open)
        setOpen(false);
    QWidget::changeEvent(event);
}

TGroupBar::TGroupBar(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    m_layout->addStretch(1);
}

TGroupBarGroup *TGroupBar::addGroup(const QString &objectName, const QString &caption)
{
    auto *g = new TGroupBarGroup(this, caption);
    g->setObjectName(objectName);
    // Inserts before the trailing stretch that keeps the groups at the top: with two groups
    // present the count is 3 and the new one goes to index 2.
    m_layout->insertWidget(m_layout->count() - 1, g);
    m_groups << g;
    return g;
}

TGroupBarGroup *TGroupBar::group(const QString &objectName) const
{
    for (TGroupBarGroup *g : m_groups)
        if (g->objectName() == objectName)
            return g;
    return nullptr;
}

TGroupBarGroup *TGroupBar::openGroup() const
{
    for (TGroupBarGroup *g : m_groups)
        if (g->isOpen())
            return g;
    return nullptr;
}

void TGroupBar::requestOpen(TGroupBarGroup *group, bool open)
{
    // No change means no signal.
    if (group->isOpen() == open)
        return;
    if (open) {
        // The group closed here gets no groupClosed; listeners hear only groupOpened for the new
        // one.
        for (TGroupBarGroup *other : m_groups)
            if (other != group && other->isOpen())
                other->showOpen(false);
        group->showOpen(true);
        Q_EMIT groupOpened(group);
    } else {
        group->showOpen(false);
        Q_EMIT groupClosed(group);
    }
}
