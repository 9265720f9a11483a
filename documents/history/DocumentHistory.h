#pragma once

#include <QString>

class QWidget;

// 查询 of a document window: opens the history window named, modally, on top
// of the document window. A history query opens only for a user holding the
// rights code its member keeps, else the refusal is shown; anything else (the
// launcher "Tindex", whose buttons test their own codes) opens without a test.
namespace dochistory {

// True when the window opened; false when it was refused or is unknown.
bool open(const QString &historyClass, QWidget *window);

} // namespace dochistory
