#include "Frm_returnsell.h"

#include "DocumentHistory.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_returnsell_mark.h"
#include "Frm_returnsell_select2.h"
#include "Frm_selectname.h"
#include "Frm_sell_select.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "OutcomeMessage.h"
#include "ReturnSellDraft.h"
#include "ReturnSellGrid.h"
#include "ReturnSellPosting.h"
#include "ReturnSellPrint.h"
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

using namespace returnsell;
using docwindow::makeButton;
using docwindow::makeEdit;
using docwindow::setButtons;
using Quietly = docwindow::UnsavedChanges::Quiet;

namespace {

const QString kSystemInfo = docwindow::systemInfoTitle();

// A new window's tax-rate text, until a sale is picked.
QString defaultRateText()
{
    return QStringLiteral("17%");
}

} // namespace

Treturnsell::Treturnsell(QWidget *parent)
    : Treturnsell(dm->Database1, parent)
{
}

Treturnsell::Treturnsell(Database &db, QWidget *parent)
    : DocumentWindow(db, parent)
    , m_qrate(defaultRateText())
{
    setObjectName(QStringLiteral("returnsell"));
    setWindowTitle(QStringLiteral("销售退货"));
    buildWindow();
    {
        Quietly quiet(m_changes);
        bsSkinMaskEdit1->setText(sql::dateText(QDate::currentDate()));
        bsSkinEdit9->setText(CurrentUserName);
    }
    setState(State::Idle);
}

void Treturnsell::buildWindow()
{
    QGroupBox *header = docwindow::makeHeaderBox(this);
    auto *fields = new QGridLayout(header);
    buildHeader(fields);

    StringGrid1 = docwindow::makeLineGrid(gridSetup(), this);
    StringGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: white; }"));
    for (int col : readOnlyColumns())
        StringGrid1->setColumnReadOnly(col, true);
    m_changes.watch(StringGrid1);
    connect(StringGrid1, &StringGrid::linesChanged, this, &Treturnsell::showTotals);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row); });
    });

    QLabel *hint = docwindow::makeHint(QStringLiteral("操作说明：删除明细记录请按F8！"), this);

    auto *totals = new QHBoxLayout;
    bsSkinStdLabel7 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel7"),
                                          QStringLiteral("000000000.00"), this);
    bsSkinStdLabel8 = docwindow::addTotal(totals, QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel8"),
                                          QStringLiteral("000000000.00"), this);
    totals->addStretch();

    Panel1 = docwindow::makeBusyPanel(this);
    QHBoxLayout *buttons = buildButtons();
    docwindow::layOut(this, header, StringGrid1, hint, totals, Panel1, buttons);
}

void Treturnsell::buildHeader(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *numberLabel = new QLabel(QStringLiteral("单据编号"), header);
    bsSkinEdit1 = makeEdit(header, QStringLiteral("bsSkinEdit1"), numberLabel);
    auto *saleLabel = new QLabel(QStringLiteral("原销售单"), header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), saleLabel);
    auto *dateLabel = new QLabel(QStringLiteral("退货日期"), header);
    bsSkinMaskEdit1 = makeEdit(header, QStringLiteral("bsSkinMaskEdit1"), dateLabel);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    auto *staffLabel = new QLabel(QStringLiteral("业务员"), header);
    bsSkinEdit3 = makeEdit(header, QStringLiteral("bsSkinEdit3"), staffLabel);
    auto *preparerLabel = new QLabel(QStringLiteral("制单人"), header);
    bsSkinEdit9 = makeEdit(header, QStringLiteral("bsSkinEdit9"), preparerLabel);
    auto *customerLabel = new QLabel(QStringLiteral("销售客户："), header);
    edt1 = makeEdit(header, QStringLiteral("edt1"), customerLabel);
    bsSkinEdit4 = makeEdit(header, QStringLiteral("bsSkinEdit4"));
    bsSkinEdit5 = makeEdit(header, QStringLiteral("bsSkinEdit5"));
    bsSkinEdit6 = makeEdit(header, QStringLiteral("bsSkinEdit6"));
    bsSkinEdit7 = makeEdit(header, QStringLiteral("bsSkinEdit7"));
    bsSkinEdit8 = makeEdit(header, QStringLiteral("bsSkinEdit8"));
    for (QLineEdit *hidden : {bsSkinEdit4, bsSkinEdit5, bsSkinEdit6, bsSkinEdit7, bsSkinEdit8})
        hidden->hide();
    // Filled by their pickers only.
    for (QLineEdit *picked : {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit9, edt1})
        picked->setReadOnly(true);
    docwindow::onDoubleClick(bsSkinEdit1, [this] { bsSkinEdit1DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit9, [this] { bsSkinEdit9DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinMaskEdit1, bsSkinEdit3, bsSkinEdit9, edt1, bsSkinEdit4, bsSkinEdit5,
                     bsSkinEdit6, bsSkinEdit7, bsSkinEdit8});

    fields->addWidget(numberLabel, 0, 0);
    fields->addWidget(bsSkinEdit1, 0, 1);
    fields->addWidget(saleLabel, 0, 2);
    fields->addWidget(bsSkinEdit2, 0, 3);
    fields->addWidget(dateLabel, 0, 4);
    fields->addWidget(bsSkinMaskEdit1, 0, 5);
    fields->addWidget(staffLabel, 1, 0);
    fields->addWidget(bsSkinEdit3, 1, 1);
    fields->addWidget(preparerLabel, 1, 2);
    fields->addWidget(bsSkinEdit9, 1, 3);
    fields->addWidget(customerLabel, 1, 4);
    fields->addWidget(edt1, 1, 5);
}

