#include "Frm_contract.h"

#include "ContractFiling.h"
#include "ContractGrid.h"
#include "ContractPrint.h"
#include "DocumentHistory.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_client_select.h"
#include "Frm_constoragedetail.h"
#include "Frm_contract_mark.h"
#include "Frm_contract_select.h"
#include "Frm_lookup_picker.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "QuoteGrid.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "report/ReportDesigner.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace contract;
using docwindow::makeButton;
using docwindow::makeEdit;
using docwindow::setButtons;
using Quietly = docwindow::UnsavedChanges::Quiet;

namespace {

QDate today()
{
    return QDate::currentDate();
}

} // namespace

Tcontract::Tcontract(QWidget *parent)
    : Tcontract(dm->Database1, parent)
{
}

Tcontract::Tcontract(Database &db, QWidget *parent)
    : DocumentWindow(db, parent)
    , m_terms(ContractTerms::signedOn(today()))
{
    setObjectName(QStringLiteral("contract"));
    setWindowTitle(QStringLiteral("销售合同"));
    // No border icons: 退出 closes it.
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint
                       | Qt::WindowStaysOnTopHint));

    QGroupBox *header = docwindow::makeHeaderBox(this);
    buildHeader(new QGridLayout(header));

    StringGrid1 = docwindow::makeLineGrid(gridSetup(), this);
    StringGrid1->setColumnReadOnly(Amount, true); // quantity x price
    m_changes.watch(StringGrid1);
    connect(StringGrid1, &StringGrid::linesChanged, this, &Tcontract::showTotals);
    connect(StringGrid1, &StringGrid::cellSelected, this, &Tcontract::StringGrid1SelectCell);
    connect(StringGrid1, &StringGrid::pickRequested, this, &Tcontract::StringGrid1DblClick);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { quote::applyTyping(lines, row, Price, Quantity, Amount); });
    });

    QLabel *hint = docwindow::makeHint(QString(), this);
    hint->hide();
    auto *totals = new QHBoxLayout;
    bsSkinStdLabel11 = docwindow::addTotal(totals, QStringLiteral("总数量 ："), QStringLiteral("bsSkinStdLabel11"),
                                           QStringLiteral("000000000.00"), this);
    bsSkinStdLabel12 = docwindow::addTotal(totals, QStringLiteral("总额："), QStringLiteral("bsSkinStdLabel12"),
                                           QStringLiteral("000000000.00"), this);
    totals->addStretch();
    Panel1 = docwindow::makeBusyPanel(this);
    docwindow::layOut(this, header, StringGrid1, hint, totals, Panel1, buildButtons());

    {
        Quietly quiet(m_changes);
        bsSkinMaskEdit1->setText(sql::dateText(today()));
    }
    setState(State::Idle);
}

