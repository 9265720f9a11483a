#pragma once

#include "DocumentKind.h"
#include "DocumentOutcome.h"
#include "GridLines.h"
#include "LineTarget.h"
#include "StringGrid.h"
#include "UnsavedChanges.h"
#include "report/ReportData.h"

#include <QList>
#include <QWidget>

#include <memory>

class Database;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The document editor: the one window every numbered document is shown,
// edited, saved, deleted, printed and posted in. It holds the number edit
// "bsSkinEdit1", the line grid "StringGrid1" with its popup and F8, the busy
// panel "Panel1", the record of unsaved changes and the buttons of the
// kind's row, and runs the steps every document takes the same way: new,
// edit, save (gaps closed, lines read and checked, a line the save would
// drop refused, the question, the save under the busy panel), delete,
// abandon, post the saved draft (saved first, checked, asked, posted under
// the busy panel), print the saved draft (F9 designs the layout), 查询,
// loading a picked draft and closing. Each step shows its own boxes.
//
// A document window derives from it with its row of DocumentKind, which
// also lists the header fields: the editor makes them, opens and closes
// them with the states, empties them with the document, checks the ones
// printing and posting need, fills them from their pickers and from a
// loaded draft, and reads them into the header struct (readHeader). The
// kind's lines part (DocumentLines) reads, checks, saves, shows and prints
// the lines. The window adds its grid, totals and own buttons and
// implements the hooks: what it keeps of its own.
//
// The window is always in one of four states; setState() alone switches
// buttons (as the kind's row says), header fields, grid, popup and F8.
class DocumentEditor : public QWidget, public LineTarget
{
    Q_OBJECT
public:
    using State = DocumentState;
    using Cleared = DocumentCleared;

    State state() const { return m_state; }
    const DocumentKind &kind() const { return m_kind; }
    QString number() const;
    // Lines or header changed since the document was last saved or loaded,
    // or nothing saved at all: posting saves first.
    bool holdsUnsavedChanges() const;

    StringGrid *grid() const { return StringGrid1; }
    QString cell(int col, int row) const;
    // The rows from row 1 down to the first without a key.
    int lineCount() const;

    // The line dialog's side: the row of the last model cell selected.
    int targetRow() const override { return m_targetRow; }
    bool holdsLine(int row) const override;
    void writeLine(const QStringList &cells) override;

    void newDocument();
    void editDocument();
    void removeDocument();
    void saveDocument();
    void abandonDocument();
    void postDocument();
    void editRemarks();
    void printDocument(int item);
    void openHistory();
    void loadDraft(); // a double-click on the number

protected:
    DocumentEditor(const DocumentKind &kind, Database &db, QWidget *parent);
    ~DocumentEditor() override;

    // Builds the window around the kind's grid: header box with the number
    // edit (row 0, columns 0 and 1), the kind's header fields with what
    // they start with, then addHeaderExtras; grid, hint, totals
    // (addTotals), busy panel and the kind's buttons. With a quantity
    // column the default totals show its sum.
    void buildFrame(const StringGrid::Setup &gridSetup, int quantityColumn = -1);
    // Starts the window in its first state; called once the kind's fields exist.
    void start();

    // ---- the document's part ----
    // What the window shows in the header box beside the kind's fields.
    virtual void addHeaderExtras(QGridLayout *) {}
    // The totals under the grid, and showing them as the lines change; by
    // default the kind's total of the quantity column.
    virtual void addTotals(QHBoxLayout *totals);
    virtual void showTotals();
    // Before the lines are read for a save: what the window reads of its
    // own (an extra cost); false refuses the save (the window has said why).
    virtual bool readOwnBeforeSave() { return true; }
    // The header's members no field of the kind holds (a remark, a rate),
    // filled before the fields are read into it.
    virtual void fillHeader(TypedRef /*header*/) const {}
    // The options the kind's save takes from the window (pricing).
    virtual void fillSaveOptions(TypedRef /*options*/) const {}
    // The lines are shown as saved: what the window keeps of the save's
    // result (quietly).
    virtual void draftSaved(TypedRef /*saved*/) {}
    // A draft was picked and its number and header are in the fields: what
    // the window keeps of its own, before the lines are shown.
    virtual void showPickedDraft(const PickedDraft &) {}
    // A header field's picker picked, before the fields are filled: what
    // the window keeps of its own (a rate). False refuses the pick (the
    // window has said why).
    virtual bool takeHeaderPick(const QString & /*field*/, const HeaderPick &) { return true; }
    // A double-click on a header field whose picker is the window's own.
    virtual void openOwnPicker(const QString & /*field*/) {}
    // The remark dialog, for a kind with 备注信息; true when the remarks changed.
    virtual bool changeRemarks() { return false; }
    // A new document was started (in the Editing state, the kind's fields
    // showing what a new document shows): the window's own defaults, quietly.
    virtual void documentStarted() {}
    // The document was emptied, and why: what the window keeps of its own
    // (remarks, rates) goes with it.
    virtual void documentCleared(Cleared) {}
    // A button of the window's own was pressed.
    virtual void ownButtonClicked(int) {}
    // The frame has switched to state: what the window switches beyond it.
    virtual void stateEntered(State) {}
    // A double-click on an armed picker column while editing.
    virtual void openLinePicker(int col, int row);
    // A cell selected (after the frame has noted the target row).
    virtual void cellSelected(int col, int row);

