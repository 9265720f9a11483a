#pragma once

class QCoreApplication;

// Qt's own texts (the buttons of message boxes, the print preview and the
// print dialog) in Chinese, from Debian's Qt translations. False when they
// are not installed; the program then speaks Qt's English.
bool installQtTranslations(QCoreApplication &app);
