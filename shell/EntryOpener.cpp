/*
 * Turns table entries into enabled controls and, on a click, into windows or running actions. bind
 * sets a control's state once and connects it to open, which checks availability, then the rights
 * code, and passes windows to entries::openWindow and actions to the local table or the registry.
 * Local actions must be added before bind, because the enabled state is not refreshed afterwards.
 */
#include "EntryOpener.h"

#include "ModalRunner.h"
#include "Rights.h"
#include "WindowPlacement.h"
#include "WindowRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>

using entries::Entry;
using Kind = entries::Target::Kind;

EntryOpener::EntryOpener(QWidget *owner)
    : m_owner(owner)
{
}

void EntryOpener::addLocalAction(const QString &name, std::function<void()> run)
{
    m_local.insert(name, std::move(run));
}

bool EntryOpener::isAvailable(const Entry &entry) const
{
    switch (entry.target.kind) {
    case Kind::Window: return windows::hasWindow(entry.target.name);
    case Kind::Action: return m_local.contains(entry.target.name) || windows::hasAction(entry.target.name);
    case Kind::None: break;
    }
    return false;
}

bool EntryOpener::open(const Entry &entry) const
{
    if (!isAvailable(entry))
        return false;
    // An unavailable entry has already returned false without a message; only a missing right
    // shows the refusal.
    if (!entry.code.isEmpty() && !HasRight(entry.code)) {
        rights::showRefusal(m_owner);
        return false;
    }
    if (entry.target.kind == Kind::Window) {
        entries::openWindow(entry.target.name, entry.mode, m_owner);
        return true;
    }
    // A local action wins over a registered one of the same name.
    const auto local = m_local.constFind(entry.target.name);
    if (local != m_local.constEnd()) {
        const auto run = *local; // the action may destroy the owner
        run();
        return true;
    }
    return windows::runAction(entry.target.name, m_owner);
}

void EntryOpener::bind(QAction *action, const Entry &entry) const
{
    action->setEnabled(isAvailable(entry));
    // The lambda keeps its own copy of the entry but a plain pointer to this opener, which must
    // therefore outlive the control's clicks.
    QObject::connect(action, &QAction::triggered, action, [this, entry] { open(entry); });
}

void EntryOpener::bind(QAbstractButton *button, const Entry &entry) const
{
    button->setEnabled(isAvailable(entry));
    QObject::connect(button, &QAbstractButton::clicked, button, [this, entry] { open(entry); });
}

namespace entries {

QWidget *openWindow(const QString &className, OpenMode mode, QWidget *opener)
{
    QWidget *parent = opener ? opener->window() : nullptr;
    QPointer<QWidget> window = windows::createWindow(className, parent);
    if (!window)
        return nullptr;
    // Owned by the opener for cleanup, but a window of its own.
    if (!window->isWindow())
        window->setWindowFlags(window->windowFlags() | Qt::Window);

    auto *dialog = qobject_cast<QDialog *>(window.data());
    if (mode == OpenMode::Modal && dialog) {
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        modal::exec(*dialog);
        // The guarded pointer reads null if the dialog was destroyed while it ran, and deleting
        // null does nothing.
        delete window.data();
        return nullptr;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Modality has to be set before show(); on a visible window it takes no effect.
    if (mode == OpenMode::Modal) // a modal entry on a plain window: block the others while it is open
        window->setWindowModality(Qt::ApplicationModal);
    windowplace::centreUnplaced(window); // not where the window manager happens to put it
    window->show();
    return window;
}

} // namespace entries