QHBoxLayout *Treturnsell::buildButtons()
{
    bsSkinButton1 = makeButton(this, 1, QStringLiteral("新增"), &Treturnsell::bsSkinButton1Click);
    bsSkinButton2 = makeButton(this, 2, QStringLiteral("编辑"), &Treturnsell::bsSkinButton2Click);
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("删除"), &Treturnsell::bsSkinButton3Click);
    bsSkinButton4 = makeButton(this, 4, QStringLiteral("保存"), &Treturnsell::CcClick);
    bsSkinButton5 = makeButton(this, 5, QStringLiteral("放弃"), &Treturnsell::bsSkinButton5Click);
    bsSkinButton6 = makeButton(this, 6, QStringLiteral("执行"), &Treturnsell::bsSkinButton6Click);
    bsSkinButton7 = makeButton(this, 7, QStringLiteral("备注信息"), &Treturnsell::bsSkinButton7Click);
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("打印"), &Treturnsell::bsSkinButton8Click);
    bsSkinButton9 = makeButton(this, 9, QStringLiteral("查询"), &Treturnsell::bsSkinButton9Click);
    bsSkinButton10 = makeButton(this, 10, QStringLiteral("退出"), &Treturnsell::bsSkinButton10Click);
    report::installDesignerKey(bsSkinButton8, ReturnSellPrint::layoutPath(), [this] { return printSample(); });
    return docwindow::buttonRow({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton5,
                                 bsSkinButton6, bsSkinButton7, bsSkinButton8, bsSkinButton9, bsSkinButton10});
}

bool Treturnsell::holdsUnsavedChanges() const
{
    return m_changes.any() || headerFromFields().isNew();
}

int Treturnsell::targetRow() const
{
    return std::max(1, StringGrid1->currentRow());
}

void Treturnsell::writeLine(const QStringList &cells)
{
    StringGrid1->writeLine(targetRow(), cells);
}

// ---- states ---------------------------------------------------------------

void Treturnsell::setState(State state)
{
    m_state = state;
    const bool editing = state == State::Editing;
    switch (state) {
    case State::Idle:
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton9, bsSkinButton10},
                   {bsSkinButton4, bsSkinButton5, bsSkinButton6, bsSkinButton7, bsSkinButton8});
        break;
    case State::Editing:
        setButtons({bsSkinButton4, bsSkinButton5, bsSkinButton7, bsSkinButton9, bsSkinButton10},
                   {bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton8});
        break;
    case State::Saved:
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton8, bsSkinButton9,
                    bsSkinButton10},
                   {bsSkinButton4, bsSkinButton5, bsSkinButton7});
        break;
    case State::Loaded:
        // The remark of a loaded return may still change; 执行 saves it first.
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton7, bsSkinButton8,
                    bsSkinButton9, bsSkinButton10},
                   {bsSkinButton4, bsSkinButton5});
        break;
    }
    docwindow::setEnabled({bsSkinEdit2, bsSkinEdit3, bsSkinEdit9}, editing);
    // The date stays open once a return is shown; 执行 saves a changed one first.
    bsSkinMaskEdit1->setEnabled(state != State::Idle);
    StringGrid1->setEnabled(state != State::Idle);
    docwindow::setGridEditable(StringGrid1, editing);
    StringGrid1->setPopupEnabled(editing);
    StringGrid1->setF8Enabled(true);
}

