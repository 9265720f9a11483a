/*
 * Builds twelve numbered edits from one label table and moves their texts in and out of a
 * ReceivingLineEntry, so the rules for a line live in the entry and the widgets only show it.
 * Typing a quantity or price recomputes the dependent fields at once. Saving runs in a fixed
 * order: number check, the entry's refusal, conversion to cells, the replace question, then the
 * write to the target. Each of these steps can stop the save with the typed line intact. After a
 * write the entry is cleared for the next line and shown again in the same edits.
 */
#include "ReceivingLineDialog.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "ReceivingLine.h"
#include "ReceivingLineEntry.h"
#include "LineTarget.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "NumberText.h"
#include "TypedNumber.h"
#include "WindowRegistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSystemInfo = QStringLiteral("系统信息");

// These numbers start at 1 and must keep the order of kLabels: they also form the object names
// bsSkinEdit1 to bsSkinEdit12 and the keys of Captions::fields. Inserting a value in the middle
// shifts the fields behind it in all three.
enum Field { Model = 1, Company, Quantity, Price, InQuantity, Amount, Depot, Unit, Pack, Class, Taskman, StockTime };

const QStringList kLabels{QStringLiteral("* 型号规格 ：  "), QStringLiteral("品牌："),      QStringLiteral("进货数量："),
                          QStringLiteral("进货进价："),     QStringLiteral("入库数量："), QStringLiteral("进货金额 ："),
                          QStringLiteral("库房： "),        QStringLiteral("单位 ："),    QStringLiteral("包装："),
                          QStringLiteral("分类：  "),       QStringLiteral("进货人： "),  QStringLiteral("时货日期：  ")};

} // namespace

// The target and the database are held by reference, so both must outlive the dialog.
ReceivingLineDialog::ReceivingLineDialog(LineTarget &target, Database &db, QWidget *parent, const Captions &captions)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_target(target)
    , m_db(db)
{
    setObjectName(captions.objectName);
    setWindowTitle(captions.title);

    auto *group = new QGroupBox(captions.groupTitle, this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *grid = new QGridLayout(group);
    for (int i = 0; i < kLabels.size(); ++i) {
        // The table counts from 0 and the captions from 1, hence i + 1; without a caption of its
        // own the field falls back to kLabels[i].
        auto *label = new QLabel(captions.fields.value(i + 1, kLabels[i]), group);
        QLineEdit *edit = docwindow::makeEdit(group, QStringLiteral("bsSkinEdit%1").arg(i + 1), label);
        // Two label and edit pairs share a grid row. For i = 5 (Amount) the row is 2, the label
        // goes to column 2 and the edit to column 3.
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        m_fields << edit;
    }
    for (const auto &[edit, kind] : numberFields())
        typednumber::filterKeys(edit, kind);
    field(Amount)->setReadOnly(true);
    field(Taskman)->setText(CurrentUserName);
    field(StockTime)->setText(gridcells::dateText(QDate::currentDate()));
    // textEdited fires for typing but not for setText, so showEntry() can fill the fields without
    // recomputing InQuantity or Amount over the values it shows.
    connect(field(Quantity), &QLineEdit::textEdited, this, &ReceivingLineDialog::quantityTyped);
    connect(field(Price), &QLineEdit::textEdited, this, &ReceivingLineDialog::priceTyped);
    // Enter in a field moves along this path, and nowhere from the fields off it.
    const QList<int> enterPath{Model, Company, Quantity, Price, Depot, Unit, Pack, Class, Taskman, StockTime};
    for (int f = Model; f <= StockTime; ++f) {
        // indexOf gives -1 for InQuantity and Amount, which are off the path, and StockTime is its
        // last stop. These three get nullptr as their next field.
        const int at = int(enterPath.indexOf(f));
        const bool hasNext = at >= 0 && at + 1 < enterPath.size();
        docwindow::enterMovesFocus(field(f), hasNext ? field(enterPath[at + 1]) : nullptr);
    }
    for (int f : {Company, Depot, Unit, Pack, Class})
        docwindow::onDoubleClick(field(f), [this, f] { pickInto(field(f)); });

    QPushButton *save = docwindow::makeButton(this, 1, QStringLiteral("保存"), &ReceivingLineDialog::bsSkinButton1Click);
    QPushButton *exit = docwindow::makeButton(this, 2, QStringLiteral("退出"), &ReceivingLineDialog::bsSkinButton2Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(520, 300)));
}

