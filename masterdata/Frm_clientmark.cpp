#include "Frm_clientmark.h"

#include "ModalRunner.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tclientmark::Tclientmark(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("clientmark"));
    setWindowTitle(QStringLiteral("客户资料备注信息"));

    auto *group = new QGroupBox(QStringLiteral("备注"), this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *prompt = new QLabel(QStringLiteral("请填写客户资料备注信息："), group);
    bsSkinMemo1 = new QPlainTextEdit(group);
    bsSkinMemo1->setObjectName(QStringLiteral("bsSkinMemo1"));
    bsSkinMemo1->setAccessibleName(prompt->text());
    prompt->setBuddy(bsSkinMemo1);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(prompt);
    groupLayout->addWidget(bsSkinMemo1);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("bsSkinButton1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("bsSkinButton2"));
    connect(ok, &QPushButton::clicked, this, &Tclientmark::bsSkinButton1Click);
    connect(cancel, &QPushButton::clicked, this, &Tclientmark::bsSkinButton2Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(380, 260);
}

std::optional<QString> Tclientmark::ask(QWidget *parent)
{
    Tclientmark dialog(parent);
    if (modal::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.remark();
}

QString Tclientmark::remark() const
{
    return bsSkinMemo1->toPlainText();
}

void Tclientmark::bsSkinButton1Click()
{
    accept();
}

void Tclientmark::bsSkinButton2Click()
{
    reject();
}
