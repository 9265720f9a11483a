#pragma once

class QCoreApplication;

// Qt's own texts (the buttons of message boxes, the print preview, the print
// and file dialogs) in Chinese, from Debian's Qt translations, and Chinese
// (China) as the default locale. False when the translations are not
// installed; the program then speaks Qt's English.
bool installQtTranslations(QCoreApplication &app);
