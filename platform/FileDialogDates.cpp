/*
 * Makes a file dialog show modification dates in the program's default QLocale. A proxy over the
 * file system model answers for that one column's display text and passes everything else through.
 */
#include "FileDialogDates.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace filedialog {
namespace {

// The file system model's fourth column holds the date modified.
constexpr int kModifiedColumn = 3;

class ProgramLocaleDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.column() == kModifiedColumn && role == Qt::DisplayRole) {
            // The index belongs to the proxy and must be mapped back before the file model can use
            // it. With another kind of source model the cast gives null and the ordinary text is
            // shown.
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

void showDatesInProgramLocale(QFileDialog &dialog)
{
    // The dialog is the proxy's parent and deletes it.
    dialog.setProxyModel(new ProgramLocaleDates(&dialog));
}

} // namespace filedialog
