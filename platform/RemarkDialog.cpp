/*
 * Builds a modal box for editing one remark. The buttons end it through accept() or reject(), and
 * run() turns that result into the text or nothing.
 */
#include "RemarkDialog.h"

#include "ModalRunner.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// These window flags leave a title bar without a close button; Escape still rejects, as in any
// QDialog.
RemarkDialog::RemarkDialog(const Texts &texts, const QString &remark, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);

    auto *group = new QGroupBox(QStringLiteral("备注"), this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *prompt = new QLabel(texts.prompt, group);
    m_memo = new QPlainTextEdit(remark, group);
    m_memo->setObjectName(texts.memoName);
    m_memo->setAccessibleName(texts.prompt.trimmed());
    prompt->setBuddy(m_memo);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(prompt);
    groupLayout->addWidget(m_memo);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("bsSkinButton1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("bsSkinButton2"));
    // Buttons in a dialog are auto-default unless told otherwise, so only switching it off needs
    // code.
    if (!texts.enterPressesFocusedButton)
        for (QPushButton *b : {ok, cancel})
            b->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &RemarkDialog::bsSkinButton1Click);
    connect(cancel, &QPushButton::clicked, this, &RemarkDialog::bsSkinButton2Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(380, 260);
}

QString RemarkDialog::remark() const
{
    return m_memo->toPlainText();
}

void RemarkDialog::bsSkinButton1Click()
{
    accept();
}

void RemarkDialog::bsSkinButton2Click()
{
    reject();
}

// An emptied memo accepted with 确定 gives an empty string, which is not the same as nullopt: the
// first clears the remark, the second leaves it alone.
std::optional<QString> RemarkDialog::run()
{
    if (modal::exec(*this) != QDialog::Accepted)
        return std::nullopt;
    return remark();
}