QList<std::pair<QLineEdit *, typednumber::Kind>> ReceivingLineDialog::numberFields() const
{
    return {{field(Quantity), typednumber::Kind::Whole},
            {field(InQuantity), typednumber::Kind::Whole},
            {field(Price), typednumber::Kind::Decimal}};
}

// Takes the 1-based number, so field(1) is m_fields[0]. A number outside 1 to 12 gives nullptr,
// because QList::value returns a default for a bad index.
QLineEdit *ReceivingLineDialog::field(int number) const
{
    return m_fields.value(number - 1);
}

ReceivingLineEntry ReceivingLineDialog::entry() const
{
    ReceivingLineEntry e;
    e.model = field(Model)->text();
    e.company = field(Company)->text();
    e.quantity = field(Quantity)->text();
    e.price = field(Price)->text();
    e.inquantity = field(InQuantity)->text();
    e.amount = field(Amount)->text();
    e.depot = field(Depot)->text();
    e.unit = field(Unit)->text();
    e.pack = field(Pack)->text();
    e.bearingClass = field(Class)->text();
    e.taskman = field(Taskman)->text();
    e.stocktime = field(StockTime)->text();
    return e;
}

// The counterpart of entry(): a field added to one must be added to the other, or its text is lost
// when the entry is shown again after a save.
void ReceivingLineDialog::showEntry(const ReceivingLineEntry &e)
{
    const QList<std::pair<int, QString>> values{{Model, e.model},       {Company, e.company}, {Quantity, e.quantity},
                                                {Price, e.price},       {InQuantity, e.inquantity},
                                                {Amount, e.amount},     {Depot, e.depot},     {Unit, e.unit},
                                                {Pack, e.pack},         {Class, e.bearingClass},
                                                {Taskman, e.taskman},   {StockTime, e.stocktime}};
    for (const auto &[f, text] : values)
        field(f)->setText(text);
}

// 入库数量 follows 进货数量 until it is changed by hand; the amount follows
// both quantity and price, so it never shows a figure for other values.
void ReceivingLineDialog::quantityTyped()
{
    // Replaces whatever InQuantity holds, so a value typed there by hand survives only until the
    // quantity is edited again.
    field(InQuantity)->setText(field(Quantity)->text().trimmed());
    field(Amount)->setText(ReceivingLineEntry::amountFor(field(Quantity)->text(), field(Price)->text()));
}

void ReceivingLineDialog::priceTyped()
{
    field(Amount)->setText(ReceivingLineEntry::amountFor(field(Quantity)->text(), field(Price)->text()));
}

void ReceivingLineDialog::bsSkinButton1Click()
{
    // The same list that filters the keys is checked here, so a field added to numberFields() gets
    // both.
    if (!typednumber::check(this, numberFields()))
        return;
    ReceivingLineEntry e = entry();
    const QString refusal = e.refusal();
    if (!refusal.isEmpty()) {
        msgbox::info(this, kSystemInfo, refusal);
        return;
    }
    QStringList cells;
    try {
        // The conversion comes before the replace question, so nobody confirms replacing a line
        // that then can't be written.
        cells = e.toCells(m_target.exchangeRateText());
    } catch (const NotANumber &) {
        // Nothing was written; the typed line stays for another try.
        msgbox::info(this, kSystemInfo, ReceivingLineEntry::failedMessage());
        return;
    }
    if (!docwindow::confirmReplaceLine(this, m_target))
        return;
    m_target.writeLine(cells);
    // Cleared only after the write; the earlier returns leave the fields as typed.
    e.clearForNextLine();
    showEntry(e);
    field(Model)->setFocus();
}

void ReceivingLineDialog::bsSkinButton2Click()
{
    close();
}

void ReceivingLineDialog::pickInto(QLineEdit *edit)
{
    // The lookup pickers belong to master data, registered by name.
    QString picker;
    // These five fields are the ones connected to a double click in the constructor. A sixth needs
    // a branch here too, or runPicker gets an empty name.
    if (edit == field(Company))
        picker = QStringLiteral("Tcompany");
    else if (edit == field(Depot))
        picker = QStringLiteral("Tdepot");
    else if (edit == field(Unit))
        picker = QStringLiteral("TFunit");
    else if (edit == field(Pack))
        picker = QStringLiteral("Tpack");
    else if (edit == field(Class))
        picker = QStringLiteral("TFclass");
    const std::optional<QString> picked = windows::runPicker(picker, m_db, this);
    // A picker left without a pick returns no value and the field keeps its text; a picked empty
    // text does replace it.
    if (picked)
        edit->setText(picked->trimmed());
}
