#pragma once

#include "PartyList.h"

// "新增客户": the customer list. Opens modeless, above the program's other
// windows; every opening is a new window.
class Tclient : public TPartyList
{
    Q_OBJECT
public:
    explicit Tclient(QWidget *parent = nullptr); // on dm->Database1
    explicit Tclient(Database &db, QWidget *parent = nullptr);

protected:
    std::optional<PartyRow> runAddDialog() override;
    std::optional<PartyRow> runModifyDialog(const PartyRow &snapshot) override;
};
