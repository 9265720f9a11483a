#pragma once

#include "PurchaseDocumentWindow.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class Tinquire_select;
struct InquiryHeader;
struct InquiryLine;

// "新增询价单": the purchase inquiry window. The supplier comes from the
// supplier picker, each line from the stock look-up and the inquiry line
// dialog or is typed; 保存 stores the inquiry as a draft under an "IN_"
// number, 归档 files the saved draft into the ledger. Every opening is a new
// window, modeless and above the others; its remarks, target row and flags
// belong to it alone, and its look-up, line dialog and pickers write only
// into it.
//
// The window is always in one of its four states; setState() alone switches
// buttons, header fields, grid, popup and F8 to match.
class Tinquire : public PurchaseDocumentWindow
{
    Q_OBJECT
public:
    enum class State { Idle, Editing, Saved, Loaded };

    explicit Tinquire(QWidget *parent = nullptr); // on dm->Database1
    explicit Tinquire(Database &db, QWidget *parent = nullptr);

    State state() const { return m_state; }
    QStringList inquiryRemarks() const { return m_remarks; }
    // The shown inquiry was loaded from a draft: 保存 makes the current user
    // the inquirer.
    bool loadedFromDraft() const { return m_loadedFromDraft; }
    bool holdsUnsavedChanges() const;

    void bsSkinButton1Click();  // 新增
    void bsSkinButton2Click();  // 编辑
    void bsSkinButton3Click();  // 删除
    void bsSkinButton4Click();  // 保存
    void bsSkinButton5Click();  // 放弃
    void bsSkinButton6Click();  // 归档
    void bsSkinButton7Click();  // 备注信息
    void bsSkinButton8Click();  // 打印
    void bsSkinButton9Click();  // 查询
    void bsSkinButton10Click(); // 退出
    void bsSkinEdit1DblClick(); // load a draft
    void bsSkinEdit2DblClick(); // supplier
    void bsSkinEdit3DblClick(); // inquirer

protected:
    void closeEvent(QCloseEvent *event) override;
    void openLookup() override;

private:
    void buildWindow();
    void setState(State state);
    bool saveDraft(bool ask);
    InquiryHeader headerFromFields() const;
    void clearDocument();
    void loadDraft(const Tinquire_select &picker);
    bool checkHeaderAndLines();

    State m_state = State::Idle;
    QStringList m_remarks{QString(), QString(), QString()};
    bool m_loadedFromDraft = false;
    bool m_clean = false; // 退出 closes without asking

    QLineEdit *bsSkinEdit1 = nullptr; // 单据编号
    QLineEdit *MaskEdit1 = nullptr;   // 询价日期
    QLineEdit *bsSkinEdit2 = nullptr; // 供应商
    QLineEdit *bsSkinEdit3 = nullptr; // 询价人
    QLineEdit *bsSkinEdit4 = nullptr; // hidden: contact person
    QLineEdit *bsSkinEdit5 = nullptr; // telephone
    QLineEdit *bsSkinEdit6 = nullptr; // fax
    QLineEdit *bsSkinEdit7 = nullptr; // address
    QLabel *bsSkinStdLabel6 = nullptr; // 总数量
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QPushButton *bsSkinButton4 = nullptr;
    QPushButton *bsSkinButton5 = nullptr;
    QPushButton *bsSkinButton6 = nullptr;
    QPushButton *bsSkinButton7 = nullptr;
    QPushButton *bsSkinButton8 = nullptr;
    QPushButton *bsSkinButton9 = nullptr;
    QPushButton *bsSkinButton10 = nullptr;
};
