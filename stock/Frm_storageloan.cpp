#include "Frm_storageloan.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "LineTarget.h"
#include "LoanLine.h"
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

Tstorageloan::Tstorageloan(LineTarget &target, const PickedBatch &lot, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_target(target)
    , m_lot(lot)
{
    setObjectName(QStringLiteral("storageloan"));
    setWindowTitle(QStringLiteral("借出数量"));

    auto *group = new QGroupBox(QStringLiteral("借出价格与数量"), this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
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
    shown(QStringLiteral("型号："), "lbl2", lot.model);
    shown(QStringLiteral("品牌："), "lbl4", lot.company);
    shown(QStringLiteral("当前明细可用总数："), "bsSkinStdLabel4", lot.quantity);
    shown(QStringLiteral("进货平均价："), "bsSkinStdLabel6", lot.inprice);
    shown(QStringLiteral("已借出数量："), "bsSkinStdLabel8", lot.loanquantity);
    shown(QStringLiteral("库房名称："), "bsSkinStdLabel10", lot.depot);
    bsSkinEdit1 = typed(QStringLiteral("数量："), "bsSkinEdit1", typednumber::Kind::Whole);
    bsSkinEdit2 = typed(QStringLiteral("价格："), "bsSkinEdit2", typednumber::Kind::Decimal);

    QPushButton *ok = docwindow::makeButton(this, 1, QStringLiteral("确定"), &Tstorageloan::bsSkinButton1Click);
    ok->setAutoDefault(true); // Enter on the focused button confirms
    QPushButton *cancel = docwindow::makeButton(this, 2, QStringLiteral("取消"), &Tstorageloan::bsSkinButton2Click);
    docwindow::enterMovesFocus(bsSkinEdit1, bsSkinEdit2);
    docwindow::enterMovesFocus(bsSkinEdit2, ok);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(340, 260)));
}

void Tstorageloan::bsSkinButton1Click()
{
    if (!typednumber::check(this, {{bsSkinEdit1, typednumber::Kind::Whole}, {bsSkinEdit2, typednumber::Kind::Decimal}}))
        return;
    QString refusal;
    try {
        refusal = loanentry::refusal(bsSkinEdit1->text(), bsSkinEdit2->text(), m_lot.quantity);
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return;
    }
    if (!refusal.isEmpty()) {
        msgbox::info(this, docwindow::systemInfoTitle(), refusal);
        return;
    }
    docwindow::writeLineAndClose(this, m_target,
                                 loanentry::lineCells(m_lot.model, m_lot.company, bsSkinEdit1->text(),
                                                      bsSkinEdit2->text(), m_lot.stockid, m_lot.depot, m_lot.stid),
                                 loanentry::doneText());
}

void Tstorageloan::bsSkinButton2Click()
{
    reject();
}
