#include "XlsxWorkbook.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool XlsxWorkbook::saveAs(const QString &path, QString *error) const
{
    const QFileInfo target(path);
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!part.open())
        return fail(error, part.errorString());
    part.close();
    const QByteArray partName = QFile::encodeName(part.fileName());

    lxw_workbook *workbook = workbook_new(partName.constData());
    if (!workbook)
        return fail(error, QStringLiteral("cannot create %1").arg(part.fileName()));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_error written = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (int r = 0; r < m_rows.size() && written == LXW_NO_ERROR; ++r) {
        const QStringList &cells = m_rows.at(r);
        for (int c = 0; c < cells.size() && written == LXW_NO_ERROR; ++c) {
            if (!cells.at(c).isEmpty())
                written = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cells.at(c).toUtf8().constData(),
                                                 nullptr);
        }
    }
    const lxw_error closed = workbook_close(workbook);
    if (written != LXW_NO_ERROR)
        return fail(error, QString::fromUtf8(lxw_strerror(written)));
    if (closed != LXW_NO_ERROR)
        return fail(error, QString::fromUtf8(lxw_strerror(closed)));
    // rename() replaces the old file in one step.
    if (std::rename(partName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return fail(error, QStringLiteral("cannot replace %1").arg(path));
    part.setAutoRemove(false);
    return true;
}
