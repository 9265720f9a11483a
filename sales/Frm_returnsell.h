#pragma once

#include "DocumentEditor.h"
#include "ReturnSellDraft.h"

class QLabel;
struct PostedSale;

// "销售退货": takes back goods of one posted sales bill, the document editor
// with the sale, date, salesperson, preparer and customer in its header. The
// sale comes from the posted-sale picker with all its lines; the user sets
// per line the quantity taken back (everything else on a line is the sale's
// and cannot be typed over), saves the return as a draft under an "RS_"
// number, loads, deletes and prints drafts and posts the saved draft with
// 执行. Every opening is a new window, modeless and above the others; its
// remark, tax-rate text and flags belong to it alone, and its pickers write
// only into it.
class Treturnsell : public DocumentEditor
{
    Q_OBJECT
public:
    explicit Treturnsell(QWidget *parent = nullptr); // on dm->Database1
    explicit Treturnsell(Database &db, QWidget *parent = nullptr);

    QString remark() const { return m_remark; }
    QString rateText() const { return m_qrate; }

    // A line goes into the grid's current row.
    int targetRow() const override;
    void writeLine(const QStringList &cells) override;

protected:
    void addTotals(QHBoxLayout *totals) override;
    void showTotals() override;
    void fillHeader(TypedRef header) const override;
    void showPickedDraft(const PickedDraft &picked) override;
    void openOwnPicker(const QString &field) override;
    bool changeRemarks() override;

private:
    void bsSkinEdit2DblClick(); // pick the posted sale
    void showReturnLines(const QList<ReturnSellLine> &lines, int minimumRows);
    void loadSale(const PostedSale &sale);

    QString m_remark;
    QString m_qrate;              // the sale's tax-rate text

    QLabel *bsSkinStdLabel7 = nullptr;    // 总数量
    QLabel *bsSkinStdLabel8 = nullptr;    // 总金额
};
