#pragma once

#include <QObject>
#include <QEvent>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

class PagedQueryModel;
class QTableView;

// What the read-only lists of the look-ups and history queries share.
namespace listcolumns {

// A value as a list shows it: money with two decimals, other numbers in
// their shortest form, dates as yyyy-MM-dd, texts trimmed.
QString cellText(const QVariant &value, bool money = false);

// Shows only these model columns (name, title), in this order.
void showOnly(QTableView *view, PagedQueryModel *model, const QList<std::pair<QString, QString>> &columns);

// Runs an action on one kind of event of the watched widget (a click on a
// label, a double-click on an edit) and swallows the event.
class EventAction : public QObject
{
public:
    EventAction(QObject *watched, QEvent::Type type, std::function<void()> action);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
};

} // namespace listcolumns
