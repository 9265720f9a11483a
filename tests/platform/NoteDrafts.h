#pragma once

#include "DraftFiling.h"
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

inline const DraftFiling::Texts kFilingTexts{QStringLiteral("归档成功! "), QStringLiteral("执行操作失败! "),
                                             QStringLiteral("没有此单据! ")};

// The posting of a note: its draft filed into the ledger.
inline DraftFiling filing(Database &db)
{
    return DraftFiling(db, draftTable(), QStringLiteral("noteledger"),
                       {QStringLiteral("model"), QStringLiteral("noteid"), QStringLiteral("mno")}, kFilingTexts);
}

} // namespace notedrafts