void Treturnsell::clearDocument()
{
    docwindow::clearDocument(StringGrid1, m_changes,
                             {bsSkinEdit1, bsSkinEdit2, edt1, bsSkinEdit4, bsSkinEdit5, bsSkinEdit6, bsSkinEdit7,
                              bsSkinEdit8});
}

void Treturnsell::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines());
    bsSkinStdLabel7->setText(totals.quantity);
    bsSkinStdLabel8->setText(totals.amount);
}

// ---- buttons --------------------------------------------------------------

void Treturnsell::bsSkinButton1Click()
{
    if (!docwindow::confirmLoadOver(this, m_changes.any()))
        return;
    Panel1->hide();
    clearDocument();
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(ReturnSellHeader::newReturnText());
    }
    m_saved = false;
    m_changes.forget();
    setState(State::Editing);
}

void Treturnsell::bsSkinButton2Click()
{
    setState(State::Editing);
}

void Treturnsell::bsSkinButton3Click()
{
    const auto remove = [this] { return ReturnSellDraft(m_db).remove(bsSkinEdit1->text()); };
    if (!docwindow::removeDraft(this, StringGrid1, remove))
        return;
    clearDocument();
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

void Treturnsell::CcClick()
{
    saveDraft(SaveStep::SaveButton);
}

void Treturnsell::bsSkinButton5Click()
{
    if (!docwindow::confirmAbandon(this))
        return;
    clearDocument();
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

void Treturnsell::bsSkinButton7Click()
{
    const std::optional<QString> remark = Treturnsell_mark::edit(m_remark, this);
    if (remark && *remark != m_remark) {
        m_remark = *remark;
        m_changes.note();
    }
}

bool Treturnsell::checkBeforePrintOrPost()
{
    if (bsSkinEdit2->text().trimmed().isEmpty() || bsSkinEdit3->text().trimmed().isEmpty()) {
        msgbox::info(this, kSystemInfo, ReturnSellDraft::incompleteText());
        return false;
    }
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, kSystemInfo, docwindow::noLinesText());
        return false;
    }
    return true;
}

void Treturnsell::bsSkinButton8Click()
{
    if (!checkBeforePrintOrPost())
        return;
    const std::optional<report::ReportData> data = docwindow::readForPrint(
        this, [this] { return ReturnSellPrint::read(m_db, bsSkinEdit1->text()); }, ReturnSellDraft::missingText());
    if (data)
        ReturnSellPrint(*data).preview(this);
}

report::ReportData Treturnsell::printSample()
{
    try {
        return ReturnSellPrint::read(m_db, bsSkinEdit1->text());
    } catch (const DbError &) {
        return {};
    }
}

void Treturnsell::bsSkinButton9Click()
{
    dochistory::open(QStringLiteral("Tindex"), this);
}

void Treturnsell::bsSkinButton10Click()
{
    close();
}

void Treturnsell::closeEvent(QCloseEvent *event)
{
    if (!docwindow::confirmClose(this, !m_saved || m_changes.any())) {
        event->ignore();
        return;
    }
    m_saved = false;
    event->accept();
}

