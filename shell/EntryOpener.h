#pragma once

#include "Entries.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QAction;

// Opens the entries of one window (the main window, a frame, the launcher):
// the rights test, the refusal, a new instance per click, modal or modeless.
// Actions of the owner itself (the exit, closing the launcher) are local.
class EntryOpener
{
public:
    explicit EntryOpener(QWidget *owner);

    void addLocalAction(const QString &name, std::function<void()> run);

    // True when the entry can do something now: its window or action is
    // registered. Plain labels are never available.
    bool isAvailable(const entries::Entry &entry) const;

    // Runs the entry for the user. False when it was refused or is not available.
    bool open(const entries::Entry &entry) const;

    // Enables the control by availability and opens the entry on a click.
    void bind(QAction *action, const entries::Entry &entry) const;
    void bind(QAbstractButton *button, const entries::Entry &entry) const;

private:
    QPointer<QWidget> m_owner;
    QHash<QString, std::function<void()>> m_local;
};

namespace entries {

// A new instance of a registered window, without a rights test: shown
// modeless and freed when closed, or run modally and freed after. Returns
// the modeless window (nullptr for a modal one or an unknown class).
QWidget *openWindow(const QString &className, OpenMode mode, QWidget *opener);

} // namespace entries
