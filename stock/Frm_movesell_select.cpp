/*
 * Lists saved transfer-out drafts for a search text and keeps the double-clicked one for the
 * caller. The search fills m_rows and the grid in the same order, so the grid's current row is
 * also the index into m_rows. The chosen draft is loaded in full at the double-click, and hasPick
 * turns true just before the dialog accepts.
 */
#include "Frm_movesell_select.h"

#include "DocumentSteps.h"
#include "MessageService.h"
#include "NumberFormat.h"
#include "OutcomeMessage.h"
#include "PickList.h"
#include "Sql.h"
#include "StockDocumentTables.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// CustomizeWindowHint with the title hint alone drops the default title bar buttons, which leaves
// the exit button as the visible way out.
Tmovesellselect::Tmovesellselect(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("movesellselect"));
    setWindowTitle(QStringLiteral("请双击选中调出单"));
    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！         "), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton1"),
                                       .boxName = QStringLiteral("RzGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Tmovesellselect::bsSkinButton1Click);
    Panel1 = picklist::makeBusyPanel(this, QStringLiteral("正在读取数据中。。。。。"));
    DBGridEh1 = picklist::makeListGrid(this,
                                       {QStringLiteral("调出单号"), QStringLiteral("调货单位"), QStringLiteral("调货时间"),
                                        QStringLiteral("负责人"), QStringLiteral("调出数量"), QStringLiteral("调货金额")},
                                       windowTitle(), [this] { DBGridEh1DblClick(); });
    // The grid stays disabled until a search returns at least one draft.
    DBGridEh1->setEnabled(false);
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &Tmovesellselect::bsSkinButton2Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(720, 420);
}

void Tmovesellselect::bsSkinButton1Click()
{
    // When the read reports failure, the grid keeps what it showed before.
    if (!picklist::read(this, Panel1, [this] { m_rows = TransferOutDraft(m_db).find(bsSkinEdit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const TransferOutDraftSummary &s) {
            return QStringList{s.sellid, s.client, sql::dateText(s.selltime), s.taskman,
                               numfmt::formatFixed(double(s.squantity), 2), numfmt::formatFixed(s.ssum, 2)};
        },
        picklist::CurrentCell::None);
    // No cell is made current after filling, so a row counts as chosen when the user selects it.
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, docwindow::systemInfoTitle(), stockdoc::notFoundText(), msgbox::Icon::Information);
}

void Tmovesellselect::DBGridEh1DblClick()
{
    // The current row is -1 when no cell is current, and this check keeps it from being used as an
    // index.
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    // The list holds summaries, so the lines and header are fetched now by document number.
    // m_draft and m_hasPick are set after a successful load, which leaves no half-made pick
    // behind.
    const TransferOutDraftContent draft = TransferOutDraft(m_db).load(m_rows[row].sellid);
    if (!draft.outcome.ok) {
        // Posted or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    m_draft = draft;
    m_hasPick = true;
    accept();
}

// Both members are cleared so that a caller looking at the dialog after a rejection finds no
// draft.
void Tmovesellselect::bsSkinButton2Click()
{
    m_draft = TransferOutDraftContent();
    m_hasPick = false;
    reject();
}
