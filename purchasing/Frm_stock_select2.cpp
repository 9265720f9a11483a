/*
 * Runs the search, the choice and the exit of the draft picker, with widgets built and laid out by
 * the picklist helpers. A search fills m_rows and then the grid from it, so a grid row number is
 * also an index into m_rows. A double-click uses that index to get a draft number and reads the
 * draft from the database, and the dialog is accepted only when that read succeeds. m_draft and
 * m_hasPick change together, so the opener asks hasPick() before it uses pickedDraft().
 */
#include "Frm_stock_select2.h"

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

Tstock_select2::Tstock_select2(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("stock_select2"));
    setWindowTitle(QStringLiteral("请双击选中入库单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中记录！                     "), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));

    const picklist::SearchBox search = picklist::makeSearchBox(
        this, {.label = QStringLiteral("快速搜索  "), .buttonName = QStringLiteral("searchButton")});
    searchEdit = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Tstock_select2::searchButtonClick);
    Panel1 = picklist::makeBusyPanel(this);

    const QStringList titles{QStringLiteral("          单 据 编 号"),
                             QStringLiteral("　　总数量"),
                             QStringLiteral("　　总金额"),
                             QStringLiteral("                             供  应  商  名  称 "),
                             QStringLiteral("        进 货 人 "),
                             QStringLiteral("        进 货 日 期")};
    DBGridEh1 = picklist::makeListGrid(this, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    DBGridEh1->setEnabled(false);
    auto *exitButton = picklist::makeExitButton(this);
    connect(exitButton, &QPushButton::clicked, this, &Tstock_select2::exitButtonClick);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(760, 420);
}

void Tstock_select2::searchButtonClick()
{
    // When the read does not succeed the method ends here, and the grid stays as it was.
    if (!picklist::read(this, Panel1, [this] { m_rows = GoodsReceiptDraft(m_db).find(searchEdit->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const DraftSummary &s) {
            return QStringList{s.stockno,  QString::number(s.quantity), numfmt::formatGeneral(s.total),
                               s.supplier, s.taskman,                   sql::dateText(s.stocktime)};
        },
        picklist::CurrentCell::None);
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, QStringLiteral("系统信息"), GoodsReceiptDraft::notFoundText(), msgbox::Icon::Information);
}

void Tstock_select2::DBGridEh1DblClick()
{
    // currentRow() is -1 when no cell is current; the check below turns that away before m_rows is
    // indexed.
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    // The load goes by number alone, so lines of the draft that the search text did not match come
    // along too.
    const DraftContent draft = GoodsReceiptDraft(m_db).load(m_rows[row].stockno);
    if (!draft.outcome.ok) {
        // Posted or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Tstock_select2::exitButtonClick()
{
    m_draft = DraftContent();
    m_hasPick = false;
    reject();
}
