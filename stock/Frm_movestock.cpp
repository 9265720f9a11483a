#include "Frm_movestock.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "DraftPrint.h"
#include "Frm_moveaddstocknew.h"
#include "Frm_movestock_select.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "PickedRecords.h"
#include "Tdm.h"
#include "TransferInGrid.h"
#include "TransferInPosting.h"
#include "WindowRegistry.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace movein;
using docwindow::makeEdit;
using Quietly = docwindow::UnsavedChanges::Quiet;

namespace {

StringGrid::Setup transferInGridSetup()
{
    StringGrid::Setup s = gridSetup();
    s.titles[LineNo] = QStringLiteral("序号");
    s.titles[Quantity] = QStringLiteral("进货数量");
    return s;
}

} // namespace

Tmovestock::Tmovestock(QWidget *parent)
    : Tmovestock(dm->Database1, parent)
{
}

Tmovestock::Tmovestock(Database &db, QWidget *parent)
    : DocumentEditor(stockdoc::moveStock(), db, parent)
{
    buildFrame(transferInGridSetup(), Quantity);
    // Priced by the save alone.
    for (int col : {Rate, PriceCost, Retail, Job, MinPrice, Total, CostTotal})
        StringGrid1->setColumnReadOnly(col, true);
    StringGrid1->installEventFilter(this);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row, m_rate); });
    });
    start();
    showTotals();
}

int Tmovestock::targetRow() const
{
    // A line typed into the grid meanwhile is passed over, never replaced.
    int row = m_lastDialogRow + 1;
    while (holdsLine(row))
        ++row;
    return row;
}

void Tmovestock::writeLine(const QStringList &cells)
{
    const int row = targetRow();
    StringGrid1->writeLine(row, cells);
    m_lastDialogRow = row;
}

QString Tmovestock::exchangeRateText() const
{
    return rateText(m_rate);
}

void Tmovestock::addHeaderFields(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    const auto edit = [&](const QString &caption, const char *name, int row, int col) {
        auto *label = new QLabel(caption, header);
        QLineEdit *e = makeEdit(header, QLatin1String(name), label);
        fields->addWidget(label, row, col);
        fields->addWidget(e, row, col + 1);
        return e;
    };
    bsSkinEdit2 = edit(QStringLiteral("调入单位"), "bsSkinEdit2", 0, 2);
    bsSkinEdit3 = edit(QStringLiteral("发票类型"), "bsSkinEdit3", 0, 4);
    bsSkinEdit4 = edit(QStringLiteral("币种"), "bsSkinEdit4", 1, 0);
    bsSkinEdit5 = edit(QStringLiteral("费用"), "bsSkinEdit5", 1, 2);
    const auto hidden = [&](const char *name) {
        QLineEdit *e = makeEdit(header, QLatin1String(name), nullptr);
        e->hide();
        return e;
    };
    bsSkinEdit11 = hidden("bsSkinEdit11");
    bsSkinEdit12 = hidden("bsSkinEdit12");
    bsSkinEdit13 = hidden("bsSkinEdit13");
    const auto total = [&](const QString &caption, const char *name, int col) {
        fields->addWidget(new QLabel(caption, header), 2, col);
        auto *value = new QLabel(header);
        value->setObjectName(QLatin1String(name));
        fields->addWidget(value, 2, col + 1);
        return value;
    };
    TotalAmount = total(QStringLiteral("总金额："), "bsSkinStdLabel14", 0);
    TotalInQuantity = total(QStringLiteral("本次入库："), "bsSkinStdLabel16", 2);
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit4, [this] { bsSkinEdit4DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5});
}

QList<QWidget *> Tmovestock::editableFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5};
}

QList<QLineEdit *> Tmovestock::clearedFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5, bsSkinEdit11, bsSkinEdit12, bsSkinEdit13};
}

bool Tmovestock::headerComplete() const
{
    return !bsSkinEdit2->text().trimmed().isEmpty() && !bsSkinEdit3->text().trimmed().isEmpty();
}

GridLines::RowTest Tmovestock::completeLine() const
{
    return GridLines::filled({Model, Company, Quantity, Depot});
}

TransferInHeader Tmovestock::headerFromFields() const
{
    TransferInHeader h;
    h.stockno = number();
    h.supplier = bsSkinEdit2->text().trimmed();
    h.type = bsSkinEdit3->text().trimmed();
    h.coin = bsSkinEdit4->text().trimmed();
    h.cost = m_cost;
    h.telephone = bsSkinEdit11->text();
    h.fax = bsSkinEdit12->text();
    h.address = bsSkinEdit13->text();
    return h;
}

void Tmovestock::documentStarted()
{
    {
        Quietly quiet(m_changes);
        bsSkinEdit3->setText(QStringLiteral("税票"));
        bsSkinEdit4->setText(QStringLiteral("人民币"));
        bsSkinEdit5->setText(QStringLiteral("0"));
    }
    m_rate = 1;
    m_lastDialogRow = 0;
    openLineDialog();
}

void Tmovestock::openLineDialog()
{
    auto *dialog = new Tmoveaddstocknew(*this, m_db, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void Tmovestock::StringGrid1KeyF9()
{
    if (state() != State::Editing)
        return;
    m_lastDialogRow = compactLines(StringGrid1->lines().keyTest());
    openLineDialog();
}

bool Tmovestock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F9) {
        StringGrid1KeyF9();
        return true;
    }
    return DocumentEditor::eventFilter(watched, event);
}

