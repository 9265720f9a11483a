#include "Frm_return.h"

#include "DocumentHistory.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_return_mark.h"
#include "Frm_return_select.h"
#include "Frm_stock_select.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "OutcomeMessage.h"
#include "PurchaseReturnDraft.h"
#include "PurchaseReturnGrid.h"
#include "PurchaseReturnPosting.h"
#include "PurchaseReturnPrint.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace purchasereturn;
using docwindow::makeButton;
using docwindow::makeEdit;
using docwindow::setButtons;
using Quietly = docwindow::UnsavedChanges::Quiet;

namespace {

const QString kSystemInfo = docwindow::systemInfoTitle();
const QString kNoLines = docwindow::noLinesText();

} // namespace

TFreturn::TFreturn(QWidget *parent)
    : TFreturn(dm->Database1, parent)
{
}

TFreturn::TFreturn(Database &db, QWidget *parent)
    : DocumentWindow(db, parent)
{
    setObjectName(QStringLiteral("Freturn"));
    setWindowTitle(QStringLiteral("进货退货单"));
    buildWindow();
    {
        Quietly quiet(m_changes);
        MaskEdit1->setText(sql::dateText(QDate::currentDate()));
    }
    setState(State::Idle);
}

void TFreturn::buildWindow()
{
    QGroupBox *header = docwindow::makeHeaderBox(this);
    auto *fields = new QGridLayout(header);
    buildHeader(fields);

    StringGrid1 = docwindow::makeLineGrid(gridSetup(), this);
    StringGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: white; }"));
    // Everything but the quantity comes from the receipt.
    for (int col = Supplier; col < ColumnCount; ++col)
        StringGrid1->setColumnReadOnly(col, col != Quantity);
    m_changes.watch(StringGrid1);
    connect(StringGrid1, &StringGrid::linesChanged, this, &TFreturn::showTotals);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int col, int row) {
        // Cell by cell, so the editor being typed into stays open.
        if (col == Quantity)
            StringGrid1->setCell(Amount, row, amountText(StringGrid1->cell(Quantity, row), StringGrid1->cell(Price, row)));
    });

    QLabel *hint = docwindow::makeHint(QStringLiteral("操作说明：删除明细记录请按F8 ！"), this);

    auto *totals = new QHBoxLayout;
    bsSkinStdLabel5 =
        docwindow::addTotal(totals, QStringLiteral("总数量 ："), QStringLiteral("bsSkinStdLabel5"), QStringLiteral("0000000000.00"), this);
    bsSkinStdLabel7 =
        docwindow::addTotal(totals, QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel7"), QStringLiteral("0000000000.00"), this);
    totals->addStretch();

    Panel1 = docwindow::makeBusyPanel(this);
    QHBoxLayout *buttons = buildButtons();
    docwindow::layOut(this, header, StringGrid1, hint, totals, Panel1, buttons);
}

void TFreturn::buildHeader(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *numberLabel = new QLabel(QStringLiteral("退货单号"), header);
    bsSkinEdit1 = makeEdit(header, QStringLiteral("bsSkinEdit1"), numberLabel);
    auto *receiptLabel = new QLabel(QStringLiteral("原进货单"), header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), receiptLabel);
    auto *dateLabel = new QLabel(QStringLiteral("退货日期"), header);
    MaskEdit1 = makeEdit(header, QStringLiteral("MaskEdit1"), dateLabel);
    MaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    auto *supplierLabel = new QLabel(QStringLiteral("供应商名称："), header);
    edt1 = makeEdit(header, QStringLiteral("edt1"), supplierLabel);
    // Filled by the pickers only.
    for (QLineEdit *picked : {bsSkinEdit1, bsSkinEdit2, edt1})
        picked->setReadOnly(true);
    docwindow::onDoubleClick(bsSkinEdit1, [this] { bsSkinEdit1DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    m_changes.watch({MaskEdit1});

    fields->addWidget(numberLabel, 0, 0);
    fields->addWidget(bsSkinEdit1, 0, 1);
    fields->addWidget(receiptLabel, 0, 2);
    fields->addWidget(bsSkinEdit2, 0, 3);
    fields->addWidget(dateLabel, 0, 4);
    fields->addWidget(MaskEdit1, 0, 5);
    fields->addWidget(supplierLabel, 1, 0);
    fields->addWidget(edt1, 1, 1, 1, 3);
}

QHBoxLayout *TFreturn::buildButtons()
{
    bsSkinButton1 = makeButton(this, 1, QStringLiteral("新增"), &TFreturn::bsSkinButton1Click);
    bsSkinButton2 = makeButton(this, 2, QStringLiteral("编辑"), &TFreturn::bsSkinButton2Click);
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("删除"), &TFreturn::bsSkinButton3Click);
    bsSkinButton4 = makeButton(this, 4, QStringLiteral("保存"), &TFreturn::bsSkinButton4Click);
    bsSkinButton5 = makeButton(this, 5, QStringLiteral("放弃"), &TFreturn::bsSkinButton5Click);
    bsSkinButton6 = makeButton(this, 6, QStringLiteral("执行"), &TFreturn::bsSkinButton6Click);
    bsSkinButton7 = makeButton(this, 7, QStringLiteral("备注信息"), &TFreturn::bsSkinButton7Click);
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("打印"), &TFreturn::bsSkinButton8Click);
    bsSkinButton9 = makeButton(this, 9, QStringLiteral("查询"), &TFreturn::bsSkinButton9Click);
    bsSkinButton10 = makeButton(this, 10, QStringLiteral("退出"), &TFreturn::bsSkinButton10Click);
    return docwindow::buttonRow({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton5,
                                 bsSkinButton6, bsSkinButton7, bsSkinButton8, bsSkinButton9, bsSkinButton10});
}

