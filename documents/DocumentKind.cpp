/*
 * Tells unsaved from saved document numbers and looks up which actions a state allows.
 */
#include "DocumentKind.h"

bool DocumentKind::isNew(const QString &number) const
{
    const QString n = number.trimmed();
    return n.isEmpty() || n == newDocumentText;
}

bool DocumentKind::enables(DocumentState state, DocumentAction action) const
{
    return enabled[std::size_t(state)].contains(action);
}
