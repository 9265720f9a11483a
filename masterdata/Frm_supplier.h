#pragma once

#include "PartyList.h"

// "新增供应商": the supplier list. Opens modeless, above the program's other
// windows; every opening is a new window.
class Tsupplier : public TPartyList
{
    Q_OBJECT
public:
    explicit Tsupplier(QWidget *parent = nullptr); // on dm->Database1
    explicit Tsupplier(Database &db, QWidget *parent = nullptr);

protected:
    std::optional<PartyRow> runAddDialog() override;
    std::optional<PartyRow> runModifyDialog(const PartyRow &snapshot) override;
};