DocumentOutcome Tmovestock::readDocument(int count)
{
    // The extra cost is checked before any line is priced with it.
    const QString cost = bsSkinEdit5->text().trimmed();
    try {
        m_cost = cost.isEmpty() ? 0 : numbertext::require(cost);
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return DocumentOutcome::refusal({});
    }
    m_lines.clear();
    if (!docwindow::readLines(this, StringGrid1, count,
                             [&](int row) { m_lines << lineFromGrid(StringGrid1->lines(), row); }))
        return DocumentOutcome::refusal({});
    return {true, {}};
}

DocumentOutcome Tmovestock::storeDocument(QString *number)
{
    m_saved = TransferInDraft(m_db).save(headerFromFields(), m_rate, m_lines, QDate::currentDate());
    *number = m_saved.stockno;
    return m_saved.outcome;
}

void Tmovestock::showSavedLines()
{
    showTransferLines(m_saved.lines);
}

void Tmovestock::showTransferLines(const QList<TransferInLine> &lines)
{
    showLines(lines, [](const TransferInLine &line) { return lineToCells(line); }, 50);
    showTotals();
}

void Tmovestock::showTotals()
{
    DocumentEditor::showTotals();
    const Totals totals = totalsOf(StringGrid1->lines());
    TotalAmount->setText(totals.total);
    TotalInQuantity->setText(totals.inquantity);
}

DocumentOutcome Tmovestock::removeDraft(const QString &number)
{
    return TransferInDraft(m_db).remove(number);
}

DocumentOutcome Tmovestock::checkPosting(const QString &number)
{
    return TransferInPosting(m_db).check(number);
}

DocumentOutcome Tmovestock::postDraft(const QString &number)
{
    return TransferInPosting(m_db).post(number);
}

report::ReportData Tmovestock::readPrint()
{
    return draftprint::read(m_db, transferinrows::draftTable(), number());
}

bool Tmovestock::pickDraft()
{
    Tmovestockselect picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    const TransferInDraftContent &draft = picker.pickedDraft();
    const TransferInHeader &h = draft.header;
    bsSkinEdit1->setText(h.stockno);
    bsSkinEdit2->setText(h.supplier);
    bsSkinEdit3->setText(h.type);
    bsSkinEdit4->setText(h.coin);
    bsSkinEdit5->setText(numfmt::formatGeneral(h.cost));
    bsSkinEdit11->setText(h.telephone);
    bsSkinEdit12->setText(h.fax);
    bsSkinEdit13->setText(h.address);
    // The draft keeps the rate it was priced at when it is saved again.
    if (!draft.lines.isEmpty() && draft.lines.first().rate > 0)
        m_rate = draft.lines.first().rate;
    m_lastDialogRow = 0;
    showTransferLines(draft.lines);
    return true;
}

void Tmovestock::bsSkinEdit2DblClick()
{
    const auto picked = windows::runRecordPicker<PickedSupplier>(QStringLiteral("Tsupplier3"), m_db, this);
    if (!picked)
        return;
    bsSkinEdit11->setText(picked->telephone.trimmed());
    bsSkinEdit12->setText(picked->fax.trimmed());
    bsSkinEdit13->setText(picked->address.trimmed());
    bsSkinEdit2->setText(picked->name.trimmed());
    StringGrid1->setFocus();
}

void Tmovestock::bsSkinEdit3DblClick()
{
    // The tax rate of the invoice type does not price a transfer in.
    if (const auto picked = windows::runRecordPicker<PickedInvoiceType>(QStringLiteral("TFtype"), m_db, this))
        bsSkinEdit3->setText(picked->type.trimmed());
}

void Tmovestock::bsSkinEdit4DblClick()
{
    // A cancelled pick, or a rate that is no number or not above zero, keeps
    // the currency and the rate the lines are priced at.
    const auto picked = windows::runRecordPicker<PickedCurrency>(QStringLiteral("Tcoin"), m_db, this);
    if (!picked)
        return;
    const std::optional<double> rate = numbertext::parse(picked->rate.trimmed());
    if (!rate) {
        msgbox::error(this, NotANumber(picked->rate).message());
        return;
    }
    if (*rate <= 0) {
        msgbox::info(this, docwindow::systemInfoTitle(), TransferInPricing::rateText());
        return;
    }
    bsSkinEdit4->setText(picked->coin.trimmed());
    m_rate = *rate;
    StringGrid1->changeLines([&](GridLines &lines) { setRates(lines, m_rate); });
}

void Tmovestock::openLinePicker(int col, int row)
{
    std::optional<QString> picked;
    switch (col) {
    case Company: picked = windows::runPicker(QStringLiteral("Tcompany"), m_db, this); break;
    case Depot: picked = windows::runPicker(QStringLiteral("Tdepot"), m_db, this); break;
    case Unit: picked = windows::runPicker(QStringLiteral("TFunit"), m_db, this); break;
    case Pack: picked = windows::runPicker(QStringLiteral("Tpack"), m_db, this); break;
    case Class: picked = windows::runPicker(QStringLiteral("TFclass"), m_db, this); break;
    default: break;
    }
    if (picked)
        StringGrid1->setCell(col, row, picked->trimmed());
}