void Tcontract::buildHeader(QGridLayout *fields)
{
    QWidget *box = fields->parentWidget();
    const auto edit = [&](const QString &caption, const char *name, int row, int col) {
        auto *label = new QLabel(caption, box);
        QLineEdit *e = makeEdit(box, QLatin1String(name), label);
        fields->addWidget(label, row, col);
        fields->addWidget(e, row, col + 1);
        return e;
    };
    bsSkinEdit1 = edit(QStringLiteral("单据编号            "), "bsSkinEdit1", 0, 0);
    bsSkinEdit2 = edit(QStringLiteral("客  户       "), "bsSkinEdit2", 0, 2);
    bsSkinMaskEdit1 = edit(QStringLiteral("合同日期  "), "bsSkinMaskEdit1", 0, 4);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    bsSkinEdit3 = edit(QStringLiteral("发  票     "), "bsSkinEdit3", 1, 0);
    bsSkinEdit4 = edit(QStringLiteral("币   种     "), "bsSkinEdit4", 1, 2);
    bsSkinEdit1->setReadOnly(true);
    QList<QLineEdit *> hidden;
    for (int i = 8; i <= 14; ++i) {
        hidden << makeEdit(box, QStringLiteral("bsSkinEdit%1").arg(i));
        hidden.last()->hide();
    }
    bsSkinEdit8 = hidden[0];
    bsSkinEdit9 = hidden[1];
    bsSkinEdit10 = hidden[2];
    bsSkinEdit11 = hidden[3];
    bsSkinEdit12 = hidden[4];
    bsSkinEdit13 = hidden[5];
    bsSkinEdit14 = hidden[6];
    docwindow::onDoubleClick(bsSkinEdit1, [this] { bsSkinEdit1DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit4, [this] { bsSkinEdit4DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinMaskEdit1, bsSkinEdit8, bsSkinEdit9, bsSkinEdit10,
                     bsSkinEdit11, bsSkinEdit12, bsSkinEdit13, bsSkinEdit14});
}

QHBoxLayout *Tcontract::buildButtons()
{
    bsSkinButton1 = makeButton(this, 1, QStringLiteral("新增"), &Tcontract::bsSkinButton1Click);
    bsSkinButton2 = makeButton(this, 2, QStringLiteral("编辑"), &Tcontract::bsSkinButton2Click);
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("删除"), &Tcontract::bsSkinButton3Click);
    bsSkinButton4 = makeButton(this, 4, QStringLiteral("保存"), &Tcontract::bsSkinButton4Click);
    bsSkinButton5 = makeButton(this, 5, QStringLiteral("放弃"), &Tcontract::bsSkinButton5Click);
    bsSkinButton6 = makeButton(this, 6, QStringLiteral("归档"), &Tcontract::bsSkinButton6Click);
    bsSkinButton7 = makeButton(this, 7, QStringLiteral("备注信息"), &Tcontract::bsSkinButton7Click);
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("打印"), &Tcontract::bsSkinButton8Click);
    bsSkinButton9 = makeButton(this, 9, QStringLiteral("查询"), &Tcontract::bsSkinButton9Click);
    bsSkinButton10 = makeButton(this, 10, QStringLiteral("退出"), &Tcontract::bsSkinButton10Click);
    report::installDesignerKey(bsSkinButton8, ContractPrint::layoutPath(), [this] { return printSample(); });
    return docwindow::buttonRow({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton5,
                                 bsSkinButton6, bsSkinButton7, bsSkinButton8, bsSkinButton9, bsSkinButton10});
}

void Tcontract::writeLine(const QStringList &cells)
{
    const int row = std::max(1, m_targetRow);
    StringGrid1->writeLine(row, cells);
    m_targetRow = row + 1;
}

// ---- states ---------------------------------------------------------------

void Tcontract::setState(State state)
{
    m_state = state;
    const bool editing = state == State::Editing;
    switch (state) {
    case State::Idle:
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton10},
                   {bsSkinButton4, bsSkinButton5, bsSkinButton6, bsSkinButton7, bsSkinButton8});
        break;
    case State::Editing:
        // Filing and printing take the saved draft: not while it is edited.
        setButtons({bsSkinButton4, bsSkinButton5, bsSkinButton7, bsSkinButton10},
                   {bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton8});
        break;
    case State::Saved:
        // 放弃 clears the screen; the draft stays saved.
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton5, bsSkinButton6, bsSkinButton8,
                    bsSkinButton10},
                   {bsSkinButton4, bsSkinButton7});
        break;
    }
    docwindow::setEnabled({bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinMaskEdit1}, editing);
    StringGrid1->setEnabled(state != State::Idle);
    docwindow::setGridEditable(StringGrid1, editing);
    StringGrid1->setPopupEnabled(editing);
    // This grid has no F8.
    StringGrid1->setF8Enabled(false);
}

void Tcontract::clearDocument()
{
    docwindow::clearDocument(StringGrid1, m_changes, {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit4});
}

void Tcontract::showTotals()
{
    const quote::Totals totals = quote::totalsOf(StringGrid1->lines(), Quantity, Amount);
    bsSkinStdLabel11->setText(totals.quantity);
    bsSkinStdLabel12->setText(totals.amount);
}

// ---- buttons --------------------------------------------------------------

void Tcontract::bsSkinButton1Click()
{
    docwindow::clearDocument(StringGrid1, m_changes,
                             {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit8, bsSkinEdit9,
                              bsSkinEdit10, bsSkinEdit11, bsSkinEdit12, bsSkinEdit13, bsSkinEdit14});
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(ContractHeader::newDocumentText());
    }
    m_terms = ContractTerms::signedOn(today());
    m_targetRow = 1;
    m_saved = false;
    m_changes.forget();
    setState(State::Editing);
}

void Tcontract::bsSkinButton2Click()
{
    setState(State::Editing);
}

