/*
 * Files a saved draft by handing DraftFiling the draft table, the target contract2 and the columns
 * to copy.
 */
#include "ContractFiling.h"

#include "ContractDraftRows.h"
#include "DraftFiling.h"

ContractFiling::ContractFiling(Database &db)
    : m_db(db)
{
}

DocumentOutcome ContractFiling::file(const QString &contractid)
{
    // A copy of the shared list, cut down because contract2 has no Dtotal.
    QStringList ledger = contractdraftrows::draftTable().columns;
    ledger.removeAll(QStringLiteral("Dtotal"));
    return DraftFiling(m_db, contractdraftrows::draftTable(), QStringLiteral("contract2"), ledger,
                       {ContractDraft::successText(), ContractDraft::failureText(), ContractDraft::missingText(), true})
        .file(contractid);
}
