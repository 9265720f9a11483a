#pragma once

#include "DocumentEditor.h"
#include "SellDraft.h"
#include "SellLine.h"

class QLabel;
class QRadioButton;

// "销售单": the sales bill window, the document editor with the customer,
// date, invoice type, salesperson and preparer in its header. The customer
// comes from the customer picker, each line from the stock look-up and the
// sales line dialog; the window works out net and gross prices by the bill's
// tax rate, saves the bill as a draft under an "SE_" number, loads, deletes
// and prints drafts and posts the saved draft with 执行. Every opening is a
// new window, modeless and above the others; its tax rate, remark, target
// row and flags belong to it alone, and its look-up, line dialog and pickers
// write only into it.
class Tsell : public DocumentEditor
{
    Q_OBJECT
public:
    explicit Tsell(QWidget *parent = nullptr); // on dm->Database1
    explicit Tsell(Database &db, QWidget *parent = nullptr);

    double saleTaxRate() const { return m_saleTaxRate; }
    QString saleRemark() const { return m_saleRemark; }

    // The line dialog's side: the bill's tax rate and price mode.
    double taxRate() const override { return m_saleTaxRate; }
    PriceMode priceMode() const override;

protected:
    void addTotals(QHBoxLayout *totals) override;
    void showTotals() override;
    void fillHeader(TypedRef header) const override;
    void showPickedDraft(const PickedDraft &picked) override;
    bool takeHeaderPick(const QString &field, const HeaderPick &pick) override;
    bool changeRemarks() override;
    void documentCleared(Cleared why) override;
    void openLinePicker(int col, int row) override;

private:
    void applyPriceMode();

    double m_saleTaxRate = 0;
    QString m_saleRemark;

    QLabel *bsSkinStdLabel9 = nullptr;    // 总数量
    QLabel *bsSkinStdLabel10 = nullptr;   // 总金额
    QRadioButton *RadioButton1 = nullptr; // 含税价为准
    QRadioButton *RadioButton2 = nullptr; // 不含税价为准
};
