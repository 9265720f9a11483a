#pragma once

#include "DocumentOutcome.h"
#include "HeaderFields.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "report/ReportData.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

class DocumentEditor;
class DocumentLines;

// The states of a document editor: nothing shown, being edited, just saved,
// loaded from a draft.
enum class DocumentState { Idle, Editing, Saved, Loaded };

// What a button of the document editor does.
// Own: a button of the document's own (核价), handed to the window.
enum class DocumentAction { New, Edit, Remove, Save, Abandon, Post, Remarks, Print, Query, Close, Own };

// One button of the row under the grid: its designer number
// ("bsSkinButton<number>") and caption. A hidden button exists but is never
// shown.
struct DocumentButton {
    DocumentAction action;
    int number;
    QString caption;
    bool shown = true;
};

// An entry of the print button's menu; a document without them prints at
// once.
struct DocumentPrintItem {
    QString objectName; // "N6"
    QString caption;    // "税票格式"
};

// A struct of the document's own (its header, the options of its save, what
// its save returned) handed between the editor, the lines part and the
// window, which alone know its type; a wrong type stops the program.
class TypedRef
{
public:
    template <class T>
    explicit TypedRef(T &value)
        : m_value(&value)
        , m_type(&typeid(T))
    {
    }

    template <class T>
    T &as() const
    {
        expect(typeid(T));
        return *static_cast<T *>(m_value);
    }

private:
    void expect(const std::type_info &type) const;

    void *m_value;
    const std::type_info *m_type;
};

// What the editor's steps call of a document's GUI-free classes: deleting,
// checking and posting (or filing) the saved draft of a number, reading its
// print, and the draft picker (documentparts::draftPicker).
struct DocumentParts {
    using Step = std::function<DocumentOutcome(Database &db, const QString &number)>;
    Step remove;
    Step check; // none: nothing checked before the question
    Step post;
    std::function<report::ReportData(Database &db, const QString &number)> readPrint; // throws DbError
    std::function<std::optional<PickedDraft>(Database &db, QWidget *parent)> pickDraft;
    // Makes each window its own lines part.
    using Lines = std::function<std::unique_ptr<DocumentLines>()>;
    Lines lines;
};

// One document as the document editor needs to know it: its captions, its
// header fields, its buttons and which of them each state enables, the
// questions it asks, the history 查询 opens, how it prints and the parts it
// calls. Each subsystem keeps the rows of its own documents; what the
// GUI-free classes of a document need stays with them.
struct DocumentKind {
    QString objectName;  // "loan"
    QString caption;     // "借出单"
    QString numberCaption = QStringLiteral("单据编号");
    QString newDocumentText = QStringLiteral("新增单据"); // the number a new document shows
    QString headerBoxName;                                // object name of the header box; empty: the default
    QString hintText;    // the key help under the grid
    QString hintName;    // its object name; empty: the default
    QString busyText;    // the busy panel's text; empty: the default

    // The header fields in the order they are made (the order Tab takes
    // them in), and the member of the header struct the number goes into.
    QList<HeaderField> fields;
    HeaderMember numberMember;
    // The texts of the fields (dates and fields passed as typed aside) go
    // into the header as typed and a loaded draft's are shown trimmed; a
    // stock document reads them trimmed and shows them as saved.
    bool headerReadTrimmed = false;
    bool draftShownTrimmed = true;
    // A header picker opens only while editing; a pick that leaves its own
    // field empty is ignored.
    bool picksOnlyWhileEditing = false;
    bool emptyPicksIgnored = false;

    // The buttons in row order, and the actions each state enables (indexed
    // by DocumentState); every other button is disabled in that state.
    QList<DocumentButton> buttons;
    std::array<QList<DocumentAction>, 4> enabled;

    // The icon of every question and notice of the frame's steps.
    msgbox::Icon icon = msgbox::Icon::Question;
    // When 新增 over unsaved edits asks first.
    enum class Asks { Never, WhileEditing, Always };
    Asks newAsksOverUnsaved = Asks::Never;
    bool newIsUnsaved = true;             // a new document, even untouched, asks before closing
    bool numberClosedWhileEditing = false; // the number edit is disabled while editing
    DocumentState loadedState = DocumentState::Loaded; // the state a picked draft is shown in
    QString incompleteText;               // 打印 or posting with the header not filled
    QString saveQuestionTitle = QStringLiteral("提示");
    QString saveQuestion;                 // empty: saved without a question
    QString removeQuestionTitle = QStringLiteral("提示");
    QString removeQuestion = QStringLiteral("确认要删除记录吗？");
    std::optional<msgbox::Icon> removeIcon; // none: the kind's icon
    bool abandonAsks = true;              // 放弃 asks before the document goes
    // What 打印 and posting check first: the header fields and a line, a
    // line only, or only that a number is shown.
    enum class Check { HeaderAndLines, LinesOnly, NumberOnly };
    Check printChecks = Check::HeaderAndLines;
    Check postChecks = Check::HeaderAndLines;
    // When F8 deletes a line of the (enabled) grid.
    enum class LineDeletion { WhileEditing, WhileEditingOrLoaded, Always, Never };
    LineDeletion f8Deletes = LineDeletion::WhileEditing;
    QString postQuestionTitle = QStringLiteral("提示信息");
    QString postQuestion;                 // empty: posted without a question
    std::optional<msgbox::Icon> postIcon; // none: the kind's icon
    bool postAsksFirst = false;           // the question comes before the save, not after the checks
    bool postsOnlySaved = false;          // a new document is refused by posting (missingText)
    QString missingText;                  // a draft no longer there (printing, posting only saved)
    QString historyWindow = QStringLiteral("Tindex"); // what 查询 opens; empty: 查询 does nothing

    QString printLayout;                  // the layout F9 on 打印 designs; empty: no designer
    QList<DocumentPrintItem> printMenu;   // 打印 opens this menu ("pm2"); empty: prints at once

    // The print preview's caption, and the caption of the default total
    // under the grid.
    QString printCaption;
    QString totalCaption;

    DocumentParts parts;

    bool isNew(const QString &number) const;
    bool enables(DocumentState state, DocumentAction action) const;
};

namespace documentkind {

// 新增 编辑 删除 保存 放弃 <post> 备注信息 打印 查询 退出 as bsSkinButton1 to 10.
QList<DocumentButton> buttonsWithRemarks(const QString &postCaption);

// What the states of most documents enable: nothing shown, 新增 编辑 删除;
// editing, 保存 放弃 备注信息; saved or loaded, 新增 编辑 删除, posting and
// 打印; 查询 and 退出 always.
std::array<QList<DocumentAction>, 4> usualStates();

} // namespace documentkind

// Parts of DocumentParts written the usual way.
namespace documentparts {

template <class Draft>
DocumentParts::Step removal()
{
    return [](Database &db, const QString &number) { return Draft(db).remove(number); };
}

template <class Posting>
DocumentParts::Step checks()
{
    return [](Database &db, const QString &number) { return Posting(db).check(number); };
}

template <class Posting>
DocumentParts::Step posting()
{
    return [](Database &db, const QString &number) { return Posting(db).post(number); };
}

// The draft picker Picker, a dialog with hasPick() and pickedDraft(), run
// modally over the window.
template <class Picker>
std::function<std::optional<PickedDraft>(Database &, QWidget *)> draftPicker()
{
    return [](Database &db, QWidget *parent) -> std::optional<PickedDraft> {
        Picker picker(db, parent);
        modal::exec(picker);
        if (!picker.hasPick())
            return std::nullopt;
        return PickedDraft(picker.pickedDraft());
    };
}

} // namespace documentparts
