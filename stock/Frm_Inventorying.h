#pragma once

#include "InventoryDraft.h"
#include "DocumentEditor.h"
#include "StockDocumentKinds.h"

class QComboBox;
class QLineEdit;

// "库存盘点": the stocktaking window, the document editor with the
// date, the reason and a remark in its header. Its lines, counted
// differences of stock lots, come from the stocktaking lot picker through
// the line dialog 盘点; it saves the document as a draft under an "In_"
// number, loads, deletes and prints drafts, and posts the saved draft with
// 执行.
class TInventorying : public DocumentEditor
{
    Q_OBJECT
public:
    explicit TInventorying(QWidget *parent = nullptr); // on dm->Database1
    explicit TInventorying(Database &db, QWidget *parent = nullptr);

    static QStringList reasons();

protected:
    void addHeaderFields(QGridLayout *fields) override;
    QList<QWidget *> editableFields() const override;
    QList<QLineEdit *> clearedFields() const override;
    bool headerComplete() const override { return true; } // no party, no handler
    GridLines::RowTest completeLine() const override;
    DocumentOutcome readDocument(int count) override;
    DocumentOutcome storeDocument(QString *number) override;
    void showSavedLines() override;
    DocumentOutcome removeDraft(const QString &number) override;
    DocumentOutcome checkPosting(const QString &number) override;
    DocumentOutcome postDraft(const QString &number) override;
    report::ReportData readPrint() override;
    bool pickDraft() override;
    void openLinePicker(int col, int row) override;

private:
    InventoryHeader headerFromFields() const;
    void showInventoryLines(const QList<InventoryLine> &lines, int minimumRows);

    QList<InventoryLine> m_lines;     // read for the save
    InventoryDraftSaveResult m_saved; // what the last save stored

    QLineEdit *bsSkinMaskEdit1 = nullptr; // 盘库日期, not typed into
    QComboBox *ComboBox1 = nullptr;       // 原 因
    QLineEdit *Edit2 = nullptr;           // 备 注
};
