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

int compactLines(StringGrid *grid, UnsavedChanges &changes, const GridLines::RowTest &test)
{
    {
        UnsavedChanges::Quiet quiet(changes);
        grid->changeLines([&](GridLines &lines) { lines.compact(test); });
    }
    return grid->lines().lineCount(test);
}

void clearDocument(StringGrid *grid, UnsavedChanges &changes, std::initializer_list<QLineEdit *> edits)
{
    UnsavedChanges::Quiet quiet(changes);
    grid->changeLines([](GridLines &lines) { lines.clearLines(); });
    for (QLineEdit *edit : edits)
        edit->clear();
}

} // namespace docwindow
