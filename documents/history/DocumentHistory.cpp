/*
 * Guards the way to a history window: the rights test comes before the look-up of the window, so a
 * user without the right gets the refusal either way.
 */
#include "DocumentHistory.h"

#include "EntryOpener.h"
#include "HistoryQuery.h"
#include "Rights.h"
#include "WindowRegistry.h"

namespace dochistory {

bool open(const QString &historyClass, QWidget *window)
{
    if (const HistoryMember *member = historymembers::byName(historyClass);
        member && !HasRight(member->rightsCode)) {
        rights::showRefusal(window);
        return false;
    }
    if (!windows::hasWindow(historyClass))
        return false;
    entries::openWindow(historyClass, entries::OpenMode::Modal, window);
    return true;
}

} // namespace dochistory
