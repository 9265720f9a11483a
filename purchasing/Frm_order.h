#pragma once

#include "DocumentEditor.h"
#include "PurchaseOrderDraft.h"

#include <QStringList>

class QLabel;

// "新增订货单": the purchase order window, the document editor with the
// supplier, invoice type, currency, orderer and date in its header. Supplier,
// invoice type, currency and orderer come from their pickers or are typed,
// each line from the stock look-up and the order line dialog or is typed;
// 保存 stores the order as a draft under an "OR_" number with its totals,
// 归档 files the saved draft into the ledger the goods receipt imports from,
// 打印 prints it as 订货单 or 发货单. Every opening is a new window whose
// remarks, target row and flags belong to it alone.
class Torder : public DocumentEditor
{
    Q_OBJECT
public:
    explicit Torder(QWidget *parent = nullptr); // on dm->Database1
    explicit Torder(Database &db, QWidget *parent = nullptr);

    QStringList orderRemarks() const { return m_remarks; }
    QString exchangeRateText() const override;

protected:
    void addTotals(QHBoxLayout *totals) override;
    void showTotals() override;
    void fillHeader(TypedRef header) const override;
    void draftSaved(TypedRef saved) override;
    void showPickedDraft(const PickedDraft &picked) override;
    bool changeRemarks() override;
    void documentCleared(Cleared why) override;
    void openLinePicker(int col, int row) override;

private:

    QStringList m_remarks{QString(), QString(), QString(), QString()};

    QLabel *bsSkinStdLabel10 = nullptr; // 总数量
    QLabel *bsSkinStdLabel12 = nullptr; // 总金额
};
