#pragma once

#include "desktop/DesktopTables.h"
#include "desktop/SourceNames.h"
#include "desktop/TableFileSet.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace vess {

namespace folderstaging { class StagingDirectory; }

// The files of one desktop table in a directory and the one way their rows
// are replaced: written afresh beside them and swapped in only when every
// row was written, so a failure leaves the table as it was.
namespace desktopfiles {

// The extension of the format that writes the table type (".db", ".dbf"),
// else empty.
QString extensionOf(const QString &tableType);
// The name itself when it names a file in the directory; else EngineError.
QString checkedTableName(const QString &name);
// The file of a table in a directory, letter case ignored; empty when none.
QString findTable(const QString &directory, const QString &name, const QString &tableType);
// Removes the table and the files beside it that belong to it (memo, index
// and validity files).
void removeTable(const QString &path);
// Puts the table written at staged, with the files beside it, in the place
// of the table of its name in directory (letter case ignored), the files of
// the one swapped for those of the other as one (tableswap); names: what
// the folder's names file is to say of it.
void replaceTable(const QString &staged, const QString &directory,
                  const std::optional<sourcenames::Entry> &names = std::nullopt);

// The structure of an existing table as its writer takes it.
struct Layout {
    QList<DesktopField> fields;
    int primaryKeyFields = 0;
    LanguageDriver language = LanguageDriver::defaultDriver();
};
Layout layoutOf(const QString &path);

// Creates an empty table, replacing one of the same name; the extension of
// the path (".db" or ".dbf") says which kind.
void createEmpty(const QString &path, const QList<DesktopField> &fields, const LanguageDriver &language);

// The first keyFields values of a row as one text, for telling keys apart.
QString keyText(const QVariantList &row, int keyFields);
// Row positions in key order (rows of equal keys in their order); a keyed
// Paradox table holds its rows so.
QList<int> keyOrder(const QList<QVariantList> &rows, int keyFields);

// A fresh copy of a table, filled row by row and swapped in by commit();
// dropped unless committed, so a failure leaves the table as it was.
class TableRewrite
{
public:
    TableRewrite(const QString &path, const Layout &layout);
    ~TableRewrite();
    // Throws EngineError with the writer's message for a row it refuses;
    // the rows before it stay.
    void append(const QVariantList &row);
    DesktopTableWriter &writer() { return *m_writer; }
    void commit();

private:
    QString m_path;
    std::unique_ptr<folderstaging::StagingDirectory> m_fresh;
    std::unique_ptr<DesktopTableWriter> m_writer;
};

// Writes the rows into a fresh copy of the table and swaps it in. A row the
// writer refuses is handed to onRefused (with the writer's message) and left
// out; without onRefused it aborts the rewrite with the table unchanged.
using RefusedRow = std::function<void(int row, const QString &why)>;
void rewrite(const QString &path, const Layout &layout, const QList<QVariantList> &rows,
             const RefusedRow &onRefused = {});

} // namespace desktopfiles

} // namespace vess
