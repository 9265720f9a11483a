#pragma once

#include "DocumentWindow.h"
#include "SellLine.h"

#include <QWidget>

class Database;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class StringGrid;
class Tsell_select2;
struct SellHeader;

// "销售单": the sales bill window. The customer comes from the customer
// picker, each line from the stock look-up and the sales line dialog; the
// window works out net and gross prices by the bill's tax rate, saves the
// bill as a draft under an "SE_" number, loads, deletes and prints drafts
// and posts the saved draft with 执行. Every opening is a new window,
// modeless and above the others; its tax rate, remark, target row and flags
// belong to it alone, and its look-up, line dialog and pickers write only
// into it.
//
// The window is always in one of its four states; setState() alone switches
// buttons, header fields, grid, popup and F8 to match, so no sequence of
// actions leaves a mixture of two. Event handlers carry the designer's names
// (<control><event>); the helpers under them are named for what they do.
class Tsell : public DocumentWindow
{
    Q_OBJECT
public:
    enum class State { Idle, Editing, Saved, Loaded };

    explicit Tsell(QWidget *parent = nullptr); // on dm->Database1
    explicit Tsell(Database &db, QWidget *parent = nullptr);

    State state() const { return m_state; }
    double saleTaxRate() const { return m_saleTaxRate; }
    QString saleRemark() const { return m_saleRemark; }
    // Lines, header or remark changed since the bill was last saved or
    // loaded, or no bill saved at all: 执行 saves first.
    bool holdsUnsavedChanges() const;

    // The line dialog's side: the row its next line goes to (the last model
    // cell selected), the bill's tax rate and price mode.
    int targetRow() const override { return m_targetRow; }
    void writeLine(const QStringList &cells) override;
    double taxRate() const override { return m_saleTaxRate; }
    PriceMode priceMode() const override;

    void bsSkinButton2Click();  // 新增
    void bsSkinButton3Click();  // 编辑
    void bsSkinButton4Click();  // 删除
    void bsSkinButton5Click();  // 保存
    void bsSkinButton6Click();  // 放弃
    void bsSkinButton7Click();  // 备注信息
    void bsSkinButton8Click();  // 打印
    void bsSkinButton9Click();  // 查询
    void bsSkinButton10Click(); // 退出
    void bsSkinButton11Click(); // 执行
    void bsSkinEdit1DblClick(); // load a draft
    void bsSkinEdit2DblClick(); // customer
    void bsSkinEdit3DblClick(); // salesperson
    void bsSkinEdit12DblClick(); // invoice type
    void bsSkinEdit13DblClick(); // preparer
    void StringGrid1SelectCell(int col, int row);
    void StringGrid1DblClick(int col, int row); // a picker column armed

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class SaveStep { SaveButton, BeforePosting };

    void buildWindow();
    void buildHeader(QGridLayout *fields);
    QHBoxLayout *buildButtons();
    void setState(State state);
    void applyPriceMode();
    bool saveDraft(SaveStep step);
    SellHeader headerFromFields() const;
    bool readLines(int count, QList<SellLine> &lines);
    void writeLines(const QList<SellLine> &lines, int minimumRows);
    void clearDocument();
    void showTotals();
    void openLookup();
    void print(int layout);
    bool checkBeforePrintOrPost();
    void loadDraft(const Tsell_select2 &picker);

    State m_state = State::Idle;
    double m_saleTaxRate = 0;
    QString m_saleRemark;
    int m_targetRow = 1;
    bool m_saved = false; // 退出 closes without asking

    QLineEdit *bsSkinEdit1 = nullptr;     // 单据编号
    QLineEdit *bsSkinEdit2 = nullptr;     // 客户名称
    QLineEdit *bsSkinMaskEdit1 = nullptr; // 销售日期
    QLineEdit *bsSkinEdit12 = nullptr;    // 发票类型
    QLineEdit *bsSkinEdit3 = nullptr;     // 业务员
    QLineEdit *bsSkinEdit13 = nullptr;    // 制单人
    QLineEdit *bsSkinEdit4 = nullptr;     // hidden: address
    QLineEdit *bsSkinEdit6 = nullptr;     // telephone
    QLineEdit *bsSkinEdit7 = nullptr;     // tax number
    QLineEdit *bsSkinEdit8 = nullptr;     // bank account
    QLineEdit *bsSkinEdit9 = nullptr;     // bank name
    QLineEdit *bsSkinEdit10 = nullptr;    // region
    QLineEdit *bsSkinEdit11 = nullptr;    // industry
    QLabel *bsSkinStdLabel9 = nullptr;    // 总数量
    QLabel *bsSkinStdLabel10 = nullptr;   // 总金额
    QRadioButton *RadioButton1 = nullptr; // 含税价为准
    QRadioButton *RadioButton2 = nullptr; // 不含税价为准
    QMenu *pm2 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QPushButton *bsSkinButton4 = nullptr;
    QPushButton *bsSkinButton5 = nullptr;
    QPushButton *bsSkinButton6 = nullptr;
    QPushButton *bsSkinButton7 = nullptr;
    QPushButton *bsSkinButton8 = nullptr;
    QPushButton *bsSkinButton9 = nullptr;
    QPushButton *bsSkinButton10 = nullptr;
    QPushButton *bsSkinButton11 = nullptr;
};
