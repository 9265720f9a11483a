/*
 * Sets a flag when a watched edit or grid signals a change, unless a Quiet is alive. Quiets are
 * counted, so with nested ones changes count again only after the last has ended.
 */
#include "UnsavedChanges.h"

#include "StringGrid.h"

#include <QLineEdit>

namespace docwindow {

UnsavedChanges::Quiet::Quiet(UnsavedChanges &changes)
    : m_changes(changes)
{
    ++m_changes.m_quiet;
}

UnsavedChanges::Quiet::~Quiet()
{
    --m_changes.m_quiet;
}

void UnsavedChanges::watch(std::initializer_list<QLineEdit *> edits)
{
    for (QLineEdit *edit : edits)
        connect(edit, &QLineEdit::textChanged, this, &UnsavedChanges::note);
}

void UnsavedChanges::watch(StringGrid *grid)
{
    connect(grid, &StringGrid::linesChanged, this, &UnsavedChanges::note);
}

void UnsavedChanges::note()
{
    if (m_quiet == 0)
        m_changed = true;
}

} // namespace docwindow
