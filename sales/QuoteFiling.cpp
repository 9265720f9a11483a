/*
 * Files a draft by giving the shared filing class the draft table, the ledger table and the
 * columns to carry over.
 */
#include "QuoteFiling.h"

#include "DraftFiling.h"
#include "QuoteDraftRows.h"

QuoteFiling::QuoteFiling(Database &db)
    : m_db(db)
{
}

DocumentOutcome QuoteFiling::file(const QString &quoteid)
{
    QStringList ledger = quotedraftrows::draftTable().columns;
    // quotetable2 has no mno column; the list is a copy, so the shared description keeps its own.
    ledger.removeAll(QStringLiteral("mno"));
    return DraftFiling(m_db, quotedraftrows::draftTable(), QStringLiteral("quotetable2"), ledger,
                       {QStringLiteral("执行操作成功! "), QStringLiteral("执行操作失败! "), QuoteDraft::missingText()})
        .file(quoteid);
}