    void setState(State state);
    // A header field of the kind's, by object name.
    QLineEdit *headerEdit(const QString &objectName) const;
    QString fieldText(const QString &objectName) const;
    void setFieldText(const QString &objectName, const QString &text);
    // The number and the header fields into their members of header.
    template <class Header>
    void readHeader(Header &header) const
    {
        if (m_kind.numberMember)
            m_kind.numberMember.setIn(header, headerNumber());
        for (const Field &f : m_fields) {
            if (f.row->member)
                f.row->member.setIn(header, headerText(f));
        }
    }
    // Closes the gaps between the lines that pass the test; the lines kept.
    int compactLines(const GridLines::RowTest &test);
    // Shows saved or loaded lines in place of the grid's, without counting
    // as a change: one row of cells per line, the grid holding minimumRows
    // rows (or the rows it has, without a minimum) and an empty row after
    // the lines.
    template <class Line, class CellsOf>
    void showLines(const QList<Line> &lines, CellsOf cellsOf, int minimumRows = 0)
    {
        QList<QStringList> rows;
        for (const Line &line : lines)
            rows << cellsOf(line);
        showRows(rows, minimumRows);
    }
    void showRows(const QList<QStringList> &rows, int minimumRows);
    // Work not saved goes only after "你确认不保存记录吗？" (closing, 新增
    // and loading over it ask so). True when it may go.
    bool mayDropUnsaved(bool unsaved);
    QPushButton *button(DocumentAction action) const;

    Database &m_db;
    docwindow::UnsavedChanges m_changes;
    StringGrid *StringGrid1 = nullptr;
    QLabel *Panel1 = nullptr;
    QLineEdit *bsSkinEdit1 = nullptr; // 单据编号
    QLabel *totalLabel = nullptr;     // the default total

    void closeEvent(QCloseEvent *event) override;

private:
    template <class, class, class, class, class>
    friend class LinesOf;

    enum class SaveStep { SaveButton, BeforePosting };

    // A header field as made: its row, the widget and its line edit (the
    // widget itself, or a choice's edit).
    struct Field {
        const HeaderField *row;
        QWidget *widget;
        QLineEdit *edit;
    };

    void addHeaderFields(QGridLayout *fields);
    void startHeaderFields();
    // The number's and a field's text as the header takes them.
    QString headerNumber() const;
    QString headerText(const Field &field) const;
    void showText(const Field &field, const QString &text);
    // A double-click on the field: its picker fills the fields it names.
    void pickHeaderField(const HeaderField &field);
    // The header fields printing and posting need are filled.
    bool headerComplete() const;
    const Field *findField(const QString &objectName) const;
    void addButtons(QHBoxLayout *row);
    // The save of 保存, and the quiet one before a posting. True when saved.
    bool saveDraft(SaveStep step);
    // A line the save would leave out is refused, never dropped: the user
    // is told, the grid opens and the first such line's model cell is made
    // current. True when refused.
    bool refuseDroppedLines(const GridLines::RowTest &complete);
    bool passes(DocumentKind::Check check);
    // Reads the lines for the save and checks them with the header.
    DocumentOutcome readDocument(int count);
    // Runs the kind's draft picker and shows the draft picked (quietly):
    // its number and header in the fields, then showPickedDraft, then its
    // lines. False when none was picked.
    bool pickDraft();
    DocumentOutcome checkPosting(const QString &number);
    report::ReportData readPrint();
    void previewPrint(int item, const report::ReportData &data);
    void clearDocument(Cleared why);
    void printOrChoose();
    void closeWindow();
    report::ReportData printSample();

    const DocumentKind &m_kind;
    std::unique_ptr<DocumentLines> m_lines;
    QList<Field> m_fields;                                     // in the kind's order
    QList<std::pair<DocumentAction, QPushButton *>> m_buttons; // in row order
    QMenu *m_printMenu = nullptr;
    State m_state = State::Idle;
    int m_quantityColumn = -1;
    int m_targetRow = 1;
    bool m_clean = false; // 退出 closes without asking
};
