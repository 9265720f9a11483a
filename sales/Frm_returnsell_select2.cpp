/*
 * Lets the user pick one saved sales return. listDrafts() reads the returns matching the search
 * text into m_rows and fills the grid in the same order; the constructor runs it once and the
 * search button runs it again. A double-click uses the grid row as an index into m_rows, loads
 * that return into m_draft and accepts the dialog.
 */
#include "Frm_returnsell_select2.h"

#include "MessageService.h"
#include "OutcomeMessage.h"
#include "PickList.h"
#include "Sql.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// This window has a close button in its title bar; closing that way bypasses bsSkinButton2Click(),
// and m_hasPick is still false because it is set only just before accept().
Treturnsell_select2::Treturnsell_select2(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("returnsell_select2"));
    setWindowTitle(QStringLiteral("请双击选中销售退货单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！"), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton1"),
                                       .boxName = QStringLiteral("bsSkinGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Treturnsell_select2::bsSkinButton1Click);
    Panel1 = picklist::makeBusyPanel(this);

    const QStringList titles{QStringLiteral("    退货单号"), QStringLiteral("   原销售单号"),
                             QStringLiteral("        客户"), QStringLiteral("  退货时间"), QStringLiteral("  负责人")};
    DBGridEh1 = picklist::makeListGrid(this, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &Treturnsell_select2::bsSkinButton2Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(720, 420);

    // Saved returns are few: all of them at once.
    listDrafts();
}

void Treturnsell_select2::bsSkinButton1Click()
{
    // The message needs a read that succeeded and found nothing. The constructor calls
    // listDrafts() directly, so opening without saved returns stays silent.
    if (listDrafts() && m_rows.isEmpty())
        msgbox::info(this, QStringLiteral("系统信息"), ReturnSellDraft::notFoundText(), msgbox::Icon::Information);
}

// True means the read worked, even with no matches; after false the grid has not been refilled.
bool Treturnsell_select2::listDrafts()
{
    if (!picklist::read(this, Panel1, [this] { m_rows = ReturnSellDraft(m_db).find(bsSkinEdit1->text()); }))
        return false;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const ReturnSellSummary &s) {
            return QStringList{s.returnsellid, s.sellid, s.client, sql::dateText(s.returnselltime), s.taskman};
        },
        picklist::CurrentCell::None);
    return true;
}

void Treturnsell_select2::DBGridEh1DblClick()
{
    // The grid is filled without a current cell, so the row can be -1 and must be checked before
    // it indexes m_rows.
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    // The list holds summaries, so the full return is read now, by its number.
    const ReturnSellContent draft = ReturnSellDraft(m_db).load(m_rows[row].returnsellid);
    if (!draft.outcome.ok) {
        // Posted or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    // The draft and the flag are set before accept(), so the opener finds both ready when the
    // modal call returns.
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Treturnsell_select2::bsSkinButton2Click()
{
    // Draft and flag are reset together, so the two agree that nothing is picked.
    m_draft = ReturnSellContent();
    m_hasPick = false;
    reject();
}
