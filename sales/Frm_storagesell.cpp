#include "Frm_storagesell.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "LineTarget.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "NumberText.h"
#include "TypedNumber.h"
#include "SellLineEntry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kSystemInfo = QStringLiteral("系统信息");
}

Tstoragesell::Tstoragesell(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_target(target)
    , m_batch(batch)
    , m_totals(totals)
{
    setObjectName(QStringLiteral("storagesell"));
    setWindowTitle(QStringLiteral("销售"));

    auto *group = new QGroupBox(QStringLiteral("销售价格与数量"), this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *grid = new QGridLayout(group);
    int row = 0;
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
    bsSkinEdit1 = typed(QStringLiteral("销售数量："), "bsSkinEdit1", typednumber::Kind::Whole);
    bsSkinEdit2 = typed(QStringLiteral("销售价格："), "bsSkinEdit2", typednumber::Kind::Decimal);
    shown(QStringLiteral("库存总数：       "), "bsSkinStdLabel4", totals.stockText());
    shown(QStringLiteral("进货平均价：        "), "bsSkinStdLabel6", totals.averageCostText());
    auto *note1 = new QLabel(QStringLiteral("备注：销售数量不能大于库存总数 量，      "), group);
    note1->setObjectName(QStringLiteral("bsSkinStdLabel7"));
    auto *note2 = new QLabel(QStringLiteral("销售价格不能低于进货平均价。         "), group);
    note2->setObjectName(QStringLiteral("bsSkinStdLabel8"));
    grid->addWidget(note1, row++, 0, 1, 2);
    grid->addWidget(note2, row++, 0, 1, 2);

    bsSkinButton1 = docwindow::makeButton(this, 1, QStringLiteral("确定"), &Tstoragesell::bsSkinButton1Click);
    bsSkinButton1->setAutoDefault(true); // Enter on the focused button confirms
    QPushButton *cancel = docwindow::makeButton(this, 2, QStringLiteral("取消"), &Tstoragesell::bsSkinButton2Click);
    docwindow::enterMovesFocus(bsSkinEdit1, bsSkinEdit2);
    docwindow::enterMovesFocus(bsSkinEdit2, bsSkinButton1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bsSkinButton1);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(360, 260)));
}

void Tstoragesell::bsSkinButton1Click()
{
    if (!typednumber::check(this, {{bsSkinEdit1, typednumber::Kind::Whole}, {bsSkinEdit2, typednumber::Kind::Decimal}}))
        return;
    const SellLineEntry entry{bsSkinEdit1->text(), bsSkinEdit2->text()};
    SellLineCheck check;
    try {
        check = entry.check(m_totals, CurrentRights);
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return;
    }
    if (!check.refusal.isEmpty()) {
        msgbox::info(this, SellLineCheck::refusalTitle(), check.refusal);
        return;
    }
    if (check.belowCost) {
        if (!msgbox::question(this, SellLineEntry::belowCostTitle(), SellLineEntry::belowCostQuestion(),
                              msgbox::Icon::Information))
            return;
        if (!check.mayUndercut) {
            msgbox::info(this, kSystemInfo, SellLineEntry::noRightText());
            return;
        }
    }
    if (!docwindow::confirmReplaceLine(this, m_target))
        return;
    QStringList cells;
    try {
        cells = entry.line(m_batch, m_totals, m_target.taxRate(), m_target.priceMode());
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return;
    }
    m_target.writeLine(cells);
    msgbox::info(this, kSystemInfo, SellLineEntry::doneText());
    accept();
}

void Tstoragesell::bsSkinButton2Click()
{
    reject();
}
