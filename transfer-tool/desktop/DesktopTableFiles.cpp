/*
 * Finds, describes, sorts and replaces the files of desktop tables. New content goes through
 * TableRewrite: its writer fills a copy in a staging directory, and commit() closes it and has
 * tableswap put it in place of the old table. rewrite() wraps this for a list of rows, and
 * keyOrder gives the sequence a keyed table needs.
 */
#include "desktop/DesktopTableFiles.h"

#include "core/EngineError.h"
#include "desktop/DesktopFormat.h"
#include "desktop/FolderStaging.h"
#include "desktop/TableFileSet.h"
#include "drivers/Drivers.h"
#include "move/TableSwap.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace vess::desktopfiles {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString extensionOf(const QString &tableType)
{
    const DriverDesc *writer = drivers::writerOf(tableType);
    return writer ? writer->desktop->extension() : QString();
}

QString checkedTableName(const QString &name)
{
    // A table name never leads out of its directory.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String(".."))
        throw EngineError(QStringLiteral("\"%1\" is not a valid table name").arg(name));
    return name;
}

QString findTable(const QString &directory, const QString &name, const QString &tableType)
{
    return fileIn(directory, checkedTableName(name) + extensionOf(tableType));
}

namespace {

void removeFile(const QString &path)
{
    if (!QFile::remove(path))
        throw EngineError(QStringLiteral("%1 cannot be deleted").arg(native(path)));
}

} // namespace

void removeTable(const QString &path)
{
    const QDir dir = QFileInfo(path).absoluteDir();
    for (const QString &name : filesOfTable(path))
        removeFile(dir.filePath(name));
}

void replaceTable(const QString &staged, const QString &directory, const std::optional<sourcenames::Entry> &names)
{
    tableswap::putInPlace(staged, directory, names);
}

Layout layoutOf(const QString &path)
{
    TableSchema schema;
    try {
        schema = drivers::forTableFile(path).desktop->readSchema(path, TablePasswords());
    } catch (const EngineError &e) {
        // writerFor() passes no password on, so a protected table is refused here, before a
        // rewrite could begin.
        if (e.code() == EngineError::PasswordRequired)
            throw EngineError(QStringLiteral("%1 is password protected; adding to it is not supported").arg(native(path)),
                              EngineError::Unsupported);
        throw;
    }
    Layout layout;
    // units1 is the size where it is set, else the stored length: units1 10 gives 10, units1 0
    // with length 8 gives 8.
    for (const FieldDesc &f : schema.fields)
        layout.fields << DesktopField{f.name, f.type, f.units1 > 0 ? f.units1 : f.length, f.units2};
    for (const IndexDesc &ix : schema.indexes)
        if (ix.primary)
            layout.primaryKeyFields = int(ix.keyFields.size());
    layout.language = LanguageDriver::load(schema.props.langDriver).value_or(LanguageDriver::defaultDriver());
    return layout;
}

QString keyText(const QVariantList &row, int keyFields)
{
    // The separator keeps apart keys whose parts join alike: 1, 23 and 12, 3 would both read 123.
    // A missing or null value gives an empty part, the same as an empty text.
    QStringList parts;
    for (int i = 0; i < keyFields; ++i)
        parts << row.value(i).toString();
    return parts.join(QChar(0x1F));
}

QList<int> keyOrder(const QList<QVariantList> &rows, int keyFields)
{
    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (keyFields > 0)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            // The first field that differs decides: rows with the keys (2,1), (1,5), (1,3) give
            // the order 2, 1, 0.
            for (int i = 0; i < keyFields; ++i) {
                const auto c = QVariant::compare(rows.at(a).value(i), rows.at(b).value(i));
                if (c != QPartialOrdering::Equivalent)
                    return c == QPartialOrdering::Less;
            }
            return false;
        });
    return order;
}

namespace {

std::unique_ptr<DesktopTableWriter> writerFor(const QString &path, const Layout &layout)
{
    return drivers::forTableFile(path).desktop->create(path, layout.fields, layout.language, layout.primaryKeyFields);
}

} // namespace

void createEmpty(const QString &path, const QList<DesktopField> &fields, const LanguageDriver &language)
{
    Layout layout;
    layout.fields = fields;
    layout.language = language;
    writerFor(path, layout)->close();
}

TableRewrite::TableRewrite(const QString &path, const Layout &layout) : m_path(path)
{
    const QFileInfo info(path);
    try {
        m_fresh = std::make_unique<folderstaging::StagingDirectory>(info.absolutePath());
    } catch (const EngineError &e) {
        throw EngineError(QStringLiteral("No room for a new copy of %1: %2").arg(native(path), e.text()));
    }
    // The copy keeps the table's file name, because the extension picks the writer and the swap
    // goes by the name.
    m_writer = writerFor(m_fresh->filePath(info.fileName()), layout);
}

// Defined here, where StagingDirectory is a complete type; the header only declares it. m_writer,
// declared after m_fresh, is destroyed before it.
TableRewrite::~TableRewrite() = default;

void TableRewrite::append(const QVariantList &row)
{
    m_writer->append(row);
}

void TableRewrite::commit()
{
    // The writer is closed and released before its files are swapped in, and anything close()
    // throws leaves the old table in place. No row can be appended after the reset.
    m_writer->close();
    m_writer.reset();
    const QFileInfo info(m_path);
    tableswap::putInPlace(m_fresh->filePath(info.fileName()), info.absolutePath(), std::nullopt);
}

void rewrite(const QString &path, const Layout &layout, const QList<QVariantList> &rows, const RefusedRow &onRefused)
{
    TableRewrite fresh(path, layout);
    for (int r = 0; r < rows.size(); ++r) {
        try {
            fresh.append(rows.at(r));
        } catch (const EngineError &e) {
            // A failed write ends the rewrite even when there is a handler, as it is not about the
            // row. A handler that throws ends it as well; either way commit() is not reached.
            if (!onRefused || e.code() == EngineError::WriteFailed)
                throw;
            onRefused(r, e.text());
        }
    }
    fresh.commit();
}

} // namespace vess::desktopfiles
