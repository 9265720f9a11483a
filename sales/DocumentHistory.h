#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// 查询 of a document window: the document's history window, opened as the
// shell's entries open it (the history launcher's button, or else the menu
// item), rights test included. The button is enabled while that window is
// registered.
namespace dochistory {

void bind(QAbstractButton *button, const QString &historyClass, QWidget *window);

} // namespace dochistory
