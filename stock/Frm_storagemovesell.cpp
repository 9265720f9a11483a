#include "Frm_storagemovesell.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "LineTarget.h"
#include "MessageService.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "TypedNumber.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tstoragemovesell::Tstoragemovesell(LineTarget &target, const PickedBatch &lot, const BatchTotals &totals,
                                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_target(target)
    , m_lot{lot.model, lot.company, lot.unit, lot.bearingClass, lot.depot, totals.averageCost}
    , m_stock(totals.stock)
{
    setObjectName(QStringLiteral("storagemovesell"));
    setWindowTitle(QStringLiteral("调出"));

    auto *group = new QGroupBox(QStringLiteral("调货价格与数量"), this);
    group->setObjectName(QStringLiteral("RzGroupBox1"));
    auto *grid = new QGridLayout(group);
    int row = 0;
    const auto shown = [&](const QString &caption, const char *name, const QString &text) {
        auto *label = new QLabel(caption, group);
        grid->addWidget(label, row, 0);
        grid->addWidget(docwindow::makeValue(label, group, QLatin1String(name), text), row++, 1);
    };
    const auto typed = [&](const QString &caption, const char *name, typednumber::Kind kind) {
        auto *label = new QLabel(caption, group);
        QLineEdit *edit = docwindow::makeEdit(group, QLatin1String(name), label);
        typednumber::filterKeys(edit, kind);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1);
        return edit;
    };
    bsSkinEdit1 = typed(QStringLiteral("调出数量："), "bsSkinEdit1", typednumber::Kind::Whole);
    bsSkinEdit2 = typed(QStringLiteral("调出价格："), "bsSkinEdit2", typednumber::Kind::Decimal);
    shown(QStringLiteral("库存总数："), "bsSkinStdLabel4", numfmt::formatGeneral(totals.stock));
    shown(QStringLiteral("进货平均价："), "bsSkinStdLabel6", numfmt::formatGeneral(totals.averageCost));
    auto *hint = new QLabel(QStringLiteral("备注：调出数量不能大于库存总数 量，      "), group);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel7"));
    grid->addWidget(hint, row++, 0, 1, 2);

    QPushButton *ok = docwindow::makeButton(this, 1, QStringLiteral("确定"), &Tstoragemovesell::bsSkinButton1Click);
    ok->setAutoDefault(true);
    QPushButton *cancel = docwindow::makeButton(this, 2, QStringLiteral("取消"), &Tstoragemovesell::bsSkinButton2Click);
    docwindow::enterMovesFocus(bsSkinEdit1, bsSkinEdit2);
    docwindow::enterMovesFocus(bsSkinEdit2, ok);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(340, 220)));
}

void Tstoragemovesell::bsSkinButton1Click()
{
    if (!typednumber::check(this, {{bsSkinEdit1, typednumber::Kind::Whole}, {bsSkinEdit2, typednumber::Kind::Decimal}}))
        return;
    TransferOutLine line;
    try {
        const QString refusal = moveoutentry::refusal(bsSkinEdit1->text(), bsSkinEdit2->text(), m_stock);
        if (!refusal.isEmpty()) {
            msgbox::info(this, docwindow::systemInfoTitle(), refusal);
            return;
        }
        if (moveoutentry::belowCost(bsSkinEdit2->text(), m_lot.averageCost)
            && !msgbox::question(this, QStringLiteral("确认"), moveoutentry::belowCostQuestion()))
            return;
        line = moveoutentry::line(m_lot, bsSkinEdit1->text(), bsSkinEdit2->text(), m_target.taxRate(),
                                  m_target.priceMode());
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return;
    }
    docwindow::writeLineAndClose(this, m_target, moveout::lineToCells(line), moveoutentry::doneText());
}

void Tstoragemovesell::bsSkinButton2Click()
{
    reject();
}
