#pragma once

#include "DocumentOutcome.h"
#include "DocumentWindow.h"
#include "StockDocumentKind.h"
#include "StringGrid.h"
#include "report/ReportData.h"

#include <QList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The stock document editor: the frame the five stock document windows
// share. It holds the number edit "bsSkinEdit1", the line grid with its
// popup and F8, the total of the quantity column, the busy panel and the
// buttons 新增 to 退出 (bsSkinButton1 to 9), and runs the steps every stock
// document takes the same way: new, edit, save through docwindow::saveLines,
// delete, abandon, post the saved draft through docwindow::postSaved, print
// the saved draft on the kind's layout (F9 designs it), 查询 and closing. A
// document window derives from it, adds its header fields and implements
// the kind's part: reading and saving its lines, loading a draft, posting.
//
// The window is always in one of four states; setState() alone switches
// buttons, header fields, grid, popup and F8. Every window keeps its own
// state, target row and flags.
class StockDocumentWindow : public DocumentWindow
{
    Q_OBJECT
public:
    enum class State { Idle, Editing, Saved, Loaded };

    State state() const { return m_state; }
    const StockDocumentKind &kind() const { return m_kind; }
    QString number() const;
    // Lines or header changed since the document was last saved or loaded,
    // or nothing saved at all: 执行 saves first.
    bool holdsUnsavedChanges() const;

    // The line dialog's side: the row of the last model cell selected.
    int targetRow() const override { return m_targetRow; }
    void writeLine(const QStringList &cells) override;

    void bsSkinButton1Click(); // 新增
    void bsSkinButton2Click(); // 编辑
    void bsSkinButton3Click(); // 删除
    void bsSkinButton4Click(); // 保存
    void bsSkinButton5Click(); // 放弃
    void bsSkinButton6Click(); // 执行
    void bsSkinButton7Click(); // 打印
    void bsSkinButton8Click(); // 查询
    void bsSkinButton9Click(); // 退出
    void bsSkinEdit1DblClick(); // load a draft

protected:
    StockDocumentWindow(const StockDocumentKind &kind, Database &db, QWidget *parent);

    // Builds the window around the kind's grid; the quantity column is
    // summed into the total. Calls addHeaderFields.
    void buildFrame(const StringGrid::Setup &gridSetup, int quantityColumn);
    // Starts the window in its first state; called once the kind's fields exist.
    void start();

    // ---- the kind's part ----
    // Adds the kind's fields to the header, beside the number edit (row 0,
    // columns 0 and 1).
    virtual void addHeaderFields(QGridLayout *fields) = 0;
    // The header edits open only while editing, and those a cleared
    // document empties.
    virtual QList<QWidget *> editableFields() const = 0;
    virtual QList<QLineEdit *> clearedFields() const = 0;
    // Party and handler (or loan and customer) filled.
    virtual bool headerComplete() const = 0;
    // A line the save keeps as it is.
    virtual GridLines::RowTest completeLine() const = 0;
    // Reads lines 1 to count and checks them with the header; a refusal
    // without text was shown already.
    virtual DocumentOutcome readDocument(int count) = 0;
    // Saves what readDocument read, under the number shown or a new one;
    // *number is the number saved under.
    virtual DocumentOutcome storeDocument(QString *number) = 0;
    // Shows the lines as saved (quietly; nothing to show by default).
    virtual void showSavedLines() {}
    virtual DocumentOutcome removeDocument(const QString &number) = 0;
    virtual DocumentOutcome checkPosting(const QString &number) = 0;
    virtual DocumentOutcome postDocument(const QString &number) = 0;
    // The draft table the print reads.
    virtual const DraftTable &printedDraft() const = 0;
    // Runs the kind's draft picker and shows the draft picked; false when
    // none was.
    virtual bool pickDraft() = 0;
    // A double-click on an armed picker column while editing.
    virtual void openLinePicker(int col, int row);
    // A cell selected (after the frame has noted the target row).
    virtual void cellSelected(int col, int row);

    void setState(State state);
    void clearDocument();
    void showTotal();

    QLineEdit *bsSkinEdit1 = nullptr; // 单据编号
    QLabel *totalLabel = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QPushButton *bsSkinButton4 = nullptr;
    QPushButton *bsSkinButton5 = nullptr;
    QPushButton *bsSkinButton6 = nullptr;
    QPushButton *bsSkinButton7 = nullptr;
    QPushButton *bsSkinButton8 = nullptr;
    QPushButton *bsSkinButton9 = nullptr;

    void closeEvent(QCloseEvent *event) override;

private:
    enum class SaveStep { SaveButton, BeforePosting };

    bool saveDraft(SaveStep step);
    bool checkHeaderAndLines();
    report::ReportData printSample();

    const StockDocumentKind &m_kind;
    State m_state = State::Idle;
    int m_quantityColumn = 0;
    int m_targetRow = 1;
    bool m_saved = false; // 退出 closes without asking
};
