/*
 * Describes the receiving line dialog as a LineForm and supplies the functions it calls. Edits of
 * quantity and price refresh the fields that depend on them; taking a line gathers the texts into
 * a ReceivingLineEntry, which checks them and converts them to grid cells, and nextLine then
 * empties part of the form. The typed values live in the widgets alone and are read afresh in each
 * function.
 */
#include "ReceivingLineDialog.h"

#include "GridCells.h"
#include "LineTarget.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "NumberText.h"
#include "ReceivingLineEntry.h"
#include "WindowRegistry.h"

#include <QDate>
#include <QLineEdit>

namespace {

// Numbers start at 1 because they become part of the widget names, and Model and StockTime bound
// the loop in receivingForm. They are not the grid columns: InQuantity is 5 here but 8 in the
// grid.
enum Field { Model = 1, Company, Quantity, Price, InQuantity, Amount, Depot, Unit, Pack, Class, Taskman, StockTime };

// In the order of Field, shifted by one: Price is 4, so its label stands at index 3.
const QStringList kLabels{QStringLiteral("* 型号规格 ：  "), QStringLiteral("品牌："),      QStringLiteral("进货数量："),
                          QStringLiteral("进货进价："),     QStringLiteral("入库数量："), QStringLiteral("进货金额 ："),
                          QStringLiteral("库房： "),        QStringLiteral("单位 ："),    QStringLiteral("包装："),
                          QStringLiteral("分类：  "),       QStringLiteral("进货人： "),  QStringLiteral("时货日期：  ")};

QString nameOf(int field)
{
    return QStringLiteral("bsSkinEdit%1").arg(field);
}

// Dereferences the lookup directly, so the number must be one of a field the form has created.
QLineEdit &at(const LineDialog &d, int field)
{
    return *d.field(nameOf(field));
}

// Filled by position, so this order must match the members of ReceivingLineEntry. All are QString,
// and two swapped fields would still compile.
ReceivingLineEntry entryOf(const LineDialog &d)
{
    const auto text = [&](int f) { return d.text(nameOf(f)); };
    return {text(Model), text(Company), text(Quantity), text(Price),   text(InQuantity), text(Amount),
            text(Depot), text(Unit),    text(Pack),     text(Class),   text(Taskman),    text(StockTime)};
}

void showEntry(const LineDialog &d, const ReceivingLineEntry &e)
{
    const QList<std::pair<int, QString>> values{{Model, e.model},       {Company, e.company}, {Quantity, e.quantity},
                                                {Price, e.price},       {InQuantity, e.inquantity},
                                                {Amount, e.amount},     {Depot, e.depot},     {Unit, e.unit},
                                                {Pack, e.pack},         {Class, e.bearingClass},
                                                {Taskman, e.taskman},   {StockTime, e.stocktime}};
    for (const auto &[f, text] : values)
        at(d, f).setText(text);
}

// 入库数量 follows 进货数量 until it is changed by hand; the amount follows
// both quantity and price, so it never shows a figure for other values.
void showAmount(LineDialog &d)
{
    // With either value blank or no number the amount turns empty as well, and refusal() then
    // holds the line back.
    at(d, Amount).setText(ReceivingLineEntry::amountFor(d.text(nameOf(Quantity)), d.text(nameOf(Price))));
}

// A quantity of 12 at a price of 2.5 puts 12 into 入库数量 and 30.00 into 进货金额.
void quantityTyped(LineDialog &d)
{
    at(d, InQuantity).setText(d.text(nameOf(Quantity)).trimmed());
    showAmount(d);
}

// The check for blanks comes first, so an empty price is reported as incomplete and not as a
// failed save. The rate is asked of the target for each line, so a line takes the rate in force
// when it is saved.
std::optional<QStringList> receivedLine(LineDialog &d)
{
    const ReceivingLineEntry e = entryOf(d);
    const QString refusal = e.refusal();
    if (!refusal.isEmpty()) {
        msgbox::info(&d, QStringLiteral("系统信息"), refusal);
        return std::nullopt;
    }
    try {
        return e.toCells(d.target().exchangeRateText());
    } catch (const NotANumber &) {
        // Nothing was written; the typed line stays for another try.
        msgbox::info(&d, QStringLiteral("系统信息"), ReceivingLineEntry::failedMessage());
        return std::nullopt;
    }
}

// Which fields are emptied is decided in ReceivingLineEntry; the others are written back with the
// text they had.
void nextLine(LineDialog &d)
{
    ReceivingLineEntry e = entryOf(d);
    e.clearForNextLine();
    showEntry(d, e);
    at(d, Model).setFocus();
}

// The picker handlers keep a reference to db, so the database has to outlive the dialog built from
// this form.
LineForm receivingForm(Database &db, const ReceivingLineDialog::Captions &captions)
{
    // The lookup pickers belong to master data, registered by name.
    const QMap<int, QString> pickers{{Company, QStringLiteral("Tcompany")}, {Depot, QStringLiteral("Tdepot")},
                                     {Unit, QStringLiteral("TFunit")},      {Pack, QStringLiteral("Tpack")},
                                     {Class, QStringLiteral("TFclass")}};
    LineForm form{.objectName = captions.objectName,
                  .caption = captions.title,
                  .group = captions.groupTitle,
                  .columns = 2,
                  .minimumSize = {520, 300},
                  .entry = LineForm::Entry::LineAfterLine,
                  .line = receivedLine,
                  .nextLine = nextLine};
    for (int f = Model; f <= StockTime; ++f) {
        LineField field = LineField::typed(captions.fields.value(f, kLabels[f - 1]), nameOf(f));
        if (f == Quantity || f == InQuantity)
            field.number = typednumber::Kind::Whole;
        else if (f == Price)
            field.number = typednumber::Kind::Decimal;
        // Enter passes over what follows from other fields.
        field.onEnterPath = f != InQuantity && f != Amount;
        // The amount is computed from quantity and price, so it cannot be typed over.
        field.readOnly = f == Amount;
        // Set once when the form is built; nextLine leaves both fields as they are, so a changed
        // receiver or date carries over to the following lines.
        if (f == Taskman)
            field.text = CurrentUserName;
        else if (f == StockTime)
            field.text = gridcells::dateText(QDate::currentDate());
        if (f == Quantity)
            field.edited = quantityTyped;
        else if (f == Price)
            field.edited = showAmount;
        // The picker name is copied into the handler because the map is local and gone by the time
        // of a double click.
        if (pickers.contains(f))
            field.doubleClicked = [&db, picker = pickers.value(f)](LineDialog &d, QLineEdit &edit) {
                // Without a pick the field keeps its text.
                if (const std::optional<QString> picked = windows::runPicker(picker, db, &d))
                    edit.setText(picked->trimmed());
            };
        form.fields << field;
    }
    return form;
}

} // namespace

// The form comes from a free function because it is needed before the base class is constructed.
ReceivingLineDialog::ReceivingLineDialog(LineTarget &target, Database &db, QWidget *parent, const Captions &captions)
    : LineDialog(receivingForm(db, captions), target, parent)
{
}

// The qualified call is needed: this overload hides the base class's lookup by name.
QLineEdit *ReceivingLineDialog::field(int number) const
{
    return LineDialog::field(nameOf(number));
}
