/*
 * Lists saved loan drafts that match a search text and hands back the one double-clicked, with its
 * full content. m_rows backs the grid row for row, so the search must fill both before a
 * double-click can find its draft. Leaving by the exit button clears the pick; a failed search or
 * load changes neither the pick nor the dialog's open state.
 */
#include "Frm_loan_select2.h"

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

Tloan_select2::Tloan_select2(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("loan_select2"));
    setWindowTitle(QStringLiteral("请双击选中借出单"));
    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！"), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton1"),
                                       .boxName = QStringLiteral("bsSkinGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Tloan_select2::bsSkinButton1Click);
    Panel1 = picklist::makeBusyPanel(this, QStringLiteral("正在读取数据。。。。。。"));
    DBGridEh1 = picklist::makeListGrid(this,
                                       {QStringLiteral("借出单号"), QStringLiteral("借出客户"), QStringLiteral("经手人"),
                                        QStringLiteral("借出数量"), QStringLiteral("借出日期")},
                                       windowTitle(), [this] { DBGridEh1DblClick(); });
    // There is nothing to pick before the first search, so the grid starts disabled; Button1's
    // handler enables it when rows are found.
    DBGridEh1->setEnabled(false);
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &Tloan_select2::bsSkinButton2Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(680, 420);
}

void Tloan_select2::bsSkinButton1Click()
{
    // On failure the handler stops here, and the grid keeps both its rows and its enabled state.
    if (!picklist::read(this, Panel1, [this] { m_rows = LoanDraft(m_db).find(bsSkinEdit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const LoanDraftSummary &s) {
            // The cells follow the order of the headings given in the constructor. A quantity of 5
            // shows as 5.00.
            return QStringList{s.loanid, s.client, s.taskman, QString::number(s.squantity) + QStringLiteral(".00"),
                               sql::dateText(s.loantime)};
        },
        picklist::CurrentCell::None);
    // Set after each successful search, so a search without matches disables a grid that an
    // earlier one had enabled.
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, docwindow::systemInfoTitle(), stockdoc::notFoundText(), msgbox::Icon::Information);
}

void Tloan_select2::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    // Covers a grid without a current cell, where currentRow() is -1, and keeps the index within
    // m_rows.
    if (row < 0 || row >= m_rows.size())
        return;
    const LoanDraftContent draft = LoanDraft(m_db).load(m_rows[row].loanid);
    if (!draft.outcome.ok) {
        // Posted or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    // Reached only with a good outcome, so hasPick() is true only together with a fully loaded
    // draft.
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Tloan_select2::bsSkinButton2Click()
{
    // The content is emptied along with the flag, so nothing of an earlier pick remains in this
    // instance.
    m_draft = LoanDraftContent();
    m_hasPick = false;
    reject();
}
