#pragma once

#include "DocumentEditor.h"
#include "InquiryDraft.h"

#include <QStringList>

class QLabel;

// "新增询价单": the purchase inquiry window, the document editor with the
// date, supplier and inquirer in its header. The supplier comes from the
// supplier picker, each line from the stock look-up and the inquiry line
// dialog or is typed; 保存 stores the inquiry as a draft under an "IN_"
// number, 归档 files the saved draft into the ledger. Every opening is a new
// window, modeless and above the others; its remarks, target row and flags
// belong to it alone, and its look-up, line dialog and pickers write only
// into it.
class Tinquire : public DocumentEditor
{
    Q_OBJECT
public:
    explicit Tinquire(QWidget *parent = nullptr); // on dm->Database1
    explicit Tinquire(Database &db, QWidget *parent = nullptr);

    QStringList inquiryRemarks() const { return m_remarks; }
    // The shown inquiry was loaded from a draft: 保存 makes the current user
    // the inquirer.
    bool loadedFromDraft() const { return m_loadedFromDraft; }

protected:
    void addTotals(QHBoxLayout *totals) override;
    void showTotals() override;
    bool readOwnBeforeSave() override;
    void fillHeader(TypedRef header) const override;
    void showPickedDraft(const PickedDraft &picked) override;
    bool changeRemarks() override;
    void documentCleared(Cleared why) override;
    void openLinePicker(int col, int row) override;

private:

    QStringList m_remarks{QString(), QString(), QString()};
    bool m_loadedFromDraft = false;

    QLabel *bsSkinStdLabel6 = nullptr; // 总数量
};
