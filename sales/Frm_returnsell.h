#pragma once

#include "DocumentWindow.h"
#include "ReturnSellDraftRows.h"
#include "report/ReportData.h"

#include <QWidget>

class Database;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class Treturnsell_select2;
struct PostedSale;

// "销售退货": takes back goods of one posted sales bill. The sale comes from
// the posted-sale picker with all its lines; the user sets per line the
// quantity taken back (everything else on a line is the sale's and cannot be
// typed over), saves the return as a draft under an "RS_" number, loads,
// deletes and prints drafts and posts the saved draft with 执行. Every
// opening is a new window, modeless and above the others; its remark,
// tax-rate text and flags belong to it alone, and its pickers write only into
// it.
//
// The window is always in one of its four states; setState() alone switches
// buttons, header fields, grid and popup to match. F8 deletes a line in every
// state where the grid is open; after a save that makes the window unsaved
// again, so 执行 saves before it posts. Event handlers carry the designer's
// names; the helpers under them are named for what they do.
class Treturnsell : public DocumentWindow
{
    Q_OBJECT
public:
    enum class State { Idle, Editing, Saved, Loaded };

    explicit Treturnsell(QWidget *parent = nullptr); // on dm->Database1
    explicit Treturnsell(Database &db, QWidget *parent = nullptr);

    State state() const { return m_state; }
    QString remark() const { return m_remark; }
    QString rateText() const { return m_qrate; }
    // Lines, header or remark changed since the return was last saved or
    // loaded, or no return saved at all: 执行 saves first.
    bool holdsUnsavedChanges() const;

    int targetRow() const override;
    void writeLine(const QStringList &cells) override;

    void bsSkinButton1Click();  // 新增
    void bsSkinButton2Click();  // 编辑
    void bsSkinButton3Click();  // 删除
    void CcClick();             // 保存
    void bsSkinButton5Click();  // 放弃
    void bsSkinButton6Click();  // 执行
    void bsSkinButton7Click();  // 备注信息
    void bsSkinButton8Click();  // 打印
    void bsSkinButton9Click();  // 查询
    void bsSkinButton10Click(); // 退出
    void bsSkinEdit1DblClick(); // load a draft
    void bsSkinEdit2DblClick(); // pick the posted sale
    void bsSkinEdit3DblClick(); // salesperson
    void bsSkinEdit9DblClick(); // preparer

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class SaveStep { SaveButton, BeforePosting };

    void buildWindow();
    void buildHeader(QGridLayout *fields);
    QHBoxLayout *buildButtons();
    void setState(State state);
    bool saveDraft(SaveStep step);
    ReturnSellHeader headerFromFields() const;
    bool readLines(int count, QList<ReturnSellLine> &lines);
    void writeLines(const QList<ReturnSellLine> &lines, int minimumRows);
    void clearDocument();
    void showTotals();
    bool checkBeforePrintOrPost();
    void loadSale(const PostedSale &sale);
    void loadDraft(const Treturnsell_select2 &picker);
    report::ReportData printSample();

    State m_state = State::Idle;
    QString m_remark;
    QString m_qrate;      // the sale's tax-rate text
    bool m_saved = false; // 退出 closes without asking

    QLineEdit *bsSkinEdit1 = nullptr;     // 单据编号
    QLineEdit *bsSkinEdit2 = nullptr;     // 原销售单
    QLineEdit *bsSkinMaskEdit1 = nullptr; // 退货日期
    QLineEdit *bsSkinEdit3 = nullptr;     // 业务员
    QLineEdit *bsSkinEdit9 = nullptr;     // 制单人
    QLineEdit *edt1 = nullptr;            // 销售客户
    QLineEdit *bsSkinEdit4 = nullptr;     // hidden: address
    QLineEdit *bsSkinEdit5 = nullptr;     // telephone
    QLineEdit *bsSkinEdit6 = nullptr;     // tax number
    QLineEdit *bsSkinEdit7 = nullptr;     // bank account
    QLineEdit *bsSkinEdit8 = nullptr;     // bank name
    QLabel *bsSkinStdLabel7 = nullptr;    // 总数量
    QLabel *bsSkinStdLabel8 = nullptr;    // 总金额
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
