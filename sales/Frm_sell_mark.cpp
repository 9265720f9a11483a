#include "Frm_sell_mark.h"

#include "ModalRunner.h"
#include "SellDraft.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tsell_mark::Tsell_mark(const QString &saleRemark, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("sell_mark"));
    setWindowTitle(QStringLiteral("销售备注信息"));

    auto *group = new QGroupBox(QStringLiteral("备注"), this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *prompt = new QLabel(QStringLiteral("请填写销售单备注："), group);
    RzMemo1 = new QPlainTextEdit(sellremark::shownText(saleRemark), group);
    RzMemo1->setObjectName(QStringLiteral("RzMemo1"));
    RzMemo1->setAccessibleName(prompt->text().trimmed());
    prompt->setBuddy(RzMemo1);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(prompt);
    groupLayout->addWidget(RzMemo1);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("bsSkinButton1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("bsSkinButton2"));
    for (QPushButton *b : {ok, cancel})
        b->setAutoDefault(false); // Enter starts a new line of the remark
    connect(ok, &QPushButton::clicked, this, &Tsell_mark::bsSkinButton1Click);
    connect(cancel, &QPushButton::clicked, this, &Tsell_mark::bsSkinButton2Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(380, 260);
}

std::optional<QString> Tsell_mark::edit(const QString &saleRemark, QWidget *parent)
{
    Tsell_mark dialog(saleRemark, parent);
    if (modal::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.remark();
}

QString Tsell_mark::remark() const
{
    return RzMemo1->toPlainText();
}

void Tsell_mark::bsSkinButton1Click()
{
    accept();
}

void Tsell_mark::bsSkinButton2Click()
{
    reject();
}
