/*
 * Connects a document window's query button to the registered entry of its history window, or
 * disables the button when there is none.
 */
#include "DocumentHistory.h"

#include "EntryOpener.h"

#include <QAbstractButton>

#include <optional>

namespace dochistory {

namespace {

std::optional<entries::Entry> entryOf(const QString &historyClass)
{
    // A launcher entry wins at once, wherever it stands in the list; otherwise the first menu
    // entry is kept.
    std::optional<entries::Entry> found;
    for (const entries::Entry &entry : entries::all()) {
        if (entry.target.kind != entries::Target::Kind::Window || entry.target.name != historyClass)
            continue;
        if (entry.place == entries::Place::Launcher)
            return entry;
        if (!found && entry.place == entries::Place::Menu)
            found = entry;
    }
    return found;
}

} // namespace

void bind(QAbstractButton *button, const QString &historyClass, QWidget *window)
{
    const std::optional<entries::Entry> entry = entryOf(historyClass);
    if (!entry) {
        button->setEnabled(false);
        return;
    }
    auto *opener = new EntryOpener(window);
    // Ties the opener's life to the button it serves, even if the window lives on.
    QObject::connect(button, &QObject::destroyed, [opener] { delete opener; });
    opener->bind(button, *entry);
}

} // namespace dochistory
