/*
 * The presence of the file is the whole state: mark() writes it before the tables, unmark()
 * deletes it once the run is through, and marked() looks only whether it exists. Its text is for
 * people who open the folder; no code here reads it back.
 */
#include "desktop/IncompleteBackup.h"

#include "core/EngineError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace vess::incompletebackup {

namespace {

// Not a table's name: a folder's tables are its .db and .dbf files.
QString markIn(const QString &directory)
{
    return QDir(directory).filePath(QStringLiteral("vessmark-incomplete.txt"));
}

} // namespace

void mark(const QString &directory)
{
    // QSaveFile writes beside the target and renames on commit(), so the mark is there whole or
    // not at all, and a failed write leaves an earlier mark as it was.
    QSaveFile file(markIn(directory));
    const QByteArray text = QStringLiteral("Vessmark began writing the tables of this folder at %1 and did not get to the end: "
                                           "they may not belong to one backup. Run the backup again.\n")
                                .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
                                .toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw EngineError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(markIn(directory)), file.errorString()));
}

void unmark(const QString &directory)
{
    QFile file(markIn(directory));
    if (file.exists() && !file.remove())
        throw EngineError(QStringLiteral("%1 cannot be deleted: %2").arg(QDir::toNativeSeparators(markIn(directory)), file.errorString()));
}

bool marked(const QString &directory)
{
    return QFile::exists(markIn(directory));
}

QString restoreText()
{
    return QStringLiteral("The backup in this folder is incomplete: the run that wrote it stopped before its end.");
}

} // namespace vess::incompletebackup