bool TFreturn::holdsUnsavedChanges() const
{
    return m_changes.any() || headerFromFields().isNew();
}

int TFreturn::targetRow() const
{
    return std::max(1, StringGrid1->currentRow());
}

void TFreturn::writeLine(const QStringList &cells)
{
    StringGrid1->writeLine(targetRow(), cells);
}

// ---- states ---------------------------------------------------------------

void TFreturn::setState(State state)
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
    }
    docwindow::setEnabled({bsSkinEdit2, MaskEdit1}, editing);
    // A new return has no lines to show until a receipt is picked.
    StringGrid1->setEnabled(state != State::Idle && holdsLine(1));
    docwindow::setGridEditable(StringGrid1, editing);
    StringGrid1->setPopupEnabled(editing);
    StringGrid1->setF8Enabled(editing);
}

void TFreturn::clearDocument()
{
    docwindow::clearDocument(StringGrid1, m_changes, {bsSkinEdit1, bsSkinEdit2, edt1});
}

void TFreturn::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines());
    bsSkinStdLabel5->setText(totals.quantity);
    bsSkinStdLabel7->setText(totals.amount);
}

// ---- buttons --------------------------------------------------------------

void TFreturn::bsSkinButton1Click()
{
    Panel1->hide();
    clearDocument();
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(PurchaseReturnHeader::newDocumentText());
    }
    m_remark.clear();
    m_clean = false;
    m_changes.forget();
    setState(State::Editing);
}

void TFreturn::bsSkinButton2Click()
{
    setState(State::Editing);
}

