/*
 * Keeps three tables of callables keyed by name, for windows, actions and text pickers, and calls
 * an entry on request. Each table is a static local of its accessor, so it is built on first use
 * and a registration may come at any point of the program's start. A name that is not found yields
 * nullptr, false or an empty optional, so callers need not test for it first.
 */
#include "WindowRegistry.h"

#include <QHash>

namespace windows {
namespace {

QHash<QString, Factory> &factories()
{
    static QHash<QString, Factory> map;
    return map;
}

QHash<QString, Action> &actions()
{
    static QHash<QString, Action> map;
    return map;
}

QHash<QString, Picker> &pickers()
{
    static QHash<QString, Picker> map;
    return map;
}

} // namespace

// QHash::insert replaces the value of a key that is already present, so the last registration
// under a name wins.
void registerWindow(const QString &className, Factory factory)
{
    factories().insert(className, std::move(factory));
}

void unregisterWindow(const QString &className)
{
    factories().remove(className);
}

bool hasWindow(const QString &className)
{
    return factories().contains(className);
}

QWidget *createWindow(const QString &className, QWidget *parent)
{
    // constFind leaves the table as it is for an unknown name; operator[] would add an empty
    // Factory.
    const auto it = factories().constFind(className);
    return it == factories().constEnd() ? nullptr : (*it)(parent);
}

void registerAction(const QString &name, Action action)
{
    actions().insert(name, std::move(action));
}

void unregisterAction(const QString &name)
{
    actions().remove(name);
}

bool hasAction(const QString &name)
{
    return actions().contains(name);
}

bool runAction(const QString &name, QWidget *opener)
{
    const auto it = actions().constFind(name);
    if (it == actions().constEnd())
        return false;
    // A copy: the action may change the registry while it runs.
    const Action action = *it;
    action(opener);
    return true;
}

void registerPicker(const QString &name, Picker picker)
{
    pickers().insert(name, std::move(picker));
}

bool hasPicker(const QString &name)
{
    return pickers().contains(name);
}

std::optional<QString> runPicker(const QString &name, Database &db, QWidget *parent)
{
    const auto it = pickers().constFind(name);
    if (it == pickers().constEnd())
        return std::nullopt;
    // Copied as in runAction, so that a registration made while the picker is open cannot destroy
    // the callable being run.
    const Picker picker = *it;
    return picker(db, parent);
}

} // namespace windows
