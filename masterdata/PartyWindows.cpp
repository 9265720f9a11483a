/*
 * Registers the customer and supplier windows by type and each picker twice under one name: once
 * giving just the party's name as text, once giving the whole picked record.
 */
#include "PartyWindows.h"

#include "Frm_client.h"
#include "Frm_client_select.h"
#include "Frm_supplier.h"
#include "Frm_supplier3.h"
#include "WindowRegistry.h"

void registerPartyWindows()
{
    windows::registerWindow<Tclient>();
    windows::registerWindow<Tsupplier>();
    windows::registerPicker(QStringLiteral("Tclient_select"), [](Database &db, QWidget *parent) -> std::optional<QString> {
        if (const auto customer = Tclient_select::pick(db, parent))
            return customer->name;
        return std::nullopt;
    });
    windows::registerPicker(QStringLiteral("Tsupplier3"), [](Database &db, QWidget *parent) -> std::optional<QString> {
        if (const auto supplier = Tsupplier3::pick(db, parent))
            return supplier->name;
        return std::nullopt;
    });
    // The record form shares its name with the text form above; recordpickers::customer() asks for
    // exactly this string, so the two must change together.
    windows::registerRecordPicker<PickedCustomer>(QStringLiteral("Tclient_select"), [](Database &db, QWidget *parent) {
        return Tclient_select::pick(db, parent);
    });
    windows::registerRecordPicker<PickedSupplier>(QStringLiteral("Tsupplier3"), [](Database &db, QWidget *parent) {
        return Tsupplier3::pick(db, parent);
    });
}
