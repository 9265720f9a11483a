/*
 * Lets the user pick one saved contract from a searchable list of contract lines. The constructor
 * builds the widgets and then runs search(), which stores the result in m_rows and fills the grid
 * from it; typing in the search field runs it again. Grid rows and m_rows share their index, so
 * showDetails() and DBGridEh1DblClick() look a line up by its grid row. A double-click loads the
 * contract into m_draft, sets m_hasPick and accepts the dialog; the exit button clears both and
 * rejects.
 */
#include "Frm_contract_select.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "MessageService.h"
#include "OutcomeMessage.h"
#include "PickList.h"
#include "QuoteLine.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// CustomizeWindowHint drops the default title-bar controls and only the title is asked back, so
// the bar has no close button.
Tcontract_select::Tcontract_select(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("contract_select"));
    setWindowTitle(QStringLiteral("双击选中合同"));

    const picklist::SearchBox box = picklist::makeSearchBox(
        this, {.label = QStringLiteral("快速搜索  "), .editName = QStringLiteral("bsSkinEdit1"),
               .boxName = QStringLiteral("bsSkinGroupBox1")});
    bsSkinEdit1 = box.edit;
    connect(bsSkinEdit1, &QLineEdit::textEdited, this, &Tcontract_select::bsSkinEdit1KeyUp);

    const QStringList titles{QStringLiteral("   合同编号"), QStringLiteral("    客户名称"), QStringLiteral("     型号规格"),
                             QStringLiteral("     品牌"),   QStringLiteral("    单价"),     QStringLiteral("     数量"),
                             QStringLiteral("     总金额")};
    DBGridEh1 = picklist::makeListGrid(this, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    const QList<int> widths{89, 89, 100, 95, 93, 87, 95};
    for (int c = 0; c < widths.size(); ++c)
        DBGridEh1->setColumnWidth(c, widths[c]);
    // The signal's first argument is the new current row. showDetails() writes to the edits
    // created further down, so the grid must not be filled before they exist; that is why the
    // first search comes last in the constructor.
    connect(DBGridEh1, &QTableWidget::currentCellChanged, this, [this](int row) { showDetails(row); });

    auto *details = new QGroupBox(QStringLiteral("当前记录详细信息"), this);
    details->setObjectName(QStringLiteral("bsSkinGroupBox2"));
    auto *detailGrid = new QGridLayout(details);
    const auto detail = [&](const QString &caption, const char *name) {
        auto *label = new QLabel(caption, details);
        QLineEdit *edit = docwindow::makeEdit(details, QLatin1String(name), label);
        edit->setReadOnly(true);
        // Read once, before the label goes in: adding the label makes the grid one row longer, and
        // a second rowCount() would put the edit a row below its caption.
        const int row = detailGrid->rowCount();
        detailGrid->addWidget(label, row, 0);
        detailGrid->addWidget(edit, row, 1);
        return edit;
    };
    bsSkinEdit2 = detail(QStringLiteral("型号规格：  "), "bsSkinEdit2");
    bsSkinEdit3 = detail(QStringLiteral("品牌："), "bsSkinEdit3");
    bsSkinEdit4 = detail(QStringLiteral("单价："), "bsSkinEdit4");
    bsSkinEdit5 = detail(QStringLiteral("数量："), "bsSkinEdit5");
    bsSkinEdit6 = detail(QStringLiteral("总额："), "bsSkinEdit6");
    // The stretch goes to the empty row after the last field, so spare height collects there and
    // the fields stay together at the top.
    detailGrid->setRowStretch(detailGrid->rowCount(), 1);

    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton1"));
    connect(exitButton, &QPushButton::clicked, this, &Tcontract_select::bsSkinButton1Click);

    auto *left = new QVBoxLayout;
    left->addWidget(box.box);
    left->addWidget(DBGridEh1, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(details);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(960, 440);

    // Every line of every saved contract, at once.
    search();
}

void Tcontract_select::search()
{
    // A false result ends the search before the grid is refilled, so the list on show stays.
    if (!picklist::read(this, nullptr, [this] { m_rows = ContractDraft(m_db).find(bsSkinEdit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const ContractDraftLine &r) {
            return QStringList{r.contractid, r.client, r.line.model, r.line.company, quote::priceText(r.line.price),
                               QString::number(r.line.quantity), quote::amountText(r.line.total)};
        },
        picklist::CurrentCell::FirstRow);
}

// Connected to textEdited, which fires for the user's typing and not for setText(). The not-found
// message sits here and not in search(), so opening the picker on an empty list shows no message.
void Tcontract_select::bsSkinEdit1KeyUp()
{
    search();
    if (m_rows.isEmpty())
        msgbox::info(this, docwindow::systemInfoTitle(), ContractDraft::notFoundText(), msgbox::Icon::Information);
}

void Tcontract_select::showDetails(int row)
{
    // Qt passes -1 when there is no current cell. With three lines held, rows 0 to 2 are valid,
    // while -1 and 3 blank the details.
    const bool valid = row >= 0 && row < m_rows.size();
    const ContractLine line = valid ? m_rows[row].line : ContractLine();
    bsSkinEdit2->setText(line.model);
    bsSkinEdit3->setText(line.company);
    // The numeric fields are blanked explicitly; formatting the default line would show numbers
    // for a line that does not exist.
    bsSkinEdit4->setText(valid ? quote::priceText(line.price) : QString());
    bsSkinEdit5->setText(valid ? QString::number(line.quantity) : QString());
    bsSkinEdit6->setText(valid ? quote::amountText(line.total) : QString());
}

void Tcontract_select::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    // The list holds contract lines, but the load goes by contract number, so double-clicking any
    // line of a contract brings the same whole contract.
    const ContractDraftContent draft = ContractDraft(m_db).load(m_rows[row].contractid);
    if (!draft.outcome.ok) {
        // Filed or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Tcontract_select::bsSkinButton1Click()
{
    m_draft = ContractDraftContent();
    m_hasPick = false;
    reject();
}
