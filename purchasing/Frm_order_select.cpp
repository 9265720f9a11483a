/*
 * Finds saved purchase orders by search text and loads the one the user double-clicks. A search
 * fills m_rows and then the grid from it in the same order, so a grid row number is also the index
 * into m_rows. The list holds summaries only; the full order is read by its number at the
 * double-click. The dialog accepts only after a load that succeeded, so hasPick() and
 * pickedDraft() change together.
 */
#include "Frm_order_select.h"

#include "MessageService.h"
#include "NumberFormat.h"
#include "OutcomeMessage.h"
#include "PickList.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

Torder_select::Torder_select(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("order_select"));
    setWindowTitle(QStringLiteral("请双击选中订货单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中记录！"), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton1"),
                                       .boxName = QStringLiteral("bsSkinGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Torder_select::bsSkinButton1Click);
    Panel1 = picklist::makeBusyPanel(this, QStringLiteral("正在读取数据。。。。"));

    const QStringList titles{QStringLiteral("订货单号"), QStringLiteral("总 数 量"), QStringLiteral("总 金 额 "),
                             QStringLiteral("供  应  商  名   称"), QStringLiteral("负责人"), QStringLiteral("订货人")};
    DBGridEh1 = picklist::makeListGrid(this, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    // Stays disabled until a search has found rows; bsSkinButton1Click() sets this again after
    // each read that succeeds.
    DBGridEh1->setEnabled(false);
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &Torder_select::bsSkinButton2Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(720, 420);
}

void Torder_select::bsSkinButton1Click()
{
    // When read() returns false the grid keeps its old contents and enabled state, and no "not
    // found" message appears.
    if (!picklist::read(this, Panel1, [this] { m_rows = PurchaseOrderDraft(m_db).find(bsSkinEdit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const PurchaseOrderSummary &s) {
            // The cells stand in the order of the six titles set in the constructor; change both
            // together.
            return QStringList{s.orderid,  QString::number(s.quantity), numfmt::formatGeneral(s.total),
                               s.supplier, s.taskman,                   s.orderman};
        },
        picklist::CurrentCell::None);
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, QStringLiteral("系统信息"), PurchaseOrderDraft::notFoundText(), msgbox::Icon::Information);
}

void Torder_select::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    // currentRow() is -1 while no cell is current, and the upper bound keeps the index inside
    // m_rows.
    if (row < 0 || row >= m_rows.size())
        return;
    const PurchaseOrderContent draft = PurchaseOrderDraft(m_db).load(m_rows[row].orderid);
    if (!draft.outcome.ok) {
        // Filed or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    // Assigned only after the outcome check, so a failed load leaves the earlier values untouched.
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Torder_select::bsSkinButton2Click()
{
    m_draft = PurchaseOrderContent();
    m_hasPick = false;
    reject();
}
