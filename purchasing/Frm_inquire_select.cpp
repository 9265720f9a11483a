/*
 * Lets the user search the saved inquiries and pick one by double-click. A search fills m_rows and
 * the grid from it; a double-click uses the grid row as index into m_rows and loads the full draft
 * by its number. The result is kept in m_draft and m_hasPick, which the caller reads after the
 * dialog has closed.
 */
#include "Frm_inquire_select.h"

#include "MessageService.h"
#include "OutcomeMessage.h"
#include "PickList.h"
#include "Sql.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// These flags give a title bar without a close button.
Tinquire_select::Tinquire_select(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("inquire_select"));
    setWindowTitle(QStringLiteral("请双击选中询价单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中记录！"), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton1"),
                                       .boxName = QStringLiteral("bsSkinGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Tinquire_select::bsSkinButton1Click);
    Panel1 = picklist::makeBusyPanel(this, QStringLiteral("正在读取数据。。。。。"));

    const QStringList titles{QStringLiteral("询价单号"), QStringLiteral("询 价 时 间"), QStringLiteral("供 应 商 名 称"),
                             QStringLiteral("电  话"),   QStringLiteral("传   真"),      QStringLiteral("地　　　址"),
                             QStringLiteral("询价人")};
    DBGridEh1 = picklist::makeListGrid(this, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    // Stays disabled until a search has found something, so an empty list takes no double-click.
    DBGridEh1->setEnabled(false);
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &Tinquire_select::bsSkinButton2Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(760, 420);
}

void Tinquire_select::bsSkinButton1Click()
{
    // When the read does not succeed, the grid is not refilled and its enabled state stays.
    if (!picklist::read(this, Panel1, [this] { m_rows = InquiryDraft(m_db).find(bsSkinEdit1->text()); }))
        return;
    // The cells follow the order of the titles set in the constructor; a new column must be added
    // in both places.
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const InquirySummary &s) {
            return QStringList{s.inquireid, sql::dateText(s.inquiretime), s.supplier, s.telephone, s.fax, s.address,
                               s.inquireman};
        },
        picklist::CurrentCell::None);
    // Set after each search, so one without hits disables a grid that an earlier one had enabled.
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, QStringLiteral("系统信息"), InquiryDraft::notFoundText(), msgbox::Icon::Information);
}

void Tinquire_select::DBGridEh1DblClick()
{
    // Grid row n must show m_rows[n], so the grid may not be sorted apart from the list. The check
    // also covers -1, which Qt returns when no row is current.
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    // Loaded anew, as the list holds only summaries.
    const InquiryContent draft = InquiryDraft(m_db).load(m_rows[row].inquireid);
    if (!draft.outcome.ok) {
        // Filed or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    // Stored before accept() ends the modal call, and only after a good load, so hasPick() never
    // goes with a failed draft.
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Tinquire_select::bsSkinButton2Click()
{
    // Emptied so that nothing from this instance can be taken for a pick after leaving.
    m_draft = InquiryContent();
    m_hasPick = false;
    reject();
}
