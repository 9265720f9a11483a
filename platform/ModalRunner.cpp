#include "ModalRunner.h"

#include "WindowHold.h"

#include <QDialog>

namespace modal {
namespace {
Script *g_script = nullptr;
}

int exec(QDialog &dialog)
{
    if (g_script)
        return g_script->run(dialog);
    // The dialog lives on its caller's stack: the windows it runs over wait
    // for it.
    const WindowHold hold(dialog.parentWidget());
    return dialog.exec();
}

Script::Script()
    : m_previous(g_script)
{
    g_script = this;
}

Script::~Script()
{
    g_script = m_previous;
}

int Script::run(QDialog &dialog)
{
    if (m_steps.isEmpty()) {
        ++m_unexpected;
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    Step step = m_steps.takeFirst();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    int result = step(dialog);
    // A step that closed the dialog through accept()/reject() decides the result.
    if (!dialog.isVisible() && dialog.result() != QDialog::Rejected)
        result = dialog.result();
    dialog.hide();
    dialog.setResult(result);
    return result;
}

} // namespace modal
