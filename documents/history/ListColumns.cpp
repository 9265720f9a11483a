/*
 * Turns values into list text, arranges the visible columns of a paged list, and ties an action to
 * one event type of an object.
 */
#include "ListColumns.h"

#include "NumberFormat.h"
#include "PagedQueryModel.h"

#include <QDate>
#include <QHeaderView>
#include <QSqlRecord>
#include <QTableView>

namespace listcolumns {

QString cellText(const QVariant &value, bool money)
{
    if (value.isNull())
        return {};
    if (money)
        return numfmt::formatFixed(value.toDouble(), 2);
    // Only doubles take this path; integers fall through to toString() below.
    if (value.typeId() == QMetaType::Double)
        return numfmt::formatGeneral(value.toDouble());
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString().trimmed();
}

void showOnly(QTableView *view, PagedQueryModel *model, const QList<std::pair<QString, QString>> &columns)
{
    const QSqlRecord record = model->record();
    for (int c = 0; c < record.count(); ++c)
        view->setColumnHidden(c, true);
    for (int i = 0; i < columns.size(); ++i) {
        const int c = record.indexOf(columns.at(i).first);
        model->setHeaderData(c, Qt::Horizontal, columns.at(i).second);
        view->setColumnHidden(c, false);
        // moveSection() works on visual positions, which earlier moves shift, so the position of c
        // is looked up each time. Filling from the left keeps the columns already placed where
        // they are.
        view->horizontalHeader()->moveSection(view->horizontalHeader()->visualIndex(c), i);
    }
}

EventAction::EventAction(QObject *watched, QEvent::Type type, std::function<void()> action)
    : QObject(watched)
    , m_type(type)
    , m_action(std::move(action))
{
    // As a child of the watched object, the filter is deleted with it.
    watched->installEventFilter(this);
}

bool EventAction::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != m_type)
        return false;
    m_action();
    return true;
}

} // namespace listcolumns
