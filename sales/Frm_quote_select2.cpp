/*
 * Lets the user search the saved quotations and pick one. Nothing is listed until the search
 * button is pressed; the result goes into m_rows, and the grid shows it in the same order, so a
 * grid row is also an index into m_rows. A double-click loads the full quotation into m_draft and
 * accepts the dialog, after which the opener reads the pick.
 */
#include "Frm_quote_select2.h"

#include "DocumentSteps.h"
#include "MessageService.h"
#include "OutcomeMessage.h"
#include "PickList.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

Tquote_select2::Tquote_select2(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("quote_select2"));
    setWindowTitle(QStringLiteral("请双击选中报价单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！                  "), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.label = QStringLiteral("快速搜索  "),
                                       .editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton1"),
                                       .boxName = QStringLiteral("bsSkinGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Tquote_select2::bsSkinButton1Click);
    Panel1 = picklist::makeBusyPanel(this);

    const QStringList titles{QStringLiteral("           单据编号"), QStringLiteral("   询价日期"),
                             QStringLiteral("                             询 价 客 户"),
                             QStringLiteral("    报价人"), QStringLiteral("   收件人"),
                             QStringLiteral("　　　　地　址　"), QStringLiteral("　　传　真　"),
                             QStringLiteral("　电　话　")};
    DBGridEh1 = picklist::makeListGrid(this, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    const QList<int> widths{115, 71, 229, 65, 58, 146, 89, 92};
    for (int c = 0; c < widths.size(); ++c)
        DBGridEh1->setColumnWidth(c, widths[c]);
    // There is nothing to pick before the first search; bsSkinButton1Click() enables the grid once
    // it has rows.
    DBGridEh1->setEnabled(false);
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &Tquote_select2::bsSkinButton2Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(900, 420);
}

void Tquote_select2::bsSkinButton1Click()
{
    // After a failed read the grid keeps its rows and its enabled state, and the not-found message
    // is not shown.
    if (!picklist::read(this, Panel1, [this] { m_rows = QuoteDraft(m_db).find(bsSkinEdit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const QuoteHeader &h) {
            return QStringList{h.quoteid,  h.quotetime, h.client,    h.quoteman,
                               h.taskman, h.address,   h.fax,       h.telephone};
        },
        picklist::CurrentCell::None);
    // Set after each successful search, so a search without matches disables the grid again.
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, docwindow::systemInfoTitle(), QuoteDraft::notFoundText(), msgbox::Icon::Information);
}

void Tquote_select2::DBGridEh1DblClick()
{
    // No row is made current after a search, so currentRow() can be -1 here; the check keeps it
    // from indexing m_rows.
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    // The list holds headers only, so the whole quotation is read now, by its number.
    const QuoteDraftContent draft = QuoteDraft(m_db).load(m_rows[row].quoteid);
    if (!draft.outcome.ok) {
        // Filed or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    // The pick is stored before accept(), so it is complete when the modal call returns to the
    // opener.
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Tquote_select2::bsSkinButton2Click()
{
    // Empties the draft as well as the flag, so pickedDraft() holds no quotation after leaving.
    m_draft = QuoteDraftContent();
    m_hasPick = false;
    reject();
}