void TFreturn::bsSkinButton3Click()
{
    const auto remove = [this] { return PurchaseReturnDraft(m_db).remove(bsSkinEdit1->text()); };
    if (!docwindow::removeDraft(this, StringGrid1, remove))
        return;
    clearDocument();
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

void TFreturn::bsSkinButton4Click()
{
    saveDraft(SaveStep::SaveButton);
}

void TFreturn::bsSkinButton5Click()
{
    Panel1->hide();
    if (!docwindow::confirmAbandon(this))
        return;
    clearDocument();
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

void TFreturn::bsSkinButton6Click()
{
    if (compactLines(StringGrid1->lines().keyTest()) == 0) {
        msgbox::info(this, kSystemInfo, kNoLines);
        return;
    }
    PurchaseReturnPosting posting(m_db);
    const docwindow::PostSteps steps{
        .unsaved = holdsUnsavedChanges(),
        .save = [this] { return saveDraft(SaveStep::BeforePosting); },
        .check = [&] { return posting.check(bsSkinEdit1->text()); },
        .questionTitle = PurchaseReturnPosting::questionTitle(),
        .question = PurchaseReturnPosting::questionText(),
        .icon = msgbox::Icon::Information,
        .post = [&] { return posting.post(bsSkinEdit1->text()); },
    };
    if (!docwindow::postSaved(this, Panel1, steps))
        return;
    clearDocument();
    m_remark.clear();
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

void TFreturn::bsSkinButton7Click()
{
    const std::optional<QString> remark = Treturn_mark::edit(m_remark, this);
    if (remark && *remark != m_remark) {
        m_remark = *remark;
        m_changes.note();
    }
}

void TFreturn::bsSkinButton8Click()
{
    if (lineCount() == 0) {
        msgbox::info(this, kSystemInfo, kNoLines);
        return;
    }
    const std::optional<report::ReportData> data = docwindow::readForPrint(
        this, [this] { return PurchaseReturnPrint::read(m_db, bsSkinEdit1->text()); },
        PurchaseReturnDraft::notFoundText());
    if (data)
        PurchaseReturnPrint(*data).preview(this);
}

void TFreturn::bsSkinButton9Click()
{
    dochistory::open(QStringLiteral("Tindex_stock"), this);
}

void TFreturn::bsSkinButton10Click()
{
    close();
}

void TFreturn::closeEvent(QCloseEvent *event)
{
    if (!docwindow::confirmClose(this, !m_clean || m_changes.any())) {
        event->ignore();
        return;
    }
    m_clean = false;
    event->accept();
}

// ---- save -----------------------------------------------------------------

PurchaseReturnHeader TFreturn::headerFromFields() const
{
    PurchaseReturnHeader h;
    h.returnid = bsSkinEdit1->text();
    h.returntime = MaskEdit1->text();
    h.stockno = bsSkinEdit2->text();
    h.supplier = edt1->text();
    h.remark = m_remark;
    return h;
}

bool TFreturn::readLines(int count, QList<PurchaseReturnLine> &lines)
{
    return docwindow::readLines(this, StringGrid1, count, [&](int row) {
        lines << PurchaseReturnLine::fromCells(rowCells(StringGrid1->lines(), row));
    });
}

void TFreturn::writeLines(const QList<PurchaseReturnLine> &lines, int minimumRows)
{
    showLines(lines, [](const PurchaseReturnLine &line) { return line.toCells(); }, minimumRows);
}

bool TFreturn::saveDraft(SaveStep step)
{
    const PurchaseReturnHeader header = headerFromFields();
    QList<PurchaseReturnLine> lines;
    PurchaseReturnSaveResult result;
    const docwindow::SaveSteps steps{
        .ask = step == SaveStep::SaveButton,
        .complete = completeLine(),
        .read =
            [&](int count) {
                if (!readLines(count, lines))
                    return DocumentOutcome::refusal({});
                return PurchaseReturnDraft::refusal(header, lines);
            },
        .makeEditable =
            [this] {
                if (m_state != State::Editing)
                    setState(State::Editing);
            },
        .questionTitle = PurchaseReturnDraft::questionTitle(),
        .question = PurchaseReturnDraft::question(),
        .save =
            [&] {
                result = PurchaseReturnDraft(m_db).save(header, lines);
                return result.outcome;
            },
        .saved =
            [&] {
                {
                    Quietly quiet(m_changes);
                    bsSkinEdit1->setText(result.returnid);
                    StringGrid1->changeLines([&](GridLines &grid) {
                        for (int i = 0; i < result.lines.size(); ++i)
                            grid.writeRow(i + 1, result.lines[i].savedCells());
                    });
                }
                m_clean = true;
                m_changes.forget();
                setState(State::Saved);
            },
    };
    return docwindow::saveLines(this, StringGrid1, m_changes, Panel1, steps);
}

// ---- pickers --------------------------------------------------------------

void TFreturn::bsSkinEdit1DblClick()
{
    if (!docwindow::confirmLoadOver(this, m_changes.any()))
        return;
    Treturn_select picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    loadDraft(picker);
}

void TFreturn::loadDraft(const Treturn_select &picker)
{
    const PurchaseReturnContent &draft = picker.pickedDraft();
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(picker.GetPickedPurchaseReturnNo().trimmed());
        bsSkinEdit2->setText(picker.GetPickedPurchaseReturnReceiptNo().trimmed());
        MaskEdit1->setText(picker.GetPickedPurchaseReturnDate().trimmed());
        edt1->setText(draft.header.supplier.trimmed());
        writeLines(draft.lines, 100);
    }
    m_remark = draft.header.remark;
    m_clean = true;
    m_changes.forget();
    setState(State::Saved);
}

void TFreturn::bsSkinEdit2DblClick()
{
    if (m_state != State::Editing || !docwindow::confirmLoadOver(this, m_changes.any()))
        return;
    Tstock_select picker(m_db, CurrentUserName, this);
    modal::exec(picker);
    // 退出 leaves the receipt and its lines as they were.
    if (!picker.hasPick())
        return;
    const QList<PurchaseReturnLine> &lines = picker.pickedLines();
    {
        Quietly quiet(m_changes);
        writeLines(lines, 100);
        bsSkinEdit2->setText(picker.GetPickedPostedReceiptNo().trimmed());
        edt1->setText(lines.last().supplier);
    }
    m_changes.note();
    setState(State::Editing);
}
