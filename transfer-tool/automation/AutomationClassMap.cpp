#include "automation/AutomationClassMap.h"

#include <QApplication>
#include <QListWidget>
#include <QMetaObject>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>

namespace vess {

namespace {

bool inheritsFrom(const QMetaObject *cls, const QMetaObject *ancestor)
{
    for (const QMetaObject *m = cls; m; m = m->superClass())
        if (m == ancestor)
            return true;
    return false;
}

template<class Dispatch>
TClassMap::Factory factory()
{
    return [](QObject *object) -> DispatchPtr { return std::make_unique<Dispatch>(object); };
}

} // namespace

void TClassMap::add(const QMetaObject *qtClass, const QString &dispatchClass, Factory make)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (!inheritsFrom(qtClass, m_entries[i].qtClass))
            continue;
        if (m_entries[i].qtClass == qtClass)
            throw DispatchError(DispatchCode::Exception,
                                QStringLiteral("Automation enabler for class %1 is already registered")
                                    .arg(QString::fromLatin1(qtClass->className())));
        m_entries.insert(i, Entry{qtClass, dispatchClass, std::move(make)});
        return;
    }
    m_entries.append(Entry{qtClass, dispatchClass, std::move(make)});
}

DispatchPtr TClassMap::wrap(QObject *object) const
{
    if (!object)
        return nullptr;
    for (const Entry &entry : m_entries)
        if (inheritsFrom(object->metaObject(), entry.qtClass))
            return entry.make(object);
    return nullptr;
}

void TClassMap::registerStandard(TClassMap &map)
{
    map.add(&QObject::staticMetaObject, QStringLiteral("TIComponentDispatch"), factory<TIComponentDispatch>());
    map.add(&QWidget::staticMetaObject, QStringLiteral("TIWinControlDispatch"), factory<TIWinControlDispatch>());
    map.add(&QApplication::staticMetaObject, QStringLiteral("TIApplicationDispatch"),
            factory<TIApplicationDispatch>());
    map.add(&QTabWidget::staticMetaObject, QStringLiteral("TICustomTabControlDispatch"),
            factory<TICustomTabControlDispatch>());
    map.add(&QTreeView::staticMetaObject, QStringLiteral("TICustomTreeViewDispatch"),
            factory<TICustomTreeViewDispatch>());
    map.add(&QTableView::staticMetaObject, QStringLiteral("TICustomGridDispatch"), factory<TICustomGridDispatch>());
    map.add(&QTableWidget::staticMetaObject, QStringLiteral("TIStringGridDispatch"),
            factory<TIStringGridDispatch>());
    map.add(&QListWidget::staticMetaObject, QStringLiteral("TICustomListboxDispatch"),
            factory<TICustomListboxDispatch>());
    map.add(&QTabBar::staticMetaObject, QStringLiteral("TITabSetDispatch"), factory<TITabSetDispatch>());
}

DispatchPtr dispatchOf(const QVariant &value)
{
    if (!value.canConvert<DispatchRef>())
        return nullptr;
    return TClassMap::instance().wrap(value.value<DispatchRef>().object);
}

TClassMap &TClassMap::instance()
{
    static TClassMap map = [] {
        TClassMap m;
        registerStandard(m);
        return m;
    }();
    return map;
}

} // namespace vess
