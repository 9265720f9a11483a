#pragma once

#include "PartySelect.h"
#include "PickedRecords.h"

// "请双击选中供应商": the supplier picker of the purchasing documents and
// history queries.
class Tsupplier3 : public TPartySelect
{
    Q_OBJECT
public:
    explicit Tsupplier3(QWidget *parent = nullptr); // on dm->Database1
    explicit Tsupplier3(Database &db, QWidget *parent = nullptr);

    // Shows a new picker modally; the supplier picked, or nothing after 退出.
    static std::optional<PickedSupplier> pick(QWidget *parent = nullptr);
    static std::optional<PickedSupplier> pick(Database &db, QWidget *parent = nullptr);

    // The supplier this picker returned; empty texts when it returned none.
    PickedSupplier pickedSupplier() const;
};
