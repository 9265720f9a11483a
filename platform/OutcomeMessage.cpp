/*
 * Builds the text of an outcome and shows it in a message box, choosing the box by title and
 * warning flag.
 */
#include "OutcomeMessage.h"

#include "MessageService.h"

#include <QtGlobal>

QString outcomeText(const DocumentOutcome &outcome)
{
    return outcome.cause.isEmpty() ? outcome.text : outcome.text + QLatin1Char('\n') + outcome.cause;
}

void showOutcome(QWidget *parent, const DocumentOutcome &outcome)
{
    // Logged before the check for empty text, so a detail is recorded even when no box appears.
    if (!outcome.detail.isEmpty())
        qWarning("%s %s", qPrintable(outcome.text), qPrintable(outcome.detail));
    if (outcome.text.isEmpty())
        return;
    const QString text = outcomeText(outcome);
    if (outcome.title.isEmpty())
        msgbox::plain(parent, text);
    else
        msgbox::info(parent, outcome.title, text,
                     outcome.warning ? msgbox::Icon::Warning : msgbox::Icon::Information);
}
