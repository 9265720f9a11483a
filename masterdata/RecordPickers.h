#pragma once

#include "HeaderFields.h"
#include "PickedRecords.h"

// The master data's record pickers as a document's header fields open them,
// by the names the master data registers them under; fills names the
// fields each part of the record goes into.
namespace recordpickers {

inline HeaderPicker customer(QList<fieldpicker::Fill<PickedCustomer>> fills)
{
    return fieldpicker::record<PickedCustomer>(QStringLiteral("Tclient_select"), std::move(fills));
}

inline HeaderPicker supplier(QList<fieldpicker::Fill<PickedSupplier>> fills)
{
    return fieldpicker::record<PickedSupplier>(QStringLiteral("Tsupplier3"), std::move(fills));
}

inline HeaderPicker invoiceType(QList<fieldpicker::Fill<PickedInvoiceType>> fills)
{
    return fieldpicker::record<PickedInvoiceType>(QStringLiteral("TFtype"), std::move(fills));
}

inline HeaderPicker currency(QList<fieldpicker::Fill<PickedCurrency>> fills)
{
    return fieldpicker::record<PickedCurrency>(QStringLiteral("Tcoin"), std::move(fills));
}

} // namespace recordpickers
