#pragma once

#include "PartySelect.h"
#include "PickedRecords.h"

// "请双击选中客户": the customer picker of the documents and history queries.
class Tclient_select : public TPartySelect
{
    Q_OBJECT
public:
    explicit Tclient_select(QWidget *parent = nullptr); // on dm->Database1
    explicit Tclient_select(Database &db, QWidget *parent = nullptr);

    // Shows a new picker modally; the customer picked, or nothing after 退出.
    static std::optional<PickedCustomer> pick(QWidget *parent = nullptr);
    static std::optional<PickedCustomer> pick(Database &db, QWidget *parent = nullptr);

    // The customer this picker returned; empty texts when it returned none.
    PickedCustomer pickedCustomer() const;
    QString GetPickedCustomerName() const { return pickedCustomer().name; }
};
