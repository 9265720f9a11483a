/*
 * Asks for a quantity and a price for one picked lot and turns them into the cells of a grid line.
 * The constructor builds the window from the Setup: the lot's model and brand, two key-filtered
 * edits and two stock figures. The OK handler then tests the input in stages, and a failed stage
 * returns before anything is written to the target. The target is held by reference and must
 * outlive the dialog, while setup and batch are copied.
 */
#include "PricedLineDialog.h"

#include "ConversionText.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "LineTarget.h"
#include "MessageService.h"
#include "NumberText.h"
#include "TypedNumber.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PricedLineDialog::PricedLineDialog(const Setup &setup, LineTarget &target, const PickedBatch &batch,
                                   const BatchTotals &totals, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_setup(setup)
    , m_target(target)
    , m_batch(batch)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);

    auto *group = new QGroupBox(setup.group, this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *grid = new QGridLayout(group);
    int row = 0;
    // Both helpers advance the same row counter, so the order of the calls below is the order of
    // the rows on screen. The increment sits in the second addWidget, which keeps caption and
    // value on one row.
    const auto shown = [&](const QString &caption, const char *name, const QString &text) {
        auto *label = new QLabel(caption, group);
        QLabel *value = docwindow::makeValue(label, group, QLatin1String(name), text);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row++, 1);
    };
    const auto typed = [&](const QString &caption, const char *name, typednumber::Kind kind) {
        auto *label = new QLabel(caption, group);
        QLineEdit *edit = docwindow::makeEdit(group, QLatin1String(name), label);
        typednumber::filterKeys(edit, kind);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1);
        return edit;
    };
    shown(QStringLiteral("型号：  "), "lbl2", batch.model);
    shown(QStringLiteral("品牌：  "), "lbl4", batch.company);
    bsSkinEdit1 = typed(setup.quantityCaption, "bsSkinEdit1", typednumber::Kind::Whole);
    bsSkinEdit2 = typed(setup.priceCaption, "bsSkinEdit2", typednumber::Kind::Decimal);
    // With showTotals off the caption stays and its value is empty, so the layout keeps the same
    // rows.
    shown(QStringLiteral("库存总数：       "), "bsSkinStdLabel4", setup.showTotals ? totals.stockText() : QString());
    shown(QStringLiteral("进货平均价：        "), "bsSkinStdLabel6",
          setup.showTotals ? totals.averageCostText() : QString());

    QPushButton *ok = docwindow::makeButton(this, 1, QStringLiteral("确定"), &PricedLineDialog::bsSkinButton1Click);
    ok->setAutoDefault(true); // Enter on the focused button confirms
    QPushButton *cancel = docwindow::makeButton(this, 2, QStringLiteral("取消"), &PricedLineDialog::bsSkinButton2Click);
    docwindow::enterMovesFocus(bsSkinEdit1, bsSkinEdit2);
    docwindow::enterMovesFocus(bsSkinEdit2, ok);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Runs last because the size hint depends on the filled layout. Each dimension is raised to
    // its minimum separately: a hint of 400 x 200 becomes 400 x 220.
    setFixedSize(sizeHint().expandedTo(QSize(340, 220)));
}

void PricedLineDialog::bsSkinButton1Click()
{
    const QString quantityText = bsSkinEdit1->text().trimmed();
    const QString priceText = bsSkinEdit2->text().trimmed();
    // Comes before the number check so that a field left blank, or holding only spaces, gets the
    // document's own text.
    if (quantityText.isEmpty() || priceText.isEmpty()) {
        msgbox::info(this, docwindow::systemInfoTitle(), m_setup.emptyText);
        return;
    }
    if (!typednumber::check(this, {{bsSkinEdit1, typednumber::Kind::Whole}, {bsSkinEdit2, typednumber::Kind::Decimal}}))
        return;
    bool wholeNumber = false;
    // Digits alone do not make an int: 3000000000 is above 2147483647, and toInt then sets the
    // flag to false.
    const int quantity = quantityText.toInt(&wholeNumber);
    const std::optional<double> price = numbertext::parse(priceText);
    if (!wholeNumber || !price) {
        // If both conversions fail, the quantity is the one reported.
        msgbox::error(this, wholeNumber ? NotANumber(priceText).message()
                                        : conversion::boxText(conversion::notAWholeNumber(quantityText)));
        return;
    }
    // The cells function must be set in the Setup; calling an empty std::function throws
    // std::bad_function_call.
    docwindow::writeLineAndClose(this, m_target, m_setup.cells(m_batch, quantity, *price), doneText());
}

void PricedLineDialog::bsSkinButton2Click()
{
    reject();
}
