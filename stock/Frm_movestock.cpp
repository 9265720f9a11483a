/*
 * Adds to the shared document editor what a transfer-in needs: an exchange rate, an extra cost,
 * two totals and a modeless line dialog that writes back into this window. m_rate is the one rate
 * for typed lines, dialog lines and the save options; a new document, a currency pick or a loaded
 * draft changes it. m_lastDialogRow marks where the dialog wrote last, and targetRow searches on
 * from there.
 */
#include "Frm_movestock.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_moveaddstocknew.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "PickedRecords.h"
#include "Tdm.h"
#include "TransferInGrid.h"
#include "WindowRegistry.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace movein;

namespace {

// Starts from the shared transfer-in layout and replaces two titles, so the column order stays the
// one the movein functions expect.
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
    // Each edit passes its whole row on with the rate. The lambda reads m_rate at the time of the
    // edit, so a currency picked later applies to later typing.
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row, m_rate); });
    });
    start();
    // The totals are written into labels that addHeaderExtras creates, so this call cannot move
    // ahead of buildFrame.
    showTotals();
}

// If the dialog last wrote row 2 and a line was typed into row 3, the search passes row 3 and
// returns 4.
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
    // The row is worked out again at the moment of writing, because the user can type into the
    // grid while the modeless dialog is open.
    const int row = targetRow();
    StringGrid1->writeLine(row, cells);
    m_lastDialogRow = row;
}

QString Tmovestock::exchangeRateText() const
{
    return rateText(m_rate);
}

void Tmovestock::addHeaderExtras(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    const auto total = [&](const QString &caption, const char *name, int col) {
        fields->addWidget(new QLabel(caption, header), 2, col);
        auto *value = new QLabel(header);
        value->setObjectName(QLatin1String(name));
        fields->addWidget(value, 2, col + 1);
        return value;
    };
    TotalAmount = total(QStringLiteral("总金额："), "bsSkinStdLabel14", 0);
    TotalInQuantity = total(QStringLiteral("本次入库："), "bsSkinStdLabel16", 2);
}

void Tmovestock::fillHeader(TypedRef header) const
{
    header.as<TransferInHeader>().cost = m_cost;
}

void Tmovestock::fillSaveOptions(TypedRef options) const
{
    options.as<TransferInSaveOptions>().rate = m_rate;
}

// Rate and row are reset before the dialog opens, so it starts at rate 1 and its first line goes
// to the first free row from row 1 on.
void Tmovestock::documentStarted()
{
    m_rate = 1;
    m_lastDialogRow = 0;
    openLineDialog();
}

// show() returns at once, so the dialog is created with new and deletes itself on closing. This
// window is its parent and its target, so it cannot outlive the rows it writes to.
void Tmovestock::openLineDialog()
{
    auto *dialog = new Tmoveaddstocknew(*this, m_db, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

// The row that compactLines returns becomes the last written one, so the next dialog line is
// placed below it. Outside Editing the key does nothing.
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
        // Returning true consumes F9, so the grid does not handle it as well; all other events go
        // on to the base class.
        StringGrid1KeyF9();
        return true;
    }
    return DocumentEditor::eventFilter(watched, event);
}

// fillHeader merely copies m_cost, so the typed text has to be turned into a number here first. An
// empty field counts as 0 and "12.5" gives 12.5, while "abc" shows a message and returns false.
bool Tmovestock::readOwnBeforeSave()
{
    // The extra cost is checked before any line is priced with it.
    const QString cost = fieldText(QStringLiteral("bsSkinEdit5")).trimmed();
    try {
        m_cost = cost.isEmpty() ? 0 : numbertext::require(cost);
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return false;
    }
    return true;
}

void Tmovestock::showTotals()
{
    DocumentEditor::showTotals();
    const Totals totals = totalsOf(StringGrid1->lines());
    TotalAmount->setText(totals.total);
    TotalInQuantity->setText(totals.inquantity);
}

// The rate is taken from the first line; a draft without lines, or with a rate of 0 there, leaves
// the window's rate alone. With the row mark back at 0, the dialog searches from row 1 and passes
// over the loaded lines.
void Tmovestock::showPickedDraft(const PickedDraft &picked)
{
    const TransferInDraftContent &draft = picked.content<TransferInDraftContent>();
    setFieldText(QStringLiteral("bsSkinEdit5"), numfmt::formatGeneral(draft.header.cost));
    // The draft keeps the rate it was priced at when it is saved again.
    if (!draft.lines.isEmpty() && draft.lines.first().rate > 0)
        m_rate = draft.lines.first().rate;
    m_lastDialogRow = 0;
}

bool Tmovestock::takeHeaderPick(const QString &field, const HeaderPick &pick)
{
    if (field == QLatin1String("bsSkinEdit2")) {
        StringGrid1->setFocus();
        return true;
    }
    if (field != QLatin1String("bsSkinEdit4"))
        return true;
    // A rate that is no number or not above zero keeps the currency and the
    // rate the lines are priced at.
    const QString rateText = std::any_cast<const PickedCurrency &>(pick.record).rate;
    // Both checks come before m_rate is touched: "abc" gives an error, "0" a notice, and "1.2"
    // goes through to the lines.
    const std::optional<double> rate = numbertext::parse(rateText.trimmed());
    if (!rate) {
        msgbox::error(this, NotANumber(rateText).message());
        return false;
    }
    if (*rate <= 0) {
        msgbox::info(this, docwindow::systemInfoTitle(), TransferInPricing::rateText());
        return false;
    }
    m_rate = *rate;
    // The lines get the new rate together with m_rate, as fillSaveOptions hands that same value to
    // the save.
    StringGrid1->changeLines([&](GridLines &lines) { setRates(lines, m_rate); });
    return true;
}

void Tmovestock::openLinePicker(int col, int row)
{
    // The value stays empty for a column without a picker and when the picker returns nothing; in
    // both cases the cell keeps its text.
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
