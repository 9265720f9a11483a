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

// A party's details its picker brings beside its name, each kept in a
// hidden field of the header and saved into a member: the part of the picked
// record, the field's object name and the member.
template <class Record, class Header>
struct PartyDetail {
    QString Record::*part;
    const char *field;
    QString Header::*member;
};

// The hidden fields of a party's details, and the picker of its name field
// that fills them beside the fields it is given.
template <class Record>
struct PartyDetails {
    QList<HeaderField> fields;
    QList<fieldpicker::Fill<Record>> fills;

    HeaderPicker picker(QList<fieldpicker::Fill<Record>> shown) const;
};

// How a document keeps its party's hidden fields: emptied with the document
// (or for the reasons named only), their texts passed as typed or trimmed.
struct HiddenDetails {
    QList<DocumentCleared> clearedOn{DocumentCleared::New, DocumentCleared::Removed, DocumentCleared::Abandoned,
                                     DocumentCleared::Posted};
    bool asTyped = false;
};

namespace partydetails {

template <class Record, class Header>
PartyDetails<Record> of(const QList<PartyDetail<Record, Header>> &details, const HiddenDetails &how)
{
    PartyDetails<Record> made;
    for (const PartyDetail<Record, Header> &d : details) {
        HeaderField f = headerfield::hidden(d.field);
        f.clearedOn = how.clearedOn;
        f.asTyped = how.asTyped;
        made.fields << f.into<Header>(d.member);
        made.fills.append({d.part, d.field});
    }
    return made;
}

// A customer's details (Tclient_select), and a supplier's (Tsupplier3).
template <class Header>
PartyDetails<PickedCustomer> customer(const QList<PartyDetail<PickedCustomer, Header>> &details,
                                      const HiddenDetails &how = {})
{
    return of(details, how);
}

template <class Header>
PartyDetails<PickedSupplier> supplier(const QList<PartyDetail<PickedSupplier, Header>> &details,
                                      const HiddenDetails &how = {})
{
    return of(details, how);
}

} // namespace partydetails

template <>
inline HeaderPicker PartyDetails<PickedCustomer>::picker(QList<fieldpicker::Fill<PickedCustomer>> shown) const
{
    return recordpickers::customer(shown + fills);
}

template <>
inline HeaderPicker PartyDetails<PickedSupplier>::picker(QList<fieldpicker::Fill<PickedSupplier>> shown) const
{
    return recordpickers::supplier(shown + fills);
}
