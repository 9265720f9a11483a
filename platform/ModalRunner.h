#pragma once

#include <QList>
#include <functional>

class QDialog;

// Runs modal dialogs and pickers. Tests install a script whose steps act on
// each dialog in turn (pick a row, press a button, cancel) instead of a user.
// A dialog run here holds the windows it runs over (WindowHold): none of
// them is closed or deleted before it has ended.
namespace modal {

int exec(QDialog &dialog);

class Script
{
public:
    using Step = std::function<int(QDialog &)>;

    Script();
    ~Script();
    Script(const Script &) = delete;
    Script &operator=(const Script &) = delete;

    void then(Step step) { m_steps.append(std::move(step)); }
    int pending() const { return int(m_steps.size()); }
    // Dialogs that came when no step was left; each was rejected.
    int unexpected() const { return m_unexpected; }

    int run(QDialog &dialog);

private:
    QList<Step> m_steps;
    int m_unexpected = 0;
    Script *m_previous;
};

} // namespace modal
