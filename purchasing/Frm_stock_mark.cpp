#include "Frm_stock_mark.h"

#include "ModalRunner.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tstock_mark::Tstock_mark(const QString &remark, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("stock_mark"));
    setWindowTitle(QStringLiteral("备注信息"));

    auto *group = new QGroupBox(QStringLiteral("备注"), this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *prompt = new QLabel(QStringLiteral("请填写进货单备注：        "), group);
    bsSkinMemo1 = new QPlainTextEdit(remark, group);
    bsSkinMemo1->setObjectName(QStringLiteral("bsSkinMemo1"));
    bsSkinMemo1->setAccessibleName(prompt->text().trimmed());
    prompt->setBuddy(bsSkinMemo1);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(prompt);
    groupLayout->addWidget(bsSkinMemo1);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("bsSkinButton1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("bsSkinButton2"));
    connect(ok, &QPushButton::clicked, this, &Tstock_mark::bsSkinButton1Click);
    connect(cancel, &QPushButton::clicked, this, &Tstock_mark::bsSkinButton2Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(380, 260);
}

std::optional<QString> Tstock_mark::edit(const QString &remark, QWidget *parent)
{
    Tstock_mark dialog(remark, parent);
    if (modal::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.remark();
}

QString Tstock_mark::remark() const
{
    return bsSkinMemo1->toPlainText();
}

void Tstock_mark::bsSkinButton1Click()
{
    accept();
}

void Tstock_mark::bsSkinButton2Click()
{
    reject();
}