void Tcontract::bsSkinButton3Click()
{
    const auto remove = [this] { return ContractDraft(m_db).remove(bsSkinEdit1->text()); };
    if (!docwindow::removeDraft(this, StringGrid1, remove, msgbox::Icon::Question, QStringLiteral("警告！"),
                                QStringLiteral("确定要删除吗？")))
        return;
    clearDocument();
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

void Tcontract::bsSkinButton4Click()
{
    saveDraft(SaveStep::SaveButton);
}

void Tcontract::bsSkinButton5Click()
{
    clearDocument();
    m_terms = ContractTerms::signedOn(today());
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

void Tcontract::bsSkinButton6Click()
{
    compactLines(StringGrid1->lines().keyTest());
    const ContractHeader header = headerFromFields();
    if (header.client.trimmed().isEmpty() || header.type.trimmed().isEmpty() || header.coin.trimmed().isEmpty()) {
        msgbox::info(this, docwindow::systemInfoTitle(), QStringLiteral("请填写完整信息，然后在保存! "));
        return;
    }
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, docwindow::systemInfoTitle(), docwindow::noLinesText());
        return;
    }
    // Only a saved contract is filed.
    if (header.isNew()) {
        msgbox::info(this, docwindow::systemInfoTitle(), ContractDraft::missingText());
        return;
    }
    const docwindow::PostSteps steps{
        .unsaved = m_changes.any(),
        .save = [this] { return saveDraft(SaveStep::BeforeFiling); },
        .post = [this] { return ContractFiling(m_db).file(bsSkinEdit1->text()); },
    };
    if (!docwindow::postSaved(this, Panel1, steps))
        return;
    clearDocument();
    m_terms.Contime = sql::dateText(today());
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

void Tcontract::bsSkinButton7Click()
{
    if (const std::optional<ContractTerms> terms = Tcontract_mark::edit(m_terms, this)) {
        m_terms = *terms;
        m_changes.note();
    }
}

report::ReportData Tcontract::printSample()
{
    try {
        return ContractPrint::read(m_db, bsSkinEdit1->text());
    } catch (const DbError &) {
        return {};
    }
}

void Tcontract::bsSkinButton8Click()
{
    if (bsSkinEdit1->text().trimmed().isEmpty()) {
        msgbox::info(this, docwindow::systemInfoTitle(), QStringLiteral("请填写完整信息，然后在保存! "));
        return;
    }
    const std::optional<report::ReportData> data = docwindow::readForPrint(
        this, [this] { return ContractPrint::read(m_db, bsSkinEdit1->text()); }, ContractDraft::missingText());
    if (data)
        ContractPrint(*data).preview(this);
}

void Tcontract::bsSkinButton9Click()
{
    dochistory::open(QStringLiteral("Tindex_contract"), this);
}

void Tcontract::bsSkinButton10Click()
{
    close();
}

void Tcontract::closeEvent(QCloseEvent *event)
{
    if (!docwindow::confirmClose(this, !m_saved || m_changes.any(), msgbox::Icon::Information)) {
        event->ignore();
        return;
    }
    m_saved = false;
    event->accept();
}

// ---- save -----------------------------------------------------------------

ContractHeader Tcontract::headerFromFields() const
{
    ContractHeader h;
    h.contractid = bsSkinEdit1->text();
    h.client = bsSkinEdit2->text();
    h.type = bsSkinEdit3->text();
    h.coin = bsSkinEdit4->text();
    h.ontime = bsSkinMaskEdit1->text();
    h.address = bsSkinEdit8->text();
    h.postcode = bsSkinEdit9->text();
    h.bankname = bsSkinEdit10->text();
    h.banknumber = bsSkinEdit11->text();
    h.fax = bsSkinEdit12->text();
    h.noth = bsSkinEdit13->text();
    h.telephone = bsSkinEdit14->text();
    h.terms = m_terms;
    return h;
}

bool Tcontract::saveDraft(SaveStep step)
{
    const ContractHeader header = headerFromFields();
    QList<ContractLine> lines;
    ContractDraftSaveResult result;
    const docwindow::SaveSteps steps{
        .ask = step == SaveStep::SaveButton,
        .complete = completeLine(),
        .read =
            [&](int count) {
                const bool read = docwindow::readLines(this, StringGrid1, count, [&](int row) {
                    lines << ContractLine::fromCells(quote::rowCells(StringGrid1->lines(), row));
                });
                return read ? ContractDraft::refusal(header, lines) : DocumentOutcome::refusal({});
            },
        .makeEditable =
            [this] {
                if (m_state != State::Editing)
                    setState(State::Editing);
            },
        .questionTitle = ContractDraft::questionTitle(),
        .question = ContractDraft::question(),
        .icon = msgbox::Icon::Information,
        .save =
            [&] {
                result = ContractDraft(m_db).save(header, lines);
                return result.outcome;
            },
        .saved =
            [&] {
                {
                    Quietly quiet(m_changes);
                    bsSkinEdit1->setText(result.contractid);
                    showLines(result.lines, [](const ContractLine &line) { return line.cells(); });
                }
                m_saved = true;
                m_changes.forget();
                setState(State::Saved);
            },
    };
    return docwindow::saveLines(this, StringGrid1, m_changes, Panel1, steps);
}

// ---- pickers and grid -----------------------------------------------------

void Tcontract::bsSkinEdit1DblClick()
{
    if (!docwindow::confirmLoadOver(this, m_changes.any(), msgbox::Icon::Information))
        return;
    Tcontract_select picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (picker.hasPick())
        loadDraft(picker.pickedDraft());
}

void Tcontract::loadDraft(const ContractDraftContent &draft)
{
    const ContractHeader &h = draft.header;
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(h.contractid);
        bsSkinEdit2->setText(h.client);
        bsSkinMaskEdit1->setText(h.ontime);
        bsSkinEdit3->setText(h.type);
        bsSkinEdit4->setText(h.coin);
        bsSkinEdit8->setText(h.address.trimmed());
        bsSkinEdit9->setText(h.postcode.trimmed());
        bsSkinEdit10->setText(h.bankname.trimmed());
        bsSkinEdit11->setText(h.banknumber.trimmed());
        bsSkinEdit12->setText(h.fax.trimmed());
        bsSkinEdit13->setText(h.noth.trimmed());
        bsSkinEdit14->setText(h.telephone.trimmed());
        showLines(draft.lines, [](const ContractLine &line) { return line.cells(); }, 50);
    }
    m_terms = h.terms;
    m_saved = true;
    m_changes.forget();
    setState(State::Saved);
}

