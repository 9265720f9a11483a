#include "OutcomeMessage.h"

#include "MessageService.h"

#include <QtGlobal>

void showOutcome(QWidget *parent, const DocumentOutcome &outcome)
{
    if (!outcome.detail.isEmpty())
        qWarning("%s %s", qPrintable(outcome.text), qPrintable(outcome.detail));
    if (outcome.text.isEmpty())
        return;
    if (outcome.title.isEmpty())
        msgbox::plain(parent, outcome.text);
    else
        msgbox::info(parent, outcome.title, outcome.text,
                     outcome.warning ? msgbox::Icon::Warning : msgbox::Icon::Information);
}
