#pragma once

#include "DocumentWindow.h"
#include "PurchaseReturnLine.h"

#include <QWidget>

class Database;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class Treturn_select;
struct PurchaseReturnHeader;

// "进货退货单": the purchase-return window. The lines come from a posted
// goods receipt through the receipt picker; the user sets how many of each
// go back. The window saves the return as a draft under an "RE_" number,
// loads, deletes and prints drafts and posts the saved draft with 执行.
// Every opening is a new window, modeless and above the others; its remark
// and flags belong to it alone, and its pickers write only into it.
//
// The window is always in one of its three states; setState() alone
// switches buttons, header fields, grid, popup and F8 to match. Event
// handlers carry the designer's names (<control><event>); the helpers under
// them are named for what they do.
class TFreturn : public DocumentWindow
{
    Q_OBJECT
public:
    // Idle: opened, 放弃, 删除 or posted; Editing: 新增 or 编辑; Saved: 保存
    // done or a saved draft picked.
    enum class State { Idle, Editing, Saved };

    explicit TFreturn(QWidget *parent = nullptr); // on dm->Database1
    explicit TFreturn(Database &db, QWidget *parent = nullptr);

    State state() const { return m_state; }
    QString remark() const { return m_remark; }
    // Lines, header or remark changed since the return was last saved or
    // loaded, or no return saved at all: 执行 saves first.
    bool holdsUnsavedChanges() const;

    // No line dialog writes into this window; the receipt picker's lines
    // replace the grid's. A line written here goes to the current row.
    int targetRow() const override;
    void writeLine(const QStringList &cells) override;

    void bsSkinButton1Click();  // 新增
    void bsSkinButton2Click();  // 编辑
    void bsSkinButton3Click();  // 删除
    void bsSkinButton4Click();  // 保存
    void bsSkinButton5Click();  // 放弃
    void bsSkinButton6Click();  // 执行
    void bsSkinButton7Click();  // 备注信息
    void bsSkinButton8Click();  // 打印
    void bsSkinButton9Click();  // 查询
    void bsSkinButton10Click(); // 退出
    void bsSkinEdit1DblClick(); // load a saved return
    void bsSkinEdit2DblClick(); // lines of a posted receipt

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class SaveStep { SaveButton, BeforePosting };

    void buildWindow();
    void buildHeader(QGridLayout *fields);
    QHBoxLayout *buildButtons();
    void setState(State state);
    bool saveDraft(SaveStep step);
    PurchaseReturnHeader headerFromFields() const;
    bool readLines(int count, QList<PurchaseReturnLine> &lines);
    void writeLines(const QList<PurchaseReturnLine> &lines, int minimumRows);
    void clearDocument();
    void showTotals();
    void loadDraft(const Treturn_select &picker);

    State m_state = State::Idle;
    QString m_remark;
    bool m_clean = false; // 退出 closes without asking

    QLineEdit *bsSkinEdit1 = nullptr; // 退货单号
    QLineEdit *bsSkinEdit2 = nullptr; // 原进货单
    QLineEdit *MaskEdit1 = nullptr;   // 退货日期
    QLineEdit *edt1 = nullptr;        // 供应商名称
    QLabel *bsSkinStdLabel5 = nullptr; // 总数量
    QLabel *bsSkinStdLabel7 = nullptr; // 总金额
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
