#pragma once

#include <QString>

// What the master data's record pickers hand back, GUI-free, so that a
// document window opens them by name through windows::runRecordPicker
// without including the picker windows.

// A supplier as the documents take it from the picker (Tsupplier3).
struct PickedSupplier {
    QString name;
    QString address; // street
    QString contact;
    QString telephone;
    QString fax;
};

// A customer as the documents take it from the picker (Tclient_select).
struct PickedCustomer {
    QString name;
    QString address;    // street
    QString contact;
    QString telephone;
    QString fax;
    QString postcode;
    QString bankName;
    QString bankNumber;
    QString taxNo;
    QString region;
    QString industry;
};

// An invoice type with its tax rate in percent, as text ("17") (TFtype).
struct PickedInvoiceType {
    QString type;
    QString taxRate;
};

// A currency with its exchange rate as stored, as text (Tcoin).
struct PickedCurrency {
    QString coin;
    QString rate;
};