void Tcontract::bsSkinEdit2DblClick()
{
    if (m_state != State::Editing)
        return;
    const std::optional<PickedCustomer> picked = Tclient_select::pick(m_db, this);
    if (!picked)
        return;
    bsSkinEdit2->setText(picked->name.trimmed());
    bsSkinEdit8->setText(picked->address.trimmed());
    bsSkinEdit9->setText(picked->postcode.trimmed());
    bsSkinEdit10->setText(picked->bankName.trimmed());
    bsSkinEdit11->setText(picked->bankNumber.trimmed());
    bsSkinEdit12->setText(picked->fax.trimmed());
    bsSkinEdit13->setText(picked->taxNo.trimmed());
    bsSkinEdit14->setText(picked->telephone.trimmed());
}

void Tcontract::bsSkinEdit3DblClick()
{
    if (m_state != State::Editing)
        return;
    if (const std::optional<PickedInvoiceType> picked = TFtype::pick(m_db, this))
        bsSkinEdit3->setText(picked->type.trimmed());
}

void Tcontract::bsSkinEdit4DblClick()
{
    if (m_state != State::Editing)
        return;
    if (const std::optional<PickedCurrency> picked = Tcoin::pick(m_db, this))
        bsSkinEdit4->setText(picked->coin.trimmed());
}

void Tcontract::StringGrid1SelectCell(int col, int row)
{
    // Selecting a cell changes no cell: an arrival date stays as typed.
    if (col == Model)
        m_targetRow = row;
}

void Tcontract::StringGrid1DblClick(int col, int row)
{
    if (col == Model) {
        m_targetRow = row;
        if (docwindow::confirmReplaceLine(this, *this)) {
            Tconstoragedetail lookup(*this, m_db, this);
            modal::exec(lookup);
        }
        return;
    }
    std::optional<QString> picked;
    switch (col) {
    case Company: picked = Tcompany::pick(m_db, this); break;
    case Unit: picked = TFunit::pick(m_db, this); break;
    default: break;
    }
    // A picker left without a pick leaves the cell as it was.
    if (picked)
        StringGrid1->setCell(col, row, picked->trimmed());
}
