/*
 * Ties the general party list to suppliers: constructors pass the supplier kind, and the two
 * overrides open the supplier dialogs on the list's own database.
 */
#include "Frm_supplier.h"

#include "PartyDialog.h"
#include "Tdm.h"

Tsupplier::Tsupplier(QWidget *parent)
    : Tsupplier(dm->Database1, parent)
{
}

Tsupplier::Tsupplier(Database &db, QWidget *parent)
    : TPartyList(PartyKind::Supplier, db, parent)
{
    setObjectName(QStringLiteral("supplier"));
}

std::optional<PartyRow> Tsupplier::runAddDialog()
{
    return Tsupplier2::add(m_db, this);
}

std::optional<PartyRow> Tsupplier::runModifyDialog(const PartyRow &snapshot)
{
    return Tmodifysupplier::modify(m_db, snapshot, this);
}
