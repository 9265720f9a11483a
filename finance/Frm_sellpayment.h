#pragma once

#include "SettlementWindow.h"

// "销售收款": receipts against the open receivable lines of one posted sales
// bill, numbered "sf_", and the dunning report of the bill's customer.
class Tsellpayment : public SettlementWindow
{
    Q_OBJECT
public:
    explicit Tsellpayment(QWidget *parent = nullptr); // on dm->Database1
    explicit Tsellpayment(Database &db, QWidget *parent = nullptr);

    void bsSkinButton7Click() override; // 生成催欠款单

protected:
    std::unique_ptr<OpenDocumentPicker> makePicker() override;
};
