/*
 * Two pickers built from one shared arrangement: one for posted loans with lines still out, one
 * for saved loan returns. Both go from a search to a list to a double-click that reads the chosen
 * record again and accepts only when that read succeeds. They differ in the list: the loans sit in
 * a paged model that fetches rows by statement, the returns in a plain list copied into a grid.
 * Callers ask hasPick() before they use the pick.
 */
#include "Frm_loan_select.h"

#include "DocumentSteps.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "OutcomeMessage.h"
#include "PagedQueryModel.h"
#include "PickList.h"
#include "Sql.h"
#include "StockDocumentTables.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <functional>

namespace {

// The arrangement both pickers share, around the list makeList gives.
template <class Picker, class List>
void buildPicker(Picker *picker, QLineEdit *&edit, QLabel *&panel, List *&list,
                 const std::function<List *(const std::function<void()> &pick)> &makeList)
{
    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中记录 ！"), picker);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    const picklist::SearchBox search =
        picklist::makeSearchBox(picker, {.editName = QStringLiteral("bsSkinEdit1"),
                                         .buttonName = QStringLiteral("bsSkinButton1"),
                                         .boxName = QStringLiteral("bsSkinGroupBox1")});
    // The widgets go back through references because the pickers keep them in private fields. The
    // click handlers are named through Picker, so both classes must declare them publicly under
    // the same names.
    edit = search.edit;
    QObject::connect(search.button, &QPushButton::clicked, picker, &Picker::bsSkinButton1Click);
    panel = picklist::makeBusyPanel(picker, QStringLiteral("正在读取数据。。。。。"));
    // The double-click is passed as a callback, so this code need not know whether the list is a
    // view on a model or a table widget.
    list = makeList([picker] { picker->DBGridEh1DblClick(); });
    auto *exitButton = picklist::makeExitButton(picker, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    QObject::connect(exitButton, &QPushButton::clicked, picker, &Picker::bsSkinButton2Click);
    picklist::layOutPicker(picker, hint, search.box, panel, list, exitButton);
    picker->resize(560, 400);
}

void notFound(QWidget *picker)
{
    msgbox::info(picker, docwindow::systemInfoTitle(), stockdoc::notFoundText(), msgbox::Icon::Information);
}

QString twoDecimals(qlonglong quantity)
{
    // The quantity is a whole number, so the decimals are added as text: 12 becomes 12.00.
    return QString::number(quantity) + QStringLiteral(".00");
}

} // namespace

Tloan_select::Tloan_select(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
    , m_rows(new PagedQueryModel(db, this))
{
    setObjectName(QStringLiteral("loan_select"));
    setWindowTitle(QStringLiteral("请双击选中借出单"));
    const auto trimmed = [](const QVariant &v) { return v.toString().trimmed(); };
    // The formatters are tied to column names of the statement, not to positions, so a renamed
    // column in the listing needs the same change here.
    m_rows->setCellText(QStringLiteral("loanid"), trimmed);
    m_rows->setCellText(QStringLiteral("client"), trimmed);
    // A null quantity converts to 0 and shows as 0.00.
    m_rows->setCellText(QStringLiteral("squantity"), [](const QVariant &v) { return twoDecimals(v.toLongLong()); });
    // The template arguments are spelled out because a lambda gives the compiler nothing from
    // which to deduce List in the std::function parameter.
    buildPicker<Tloan_select, QTableView>(this, bsSkinEdit1, Panel1, DBGridEh1, [this](const std::function<void()> &pick) {
        return picklist::makePagedList(
            this, m_rows,
            {QStringLiteral("单 据 编 号"), QStringLiteral("借 出 客 户"), QStringLiteral("借 出 数 量")},
            windowTitle(), pick);
    });
    // The list stays disabled until a search has found rows.
    DBGridEh1->setEnabled(false);
}

void Tloan_select::bsSkinButton1Click()
{
    const PagedStatement listing = PostedLoans(m_db).listing(bsSkinEdit1->text());
    // The statement is set inside read(), so a database failure there ends the search before the
    // list's state is changed.
    if (!picklist::read(this, Panel1, [&] { m_rows->setStatement(listing); }))
        return;
    // Rows arrive page by page, so rowCount() serves here only to tell none from some.
    const bool found = m_rows->rowCount() > 0;
    DBGridEh1->setEnabled(found);
    if (!found)
        notFound(this);
}

void Tloan_select::DBGridEh1DblClick()
{
    // An invalid index has row -1, so a double-click without a current row ends at the next test.
    const int row = DBGridEh1->currentIndex().row();
    if (row < 0 || row >= m_rows->rowCount())
        return;
    const OpenLoanSummary loan = PostedLoans::summaryOf(m_rows->record(row));
    // The lines are read into a local first: after a failed read or an empty result the fields
    // still hold their former values and the picker stays open.
    QList<ReturnLoanLine> lines;
    if (!picklist::read(this, nullptr, [&] {
            lines = PostedLoans(m_db).openLines(loan.loanid, QDate::currentDate(), CurrentUserName);
        }))
        return;
    if (lines.isEmpty()) {
        // Returned in full since the list was read.
        notFound(this);
        return;
    }
    // The loan and its lines are stored together, so the number, the customer and the lines handed
    // back belong to one loan.
    m_loan = loan;
    m_lines = lines;
    m_hasPick = true;
    accept();
}

void Tloan_select::bsSkinButton2Click()
{
    // Only the flag is reset; m_loan and m_lines keep their values, and hasPick() tells whether
    // they count.
    m_hasPick = false;
    reject();
}

Treturnloan_select::Treturnloan_select(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("returnloan_select"));
    setWindowTitle(QStringLiteral("请双击选中归还单"));
    buildPicker<Treturnloan_select, QTableWidget>(
        this, bsSkinEdit1, Panel1, DBGridEh1, [this](const std::function<void()> &pick) {
            return picklist::makeListGrid(this,
                                          {QStringLiteral("归 还 单"), QStringLiteral("借 出 单"),
                                           QStringLiteral("客 户 名 称"), QStringLiteral("数 量")},
                                          windowTitle(), pick);
        });
}

void Treturnloan_select::bsSkinButton1Click()
{
    // m_rows is replaced as a whole, and the grid is then filled from it in the same order, which
    // lets the double-click use the grid row as an index.
    if (!picklist::read(this, Panel1, [this] { m_rows = ReturnLoanDraft(m_db).find(bsSkinEdit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const ReturnLoanSummary &s) {
            return QStringList{s.returnloanid, s.loanid, s.client, twoDecimals(s.squantity)};
        },
        picklist::CurrentCell::None);
    if (m_rows.isEmpty())
        notFound(this);
}

void Treturnloan_select::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    // Loaded again by its number, since the listed summary may be out of date; a bad outcome is
    // shown and leaves the picker open for another choice.
    const ReturnLoanContent draft = ReturnLoanDraft(m_db).load(m_rows[row].returnloanid);
    if (!draft.outcome.ok) {
        showOutcome(this, draft.outcome);
        return;
    }
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Treturnloan_select::bsSkinButton2Click()
{
    // Unlike the loan picker, this one also empties the stored content.
    m_draft = ReturnLoanContent();
    m_hasPick = false;
    reject();
}
