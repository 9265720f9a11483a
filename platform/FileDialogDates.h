#pragma once

class QFileDialog;

namespace filedialog {

// Qt's file list writes the dates of files in the desktop's language; this
// makes the dialog write them as the program's default locale does.
void showDatesInProgramLocale(QFileDialog &dialog);

} // namespace filedialog
