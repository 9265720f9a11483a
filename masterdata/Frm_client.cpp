/*
 * Sets up the shared party list for customers and answers its add and modify requests with the
 * customer dialogs, each giving a row or nothing.
 */
#include "Frm_client.h"

#include "PartyDialog.h"
#include "Tdm.h"

Tclient::Tclient(QWidget *parent)
    : Tclient(dm->Database1, parent)
{
}

Tclient::Tclient(Database &db, QWidget *parent)
    : TPartyList(PartyKind::Customer, db, parent)
{
    setObjectName(QStringLiteral("client"));
}

std::optional<PartyRow> Tclient::runAddDialog()
{
    return Tclient2::add(m_db, this);
}

std::optional<PartyRow> Tclient::runModifyDialog(const PartyRow &snapshot)
{
    return Tmodifyclient::modify(m_db, snapshot, this);
}
