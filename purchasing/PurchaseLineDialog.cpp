#include "PurchaseLineDialog.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "LineTarget.h"
#include "MessageService.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "PurchaseLineGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PurchaseLineDialog::PurchaseLineDialog(const Setup &setup, LineTarget &target, const PickedBatch &batch,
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
    const auto shown = [&](const QString &caption, const char *name, const QString &text) {
        auto *label = new QLabel(caption, group);
        QLabel *value = docwindow::makeValue(label, group, QLatin1String(name), text);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row++, 1);
    };
    shown(QStringLiteral("型号："), "lbl2", batch.model);
    shown(setup.brandCaption, "lbl4", batch.company);
    for (const Field &field : setup.fields) {
        auto *label = new QLabel(field.caption, group);
        QLineEdit *edit = docwindow::makeEdit(group, field.objectName, label);
        typednumber::filterKeys(edit, field.kind);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1);
        m_edits << edit;
    }
    shown(QStringLiteral("库存总数："), "bsSkinStdLabel4", totals.stockText());
    shown(QStringLiteral("进货平均价："), "bsSkinStdLabel6", totals.averageCostText());

    QPushButton *ok = docwindow::makeButton(this, 1, QStringLiteral("确定"), &PurchaseLineDialog::bsSkinButton1Click);
    ok->setAutoDefault(true); // Enter on the focused button confirms
    QPushButton *cancel = docwindow::makeButton(this, 2, QStringLiteral("取消"), &PurchaseLineDialog::bsSkinButton2Click);
    // Enter moves from each edit to the next and from the last to 确定.
    for (int i = 0; i < m_edits.size(); ++i)
        docwindow::enterMovesFocus(m_edits[i], i + 1 < m_edits.size() ? static_cast<QWidget *>(m_edits[i + 1]) : ok);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(320, 220)));
}

void PurchaseLineDialog::bsSkinButton1Click()
{
    QStringList typed;
    for (QLineEdit *edit : m_edits) {
        typed << edit->text().trimmed();
        if (typed.last().isEmpty()) {
            msgbox::info(this, docwindow::systemInfoTitle(), m_setup.emptyText);
            return;
        }
    }
    QList<std::pair<QLineEdit *, typednumber::Kind>> numbers;
    for (int i = 0; i < m_edits.size(); ++i)
        numbers.append({m_edits[i], m_setup.fields[i].kind});
    if (!typednumber::check(this, numbers))
        return;
    const std::optional<QStringList> cells = lineCells(typed);
    if (cells)
        docwindow::writeLineAndClose(this, m_target, *cells, QStringLiteral("执行成功! "));
}

void PurchaseLineDialog::bsSkinButton2Click()
{
    reject();
}

// ---- inquiry ----------------------------------------------------------------

Tstorageinquire::Tstorageinquire(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals,
                                 QWidget *parent)
    : PurchaseLineDialog({.objectName = QStringLiteral("storageinquire"),
                          .caption = QStringLiteral("询价"),
                          .group = QStringLiteral("询价数量"),
                          .brandCaption = QStringLiteral("品牌："),
                          .fields = {{QStringLiteral("询价数量："), QStringLiteral("bsSkinEdit1"), typednumber::Kind::Whole}},
                          .emptyText = QStringLiteral("询价数量不能为空! ")},
                         target, batch, totals, parent)
{
}

std::optional<QStringList> Tstorageinquire::lineCells(const QStringList &typed)
{
    using namespace purchasegrid::inquiry;
    QStringList cells(ColumnCount);
    cells[Model] = batch().model;
    cells[Company] = batch().company;
    cells[Quantity] = typed.at(0);
    cells[Pack] = batch().pack;
    cells[Unit] = batch().unit;
    return cells;
}

// ---- order ------------------------------------------------------------------

Tstorageorder::Tstorageorder(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent)
    : PurchaseLineDialog({.objectName = QStringLiteral("storageorder"),
                          .caption = QStringLiteral("订货"),
                          .group = QStringLiteral("订货价格与数量"),
                          .brandCaption = QStringLiteral("品牌：  "),
                          .fields = {{QStringLiteral("数量："), QStringLiteral("bsSkinEdit1"), typednumber::Kind::Whole},
                                     {QStringLiteral("价格："), QStringLiteral("bsSkinEdit2"), typednumber::Kind::Decimal}},
                          .emptyText = QStringLiteral("数量和销售价格不能为空! ")},
                         target, batch, totals, parent)
{
}

std::optional<QStringList> Tstorageorder::lineCells(const QStringList &typed)
{
    using namespace purchasegrid::order;
    const std::optional<double> quantity = numbertext::parse(typed.at(0));
    const std::optional<double> price = numbertext::parse(typed.at(1));
    if (!quantity || !price) {
        msgbox::error(this, NotANumber(price ? typed.at(0) : typed.at(1)).message());
        return std::nullopt;
    }
    QStringList cells(ColumnCount);
    cells[Model] = batch().model;
    cells[Company] = batch().company;
    cells[Quantity] = typed.at(0);
    cells[UnitPrice] = typed.at(1);
    cells[Total] = numfmt::formatGeneral(*quantity * *price);
    cells[Class] = batch().bearingClass;
    cells[Unit] = batch().unit;
    cells[Pack] = batch().pack;
    return cells;
}
