/*
 * Turns the collected rows into a workbook through libxlsxwriter, in a temporary file in the
 * target's folder that is then renamed over the target. Each cell's text goes through
 * SpreadsheetValue::read, and the kind that comes back picks the library call. The closing steps
 * must keep their order: close the workbook so that the file is complete, set its permissions,
 * rename it. A return before the rename leaves the target alone and lets QTemporaryFile delete the
 * partial file.
 */
#include "XlsxWorkbook.h"

#include "SpreadsheetValue.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

#include <sys/stat.h>

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// One format per number format text, made when first needed.
class NumberFormats
{
public:
    explicit NumberFormats(lxw_workbook *workbook)
        : m_workbook(workbook)
    {
    }

    lxw_format *of(const QString &numberFormat)
    {
        if (numberFormat.isEmpty())
            return nullptr;
        // The reference is the hash slot itself, which operator[] creates as null for a new text,
        // so filling it also caches the format. The workbook owns the formats and frees them in
        // workbook_close.
        lxw_format *&format = m_formats[numberFormat];
        if (!format) {
            format = workbook_add_format(m_workbook);
            format_set_num_format(format, numberFormat.toUtf8().constData());
        }
        return format;
    }

private:
    lxw_workbook *m_workbook;
    QHash<QString, lxw_format *> m_formats;
};

// The cell as its column takes its text.
lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const QString &text, SpreadsheetColumn column,
                    NumberFormats &formats)
{
    const SpreadsheetValue value = SpreadsheetValue::read(text, column);
    lxw_format *format = formats.of(value.format);
    switch (value.kind) {
    case SpreadsheetValue::Kind::Empty:
        return LXW_NO_ERROR;
    case SpreadsheetValue::Kind::Number:
        return worksheet_write_number(sheet, row, col, value.number, format);
    case SpreadsheetValue::Kind::Date:
    case SpreadsheetValue::Kind::DateTime: {
        const QDate day = value.when.date();
        const QTime time = value.when.time();
        // Seconds are passed whole; milliseconds are dropped.
        lxw_datetime when{day.year(), day.month(), day.day(), time.hour(), time.minute(), double(time.second())};
        return worksheet_write_datetime(sheet, row, col, &when, format);
    }
    case SpreadsheetValue::Kind::Text:
        break;
    }
    return worksheet_write_string(sheet, row, col, value.text.toUtf8().constData(), nullptr);
}

// What a file written in place of the target gets: the old file's mode, or
// for a new file what the umask leaves of rw-rw-rw-, as open() would give.
mode_t permissionsFor(const QByteArray &target)
{
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        return old.st_mode & 07777;
    // The mask can only be read by setting it, so it is cleared and put straight back. With a mask
    // of 022 a new file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool XlsxWorkbook::saveAs(const QString &path, QString *error) const
{
    const QFileInfo target(path);
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!part.open())
        return fail(error, QStringLiteral("原因：不能在文件夹“%1”中写入文件。")
                               .arg(QDir::toNativeSeparators(target.absolutePath())));
    // Only the reserved name is needed from here on: the library opens the file by that name,
    // while part still removes it when destroyed.
    part.close();
    const QByteArray partName = QFile::encodeName(part.fileName());

    lxw_workbook *workbook = workbook_new(partName.constData());
    const QString notWritten = QStringLiteral("原因：不能写入文件“%1”。").arg(QDir::toNativeSeparators(path));
    if (!workbook)
        return fail(error, notWritten);
    NumberFormats formats(workbook);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_error written = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // The first cell that fails ends both loops, and with them the whole save.
    for (int r = 0; r < rows().size() && written == LXW_NO_ERROR; ++r) {
        const QStringList &cells = rows().at(r);
        for (int c = 0; c < cells.size() && written == LXW_NO_ERROR; ++c) {
            // A cell beyond the declared columns is written as text.
            const SpreadsheetColumn column =
                isTitleRow(r) ? SpreadsheetColumn::Text : columns().value(c, SpreadsheetColumn::Text);
            written = writeCell(sheet, lxw_row_t(r), lxw_col_t(c), cells.at(c), column, formats);
        }
    }
    // Called even after a failed cell, because closing is also what frees the workbook and its
    // formats.
    const lxw_error closed = workbook_close(workbook);
    if (written != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        qWarning("%s: %s", qPrintable(path), lxw_strerror(written != LXW_NO_ERROR ? written : closed));
        return fail(error, notWritten);
    }
    // The temporary file is private to us; the workbook is not.
    if (::chmod(partName.constData(), permissionsFor(QFile::encodeName(target.absoluteFilePath()))) != 0)
        return fail(error, notWritten);
    // rename() replaces the old file in one step.
    if (std::rename(partName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return fail(error, QStringLiteral("原因：不能替换文件“%1”。").arg(QDir::toNativeSeparators(path)));
    // After the rename the temporary name is gone, so part has nothing left to remove.
    part.setAutoRemove(false);
    return true;
}
