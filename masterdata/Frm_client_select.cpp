/*
 * Sets up the shared party picker for customers and turns the row picked into a PickedCustomer,
 * which pick() hands to the caller.
 */
#include "Frm_client_select.h"

#include "Tdm.h"

Tclient_select::Tclient_select(QWidget *parent)
    : Tclient_select(dm->Database1, parent)
{
}

Tclient_select::Tclient_select(Database &db, QWidget *parent)
    : TPartySelect(PartyKind::Customer, db, parent)
{
}

std::optional<PickedCustomer> Tclient_select::pick(QWidget *parent)
{
    return pick(dm->Database1, parent);
}

std::optional<PickedCustomer> Tclient_select::pick(Database &db, QWidget *parent)
{
    return pickWith(db, parent, &Tclient_select::pickedCustomer);
}

PickedCustomer Tclient_select::pickedCustomer() const
{
    const PartyTable &s = partyTable(PartyKind::Customer);
    // The fields are filled by position, so this order must follow the members of PickedCustomer;
    // two swapped texts would still compile. The street and region column names come from the
    // customer table's description.
    return {pickedValue(QStringLiteral("name")),     pickedValue(s.streetColumn()),
            pickedValue(QStringLiteral("taskman")),  pickedValue(QStringLiteral("telephone")),
            pickedValue(QStringLiteral("fax")),      pickedValue(QStringLiteral("postcode")),
            pickedValue(QStringLiteral("bankname")), pickedValue(QStringLiteral("banknumber")),
            pickedValue(QStringLiteral("noth")),     pickedValue(s.regionColumn()),
            pickedValue(QStringLiteral("calling"))};
}
