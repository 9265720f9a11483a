/*
 * Narrows the general party picker to suppliers; both static pick calls end in pickWith, which is
 * handed pickedSupplier to turn the choice into a record.
 */
#include "Frm_supplier3.h"

#include "Tdm.h"

Tsupplier3::Tsupplier3(QWidget *parent)
    : Tsupplier3(dm->Database1, parent)
{
}

Tsupplier3::Tsupplier3(Database &db, QWidget *parent)
    : TPartySelect(PartyKind::Supplier, db, parent)
{
}

std::optional<PickedSupplier> Tsupplier3::pick(QWidget *parent)
{
    return pick(dm->Database1, parent);
}

std::optional<PickedSupplier> Tsupplier3::pick(Database &db, QWidget *parent)
{
    return pickWith(db, parent, &Tsupplier3::pickedSupplier);
}

PickedSupplier Tsupplier3::pickedSupplier() const
{
    // The street column's name comes from the supplier table definition; the values must follow
    // PickedSupplier's member order.
    const PartyTable &s = partyTable(PartyKind::Supplier);
    return {pickedValue(QStringLiteral("name")), pickedValue(s.streetColumn()), pickedValue(QStringLiteral("taskman")),
            pickedValue(QStringLiteral("telephone")), pickedValue(QStringLiteral("fax"))};
}
