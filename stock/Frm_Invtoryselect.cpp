/*
 * Lists stocktaking drafts that match a search text and hands one back in full. The search fills
 * m_rows and then the grid from it in the same order, so a grid row number is also an index into
 * m_rows. A double-click loads the draft by its number, and only a load with a good outcome sets
 * the pick and accepts the dialog.
 */
#include "Frm_Invtoryselect.h"

#include "DocumentSteps.h"
#include "MessageService.h"
#include "OutcomeMessage.h"
#include "PickList.h"
#include "Sql.h"
#include "StockDocumentTables.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

TInvtoryselect::TInvtoryselect(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("Invtoryselect"));
    setWindowTitle(QStringLiteral("库存盘点"));
    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！        "), this);
    hint->setObjectName(QStringLiteral("Label1"));
    const picklist::SearchBox search = picklist::makeSearchBox(
        this, {.label = QStringLiteral("快速搜索     "), .editName = QStringLiteral("Edit1"),
               .buttonName = QStringLiteral("Button1"), .boxName = QStringLiteral("GroupBox1")});
    Edit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &TInvtoryselect::Button1Click);
    Panel1 = picklist::makeBusyPanel(this, QStringLiteral("正在读取数据。。。。。"));
    DBGridEh1 = picklist::makeListGrid(
        this, {QStringLiteral("盘点单号"), QStringLiteral("盘点日期"), QStringLiteral("盘点数量")}, windowTitle(),
        [this] { DBGridEh1DblClick(); });
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("Button2"));
    connect(exitButton, &QPushButton::clicked, this, &TInvtoryselect::Button2Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(520, 400);
}

void TInvtoryselect::Button1Click()
{
    // A failed read returns before the grid is refilled, so the grid keeps the rows of the search
    // before.
    if (!picklist::read(this, Panel1, [this] { m_rows = InventoryDraft(m_db).find(Edit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const InventoryDraftSummary &s) {
            return QStringList{s.Inventoryid, sql::dateText(s.Inventime), QString::number(s.squantity)};
        },
        picklist::CurrentCell::None);
    if (m_rows.isEmpty())
        msgbox::info(this, docwindow::systemInfoTitle(), stockdoc::notFoundText(), msgbox::Icon::Information);
}

void TInvtoryselect::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    // currentRow() is -1 while the grid has no current cell; the upper bound keeps the index
    // inside m_rows.
    if (row < 0 || row >= m_rows.size())
        return;
    // The list holds summaries only, so the content is read from the database at this moment.
    const InventoryDraftContent draft = InventoryDraft(m_db).load(m_rows[row].Inventoryid);
    if (!draft.outcome.ok) {
        // Posted or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    // The pick is stored before accept() because the opener reads it once the dialog has closed.
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void TInvtoryselect::Button2Click()
{
    // An empty draft replaces the old one, so pickedDraft() holds no earlier content after
    // leaving.
    m_draft = InventoryDraftContent();
    m_hasPick = false;
    reject();
}
