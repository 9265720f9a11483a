#include "Frm_storageinv.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "LineTarget.h"
#include "MessageService.h"
#include "TypedNumber.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tstorageinv::Tstorageinv(LineTarget &target, const PickedBatch &lot, const BatchTotals &totals, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_target(target)
    , m_lot{lot.model, lot.company, lot.depot, lot.bearingClass, lot.pack, lot.unit}
{
    setObjectName(QStringLiteral("storageinv"));
    setWindowTitle(QStringLiteral("盘点"));

    auto *grid = new QGridLayout;
    auto *quantityLabel = new QLabel(QStringLiteral("盘盈数量："), this);
    bsSkinEdit1 = docwindow::makeEdit(this, QStringLiteral("bsSkinEdit1"), quantityLabel);
    typednumber::filterKeys(bsSkinEdit1, typednumber::Kind::SignedDecimal);
    grid->addWidget(quantityLabel, 0, 0);
    grid->addWidget(bsSkinEdit1, 0, 1);
    auto *stockLabel = new QLabel(QStringLiteral("库存总数：       "), this);
    grid->addWidget(stockLabel, 1, 0);
    grid->addWidget(docwindow::makeValue(stockLabel, this, QStringLiteral("bsSkinStdLabel4"), totals.stockText()), 1, 1);
    auto *gainHint = new QLabel(QStringLiteral("备注信息: 输入负数时表示盘盈!             "), this);
    auto *lossHint = new QLabel(QStringLiteral("输入正数时表示盘亏!        "), this);
    grid->addWidget(gainHint, 2, 0, 1, 2);
    grid->addWidget(lossHint, 3, 0, 1, 2);

    QPushButton *ok = docwindow::makeButton(this, 1, QStringLiteral("确定"), &Tstorageinv::bsSkinButton1Click);
    ok->setAutoDefault(true);
    QPushButton *cancel = docwindow::makeButton(this, 2, QStringLiteral("取消"), &Tstorageinv::bsSkinButton2Click);
    docwindow::enterMovesFocus(bsSkinEdit1, ok);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(320, 180)));
}

void Tstorageinv::bsSkinButton1Click()
{
    if (bsSkinEdit1->text().trimmed().isEmpty()) {
        msgbox::info(this, docwindow::systemInfoTitle(), inventoryentry::emptyText());
        return;
    }
    if (!typednumber::check(this, {{bsSkinEdit1, typednumber::Kind::SignedDecimal}}))
        return;
    docwindow::writeLineAndClose(this, m_target, inventoryentry::lineCells(m_lot, bsSkinEdit1->text()),
                                 inventoryentry::doneText());
}

void Tstorageinv::bsSkinButton2Click()
{
    reject();
}
