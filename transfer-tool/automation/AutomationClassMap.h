#pragma once

#include "automation/AutomationDispatch.h"

#include <QList>
#include <QString>

#include <functional>

struct QMetaObject;

namespace vess {

// Which dispatch class wraps an object of which Qt class. The entries stay
// ordered so that a class comes before its ancestors: the first entry that
// fits an object is the most specific one.
class TClassMap
{
public:
    using Factory = std::function<DispatchPtr(QObject *)>;
    struct Entry
    {
        const QMetaObject *qtClass;
        QString dispatchClass;
        Factory make;
    };

    // Raises "Automation enabler for class %s is already registered" for a
    // class that is in the map already.
    void add(const QMetaObject *qtClass, const QString &dispatchClass, Factory make);
    // Null for no object; else a new dispatch of the first entry that fits.
    DispatchPtr wrap(QObject *object) const;
    const QList<Entry> &entries() const { return m_entries; }

    // The program's map, filled with the standard entries on first use.
    static TClassMap &instance();
    // Adds the standard entries in their registration order.
    static void registerStandard(TClassMap &map);

private:
    QList<Entry> m_entries;
};

} // namespace vess