void Treturnsell::bsSkinButton6Click()
{
    compactLines(StringGrid1->lines().keyTest());
    if (!checkBeforePrintOrPost())
        return;
    ReturnSellPosting posting(m_db);
    const docwindow::PostSteps steps{
        .unsaved = holdsUnsavedChanges(),
        .save = [this] { return saveDraft(SaveStep::BeforePosting); },
        .check = [&] { return posting.check(bsSkinEdit1->text()); },
        .questionTitle = ReturnSellPosting::questionTitle(),
        .question = ReturnSellPosting::questionText(),
        .icon = msgbox::Icon::Information,
        .post = [&] { return posting.post(bsSkinEdit1->text()); },
    };
    if (!docwindow::postSaved(this, Panel1, steps))
        return;
    clearDocument();
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

// ---- save -----------------------------------------------------------------

ReturnSellHeader Treturnsell::headerFromFields() const
{
    ReturnSellHeader h;
    h.returnsellid = bsSkinEdit1->text();
    h.sellid = bsSkinEdit2->text();
    h.returnselltime = bsSkinMaskEdit1->text();
    h.taskman = bsSkinEdit3->text();
    h.preparer = bsSkinEdit9->text();
    h.client = edt1->text();
    h.address = bsSkinEdit4->text();
    h.telephone = bsSkinEdit5->text();
    h.noth = bsSkinEdit6->text();
    h.banknumber = bsSkinEdit7->text();
    h.bankname = bsSkinEdit8->text();
    h.remark = m_remark;
    h.qrate = m_qrate;
    return h;
}

bool Treturnsell::readLines(int count, QList<ReturnSellLine> &lines)
{
    return docwindow::readLines(this, StringGrid1, count, [&](int row) {
        lines << ReturnSellLine::fromCells(rowCells(StringGrid1->lines(), row));
    });
}

void Treturnsell::writeLines(const QList<ReturnSellLine> &lines, int minimumRows)
{
    showLines(lines, [](const ReturnSellLine &line) { return line.toCells(); }, minimumRows);
}

bool Treturnsell::saveDraft(SaveStep step)
{
    const ReturnSellHeader header = headerFromFields();
    QList<ReturnSellLine> lines;
    ReturnSellSaveResult result;
    const docwindow::SaveSteps steps{
        .ask = step == SaveStep::SaveButton,
        .complete = completeLine(),
        .read =
            [&](int count) {
                if (!readLines(count, lines))
                    return DocumentOutcome::refusal({});
                return ReturnSellDraft::refusal(header, lines);
            },
        .makeEditable =
            [this] {
                if (m_state != State::Editing)
                    setState(State::Editing);
            },
        .questionTitle = ReturnSellDraft::questionTitle(),
        .question = ReturnSellDraft::question(),
        .icon = msgbox::Icon::Question,
        .save =
            [&] {
                result = ReturnSellDraft(m_db).save(header, lines);
                return result.outcome;
            },
        .saved =
            [&] {
                {
                    Quietly quiet(m_changes);
                    bsSkinEdit1->setText(result.returnsellid);
                    writeLines(result.lines, 0);
                }
                m_saved = true;
                m_changes.forget();
                setState(State::Saved);
            },
    };
    return docwindow::saveLines(this, StringGrid1, m_changes, Panel1, steps);
}

// ---- pickers --------------------------------------------------------------

void Treturnsell::bsSkinEdit1DblClick()
{
    if (!docwindow::confirmLoadOver(this, m_changes.any()))
        return;
    Treturnsell_select2 picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    loadDraft(picker);
}

void Treturnsell::loadDraft(const Treturnsell_select2 &picker)
{
    const ReturnSellContent &draft = picker.pickedDraft();
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(picker.GetPickedSalesReturnNo().trimmed());
        bsSkinEdit2->setText(picker.GetPickedSalesReturnSaleNo().trimmed());
        bsSkinEdit3->setText(picker.GetPickedSalesReturnStaff().trimmed());
        bsSkinEdit4->setText(picker.GetPickedSalesReturnAddress().trimmed());
        bsSkinEdit5->setText(picker.GetPickedSalesReturnTelephone().trimmed());
        bsSkinEdit6->setText(picker.GetPickedSalesReturnTaxNo().trimmed());
        bsSkinEdit7->setText(picker.GetPickedSalesReturnBankNumber().trimmed());
        bsSkinEdit8->setText(picker.GetPickedSalesReturnBankName().trimmed());
        bsSkinMaskEdit1->setText(draft.header.returnselltime);
        bsSkinEdit9->setText(draft.header.preparer.trimmed());
        edt1->setText(draft.header.client);
        writeLines(draft.lines, 101);
    }
    m_remark = draft.header.remark;
    // Saved again, the return keeps the rate text of its sale.
    if (!draft.header.qrate.isEmpty())
        m_qrate = draft.header.qrate;
    m_saved = true;
    m_changes.forget();
    setState(State::Loaded);
}

void Treturnsell::bsSkinEdit2DblClick()
{
    if (!docwindow::confirmLoadOver(this, m_changes.any() && StringGrid1->lines().holdsLine(1)))
        return;
    Tsell_select picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    loadSale(picker.pickedSale());
}

void Treturnsell::loadSale(const PostedSale &sale)
{
    {
        Quietly quiet(m_changes);
        bsSkinEdit2->setText(sale.sellid);
        bsSkinEdit4->setText(sale.address);
        bsSkinEdit5->setText(sale.telephone);
        bsSkinEdit6->setText(sale.noth);
        bsSkinEdit7->setText(sale.banknumber);
        bsSkinEdit8->setText(sale.bankname);
        bsSkinEdit3->setText(sale.taskman);
        edt1->setText(sale.client);
        writeLines(sale.lines, 50);
    }
    if (!sale.qrate.isEmpty())
        m_qrate = sale.qrate;
    // A new pick is work not saved yet.
    m_changes.note();
}

void Treturnsell::bsSkinEdit3DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit3->setText(name->trimmed());
}

void Treturnsell::bsSkinEdit9DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit9->setText(name->trimmed());
}
