#pragma once

#include "DraftStore.h"
#include "SchemaCatalogue.h"

// A small numbered document for the platform's tests: its draft table (the
// line column not first, so nothing can lean on positions), a ledger to
// file it into, and its counter.
namespace notedrafts {

inline DraftTable draftTable()
{
    return {QStringLiteral("notetable"), QStringLiteral("noteid"),  QStringLiteral("mno"),
            QStringLiteral("noteids"),   QStringLiteral("noteid"), QStringLiteral("NT_"),
            {QStringLiteral("model"), QStringLiteral("noteid"), QStringLiteral("mno")}};
}

inline SchemaCatalogue noteTables()
{
    const QList<ColumnDef> lineColumns{textCol(QStringLiteral("model"), 50), textCol(QStringLiteral("noteid"), 30),
                                       intCol(QStringLiteral("mno"))};
    SchemaCatalogue catalogue;
    catalogue.add({QStringLiteral("notetable"), lineColumns, {}, {}});
    catalogue.add({QStringLiteral("noteledger"), lineColumns, {}, {}});
    catalogue.add({QStringLiteral("noteids"),
                   {textCol(QStringLiteral("noteid"), 30)},
                   {},
                   {{QStringLiteral("ux_noteids"), {QStringLiteral("noteid")}, true}}});
    return catalogue;
}

} // namespace notedrafts
