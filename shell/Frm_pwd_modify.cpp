/*
 * Lets the logged-in user replace his password. The constructor builds the form and shows number
 * and name from the login globals; the change button hands the three typed texts to
 * PasswordChange, whose result decides the message and whether the dialog closes. The account is
 * taken from CurrentUserNo, not from the disabled field. The dialog is accepted only after a
 * Changed result. pwd_modify points to the newest instance until that instance is destroyed.
 */
#include "Frm_pwd_modify.h"

#include "LoginGlobals.h"
#include "MessageService.h"
#include "PasswordChange.h"
#include "Sql.h"
#include "Tdm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tpwd_modify *pwd_modify = nullptr;

namespace {

const QString infoTitle = QStringLiteral("系统信息");

// The edit is created without a parent; addRow gives it to the form's widget, which then owns it.
// Trimming drops the padding of a label, so "员工编号：  " is announced as "员工编号：".
QLineEdit *field(QFormLayout *form, const QString &label, const QString &objectName)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setAccessibleName(label.trimmed());
    form->addRow(label, edit);
    return edit;
}

} // namespace

// dm is dereferenced before the dialog exists, so it must be set up by then.
Tpwd_modify::Tpwd_modify(QWidget *parent)
    : Tpwd_modify(dm->Database1, parent)
{
}

// These hints leave a title bar without a close button, so the dialog is left through its two
// buttons or the Escape key.
Tpwd_modify::Tpwd_modify(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    pwd_modify = this;
    setObjectName(QStringLiteral("pwd_modify"));
    setWindowTitle(QStringLiteral("修改用户密码"));

    auto *group = new QGroupBox(QStringLiteral("用户现有信息"), this);
    auto *form = new QFormLayout(group);
    bsSkinEdit1 = field(form, QStringLiteral("员工编号：  "), QStringLiteral("bsSkinEdit1"));
    bsSkinEdit2 = field(form, QStringLiteral("员工姓名："), QStringLiteral("bsSkinEdit2"));
    bsSkinEdit3 = field(form, QStringLiteral("旧密码："), QStringLiteral("bsSkinEdit3"));
    bsSkinEdit4 = field(form, QStringLiteral("新密码："), QStringLiteral("bsSkinEdit4"));
    bsSkinEdit5 = field(form, QStringLiteral("确认："), QStringLiteral("bsSkinEdit5"));
    bsSkinEdit1->setEnabled(false);
    bsSkinEdit2->setEnabled(false);
    for (QLineEdit *edit : {bsSkinEdit3, bsSkinEdit4, bsSkinEdit5})
        edit->setEchoMode(QLineEdit::Password);

    auto *change = new QPushButton(QStringLiteral("修改密码"), this);
    change->setObjectName(QStringLiteral("bsSkinButton1"));
    connect(change, &QPushButton::clicked, this, &Tpwd_modify::bsSkinButton1Click);
    auto *cancel = new QPushButton(QStringLiteral("取消修改"), this);
    cancel->setObjectName(QStringLiteral("bsSkinButton2"));
    connect(cancel, &QPushButton::clicked, this, &Tpwd_modify::bsSkinButton2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(change);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Comes last because it writes into edits created above.
    FormCreate();
}

Tpwd_modify::~Tpwd_modify()
{
    // A newer dialog may have taken over the pointer; it must survive the end of an older one.
    if (pwd_modify == this)
        pwd_modify = nullptr;
}

void Tpwd_modify::FormCreate()
{
    bsSkinEdit1->setText(CurrentUserNo);
    bsSkinEdit2->setText(CurrentUserName);
}

void Tpwd_modify::bsSkinButton1Click()
{
    PasswordChange::Result result;
    try {
        result = PasswordChange(m_db).change(CurrentUserNo, bsSkinEdit3->text(), bsSkinEdit4->text(),
                                             bsSkinEdit5->text());
    } catch (const DbError &e) {
        // The dialog stays open with its texts, so the user can try again.
        msgbox::error(this, e);
        return;
    }
    // Both refusals return with the dialog still open; only Changed goes on to accept.
    switch (result) {
    case PasswordChange::Result::WrongOldPassword:
        msgbox::info(this, infoTitle, QStringLiteral("输入的旧密码错误，请重新输入! "));
        return;
    case PasswordChange::Result::ConfirmationDiffers:
        msgbox::info(this, infoTitle, QStringLiteral("输入的新密码与确认不一样，请重新输入! "));
        return;
    case PasswordChange::Result::Changed:
        break;
    }
    msgbox::info(this, infoTitle, QStringLiteral("修改密码成功! "));
    accept();
}

void Tpwd_modify::bsSkinButton2Click()
{
    reject();
}
