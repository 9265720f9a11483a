/*
 * Lets the user search saved sales bill drafts and pick one to open. A search replaces m_rows and
 * refills the grid from it, and a double-click uses the grid row as an index into that same list.
 * The chosen draft is then loaded afresh by its number, and only a successful load sets the pick
 * and accepts the dialog. The caller reads the result through hasPick() and pickedDraft().
 */
#include "Frm_sell_select2.h"

#include "MessageService.h"
#include "NumberFormat.h"
#include "OutcomeMessage.h"
#include "PickList.h"
#include "Sql.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

Tsell_select2::Tsell_select2(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("sell_select2"));
    setWindowTitle(QStringLiteral("请双击选中销售单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！         "), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));

    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton1"),
                                       .boxName = QStringLiteral("bsSkinGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Tsell_select2::bsSkinButton1Click);
    Panel1 = picklist::makeBusyPanel(this, QStringLiteral("正在读取数据中。。。。。"));

    const QStringList titles{QStringLiteral("      销售单号"), QStringLiteral("          客户"),
                             QStringLiteral("    销售时间"),   QStringLiteral("  负责人"),
                             QStringLiteral("  销售数量"),     QStringLiteral("    销售金额")};
    DBGridEh1 = picklist::makeListGrid(this, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    // The grid stays disabled until a search has found something to pick.
    DBGridEh1->setEnabled(false);
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &Tsell_select2::bsSkinButton2Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(720, 420);
}

void Tsell_select2::bsSkinButton1Click()
{
    // A failed read returns before the grid is refilled.
    if (!picklist::read(this, Panel1, [this] { m_rows = SellDraft(m_db).find(bsSkinEdit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const SellDraftSummary &s) {
            // The cells must follow the order of the constructor's titles: number, customer, date,
            // person in charge, quantity, amount.
            return QStringList{s.sellid,  s.client, sql::dateText(s.selltime), s.taskman, QString::number(s.squantity),
                               numfmt::formatGeneral(s.ssum)};
        },
        picklist::CurrentCell::None);
    // An empty result disables the grid again, even if an earlier search had enabled it.
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, QStringLiteral("系统信息"), SellDraft::notFoundText(), msgbox::Icon::Information);
}

void Tsell_select2::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    // The fill leaves no cell current, so currentRow() can be -1; the check also keeps the index
    // within m_rows.
    if (row < 0 || row >= m_rows.size())
        return;
    // Loaded into a local so that a refused draft never reaches m_draft.
    const SellDraftContent draft = SellDraft(m_db).load(m_rows[row].sellid);
    if (!draft.outcome.ok) {
        // Posted or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Tsell_select2::bsSkinButton2Click()
{
    // Clears draft and flag together, so the caller finds nothing picked.
    m_draft = SellDraftContent();
    m_hasPick = false;
    reject();
}
