#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class Database;
class QWidget;

// The windows and actions that the shell's entries open, by name. Each
// subsystem registers its own in its register function, and the program's
// start calls them all; an entry whose target is missing is shown disabled.
namespace windows {

using Factory = std::function<QWidget *(QWidget *parent)>;
using Action = std::function<void(QWidget *opener)>;

void registerWindow(const QString &className, Factory factory);

// The usual case: a window class with a (QWidget *parent) constructor,
// registered under its own class name.
template <class T>
void registerWindow()
{
    registerWindow(QString::fromLatin1(T::staticMetaObject.className()),
                   [](QWidget *parent) -> QWidget * { return new T(parent); });
}

void unregisterWindow(const QString &className);
bool hasWindow(const QString &className);
// A new instance, or nullptr when the class is not registered.
QWidget *createWindow(const QString &className, QWidget *parent);

// Actions that open no window of their own (starting a program, say).
void registerAction(const QString &name, Action action);
void unregisterAction(const QString &name);
bool hasAction(const QString &name);
// False when the action is not registered.
bool runAction(const QString &name, QWidget *opener);

// Pickers that hand back one text (a brand, a warehouse, a party's name), by
// name, so that a frame below the subsystem that owns a picker can open it.
using Picker = std::function<std::optional<QString>(Database &db, QWidget *parent)>;

void registerPicker(const QString &name, Picker picker);
bool hasPicker(const QString &name);
// The text picked; nothing when the user left without picking or no picker
// has this name.
std::optional<QString> runPicker(const QString &name, Database &db, QWidget *parent);

// Pickers that hand back a record (a supplier with its address, an invoice
// type with its rate), by name and by the record's type: a GUI-free struct of
// the subsystem that owns the picker.
template <class Record>
using RecordPicker = std::function<std::optional<Record>(Database &db, QWidget *parent)>;

namespace detail {
template <class Record>
QHash<QString, RecordPicker<Record>> &recordPickers()
{
    static QHash<QString, RecordPicker<Record>> map;
    return map;
}
} // namespace detail

template <class Record>
void registerRecordPicker(const QString &name, RecordPicker<Record> picker)
{
    detail::recordPickers<Record>().insert(name, std::move(picker));
}

// The record picked; nothing when the user left without picking or no picker
// of this name returns this record.
template <class Record>
std::optional<Record> runRecordPicker(const QString &name, Database &db, QWidget *parent)
{
    const auto it = detail::recordPickers<Record>().constFind(name);
    if (it == detail::recordPickers<Record>().constEnd())
        return std::nullopt;
    const RecordPicker<Record> picker = *it;
    return picker(db, parent);
}

} // namespace windows
