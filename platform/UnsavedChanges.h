#pragma once

#include <QObject>

#include <initializer_list>

class QLineEdit;
class StringGrid;

namespace docwindow {

// What the user changed in a document window since the document was last
// saved or loaded. The window's own changes (clearing, loading, writing back
// a save) are made under a Quiet and do not count. A QObject so that what it
// watches stops reaching it when it goes.
class UnsavedChanges : public QObject
{
public:
    class Quiet
    {
    public:
        explicit Quiet(UnsavedChanges &changes);
        ~Quiet();
        Quiet(const Quiet &) = delete;
        Quiet &operator=(const Quiet &) = delete;

    private:
        UnsavedChanges &m_changes;
    };

    // Typing into these edits counts as a change.
    void watch(std::initializer_list<QLineEdit *> edits);
    // So does any change of the grid's lines.
    void watch(StringGrid *grid);

    // A change, unless made under a Quiet.
    void note();
    bool any() const { return m_changed; }
    // Saved, loaded or cleared: nothing unsaved from here on.
    void forget() { m_changed = false; }

private:
    int m_quiet = 0;
    bool m_changed = false;
};

} // namespace docwindow
