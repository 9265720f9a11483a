/*
 * Finds saved purchase returns by search text and loads the one the user double-clicks. The search
 * result stays in m_rows, parallel to the grid, and supplies the return number for the load.
 * Header and lines are read at that moment, since the list has summaries only. A successful load
 * sets m_draft and m_hasPick before accept(), so both are ready when the modal call returns.
 */
#include "Frm_return_select.h"

#include "MessageService.h"
#include "OutcomeMessage.h"
#include "PickList.h"
#include "Sql.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

Treturn_select::Treturn_select(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("return_select"));
    setWindowTitle(QStringLiteral("请双击选中进货退货单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！"), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));

    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton1"),
                                       .boxName = QStringLiteral("bsSkinGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Treturn_select::bsSkinButton1Click);
    Panel1 = picklist::makeBusyPanel(this);

    const QStringList titles{QStringLiteral("      退货单号"), QStringLiteral("    退货时间"),
                             QStringLiteral("      进货单号"), QStringLiteral("              供应商"),
                             QStringLiteral("  负责人")};
    DBGridEh1 = picklist::makeListGrid(this, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    // Disabled while there is nothing to pick; each successful search decides anew.
    DBGridEh1->setEnabled(false);
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &Treturn_select::bsSkinButton2Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(720, 420);
}

void Treturn_select::bsSkinButton1Click()
{
    // If read() reports failure, the old list stays on screen and the "not found" message is
    // skipped.
    if (!picklist::read(this, Panel1, [this] { m_rows = PurchaseReturnDraft(m_db).find(bsSkinEdit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const PurchaseReturnSummary &s) {
            // Five cells in the order of the five titles in the constructor; reordering one side
            // alone would put values under the wrong heading.
            return QStringList{s.returnid, sql::dateText(s.returntime), s.stockno, s.supplier, s.taskman};
        },
        picklist::CurrentCell::None);
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, QStringLiteral("系统信息"), PurchaseReturnDraft::notFoundText(), msgbox::Icon::Information);
}

void Treturn_select::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    // Guards the index below: the row is -1 without a current cell and must not exceed the rows of
    // the latest search.
    if (row < 0 || row >= m_rows.size())
        return;
    const PurchaseReturnContent draft = PurchaseReturnDraft(m_db).load(m_rows[row].returnid);
    if (!draft.outcome.ok) {
        // Posted or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    // Reached only with a good outcome, so pickedDraft() does not expose the content of a failed
    // load.
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Treturn_select::bsSkinButton2Click()
{
    // Clears content and flag together, so a cancelled dialog does not report an earlier pick.
    m_draft = PurchaseReturnContent();
    m_hasPick = false;
    reject();
}
