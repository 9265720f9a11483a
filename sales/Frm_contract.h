#pragma once

#include "ContractDraft.h"
#include "DocumentEditor.h"

class QLabel;

// "销售合同": the sales contract window, the document editor with the
// customer, date, invoice type and currency in its header. Customer, invoice
// type and currency come from their pickers, each line from the contract's
// stock look-up and its line dialog, the terms from the terms dialog; the
// window saves the contract as a draft under a "CO_" number with its total
// in capital numerals, loads, deletes and prints drafts and files (归档) the
// saved draft into the ledger. A contract moves neither stock nor money.
// Every opening is a new window; its terms, target row and flags belong to
// it alone. Only 退出 closes it.
class Tcontract : public DocumentEditor
{
    Q_OBJECT
public:
    explicit Tcontract(QWidget *parent = nullptr); // on dm->Database1
    explicit Tcontract(Database &db, QWidget *parent = nullptr);

    const ContractTerms &contractTerms() const { return m_terms; }

protected:
    void addTotals(QHBoxLayout *totals) override;
    void showTotals() override;
    void fillHeader(TypedRef header) const override;
    void showPickedDraft(const PickedDraft &picked) override;
    bool changeRemarks() override;
    void documentCleared(Cleared why) override;
    void openLinePicker(int col, int row) override;

private:

    ContractTerms m_terms;

    QLabel *bsSkinStdLabel11 = nullptr;   // 总数量
    QLabel *bsSkinStdLabel12 = nullptr;   // 总额
};
