/*
 * Lets the user search the saved drafts and hands the chosen one back to the window that opened
 * the dialog. A search puts its result in m_rows and fills the grid from it in the same order, so
 * a grid row number is also the index into m_rows. A double-click uses that index to load the
 * whole draft into m_draft, sets m_hasPick and closes. Callers should ask hasPick() first, because
 * without a pick pickedDraft() is just an empty content.
 */
#include "Frm_movestock_select.h"

#include "DocumentSteps.h"
#include "MessageService.h"
#include "NumberFormat.h"
#include "OutcomeMessage.h"
#include "PickList.h"
#include "StockDocumentTables.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

Tmovestockselect::Tmovestockselect(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("movestockselect"));
    setWindowTitle(QStringLiteral("请双击选中调货单"));
    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！                     "), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton1"),
                                       .boxName = QStringLiteral("RzGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Tmovestockselect::bsSkinButton1Click);
    Panel1 = picklist::makeBusyPanel(this, QStringLiteral("正在读取数据。。。。。"));
    DBGridEh1 = picklist::makeListGrid(this,
                                       {QStringLiteral("调入单号"), QStringLiteral("调入单位"), QStringLiteral("发票类型"),
                                        QStringLiteral("币种"), QStringLiteral("费用"), QStringLiteral("调货数量"),
                                        QStringLiteral("调货金额")},
                                       windowTitle(), [this] { DBGridEh1DblClick(); });
    // Nothing can be double-clicked until a search has found rows; bsSkinButton1Click switches the
    // grid on and off by its result.
    DBGridEh1->setEnabled(false);
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &Tmovestockselect::bsSkinButton2Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(720, 420);
}

void Tmovestockselect::bsSkinButton1Click()
{
    if (!picklist::read(this, Panel1, [this] { m_rows = TransferInDraft(m_db).find(bsSkinEdit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const TransferInDraftSummary &s) {
            // The seven texts stand in the order of the column titles given to makeListGrid in the
            // constructor, so a column has to be added or moved in both places.
            return QStringList{s.stockno, s.supplier, s.type, s.coin, numfmt::formatGeneral(s.cost),
                               numfmt::formatFixed(double(s.squantity), 2), numfmt::formatFixed(s.stotal, 2)};
        },
        picklist::CurrentCell::None);
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, docwindow::systemInfoTitle(), stockdoc::notFoundText(), msgbox::Icon::Information);
}

void Tmovestockselect::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    // currentRow() is -1 while no cell is current, as it may be after a fill with
    // CurrentCell::None, and m_rows must not be indexed with that.
    if (row < 0 || row >= m_rows.size())
        return;
    const TransferInDraftContent draft = TransferInDraft(m_db).load(m_rows[row].stockno);
    if (!draft.outcome.ok) {
        // Posted or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    // Stored only after the outcome check, so a failed load leaves m_draft and m_hasPick as they
    // were.
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Tmovestockselect::bsSkinButton2Click()
{
    m_draft = TransferInDraftContent();
    m_hasPick = false;
    reject();
}
