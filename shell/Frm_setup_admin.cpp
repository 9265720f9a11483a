/*
 * Asks for a name and a password typed twice and creates the administrator through UserAccounts.
 * OkClick checks the input first and goes to the database only when it is complete and both
 * passwords match. The dialog is accepted after a successful creation and rejected on cancel or
 * when creation is refused, so its result tells the caller whether an administrator was made here.
 */
#include "Frm_setup_admin.h"

#include "MessageService.h"
#include "Sql.h"
#include "UserAccounts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The database is kept by reference and must outlive the dialog.
TSetupAdmin::TSetupAdmin(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("setup_admin"));
    setWindowTitle(QStringLiteral("设置系统管理员"));

    auto *note = new QLabel(QStringLiteral("系统中还没有用户。请设置管理员（编号 controller），\n它拥有全部权限。"), this);
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditPassword = new QLineEdit(this);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditPassword->setEchoMode(QLineEdit::Password);
    EditRepeat = new QLineEdit(this);
    EditRepeat->setObjectName(QStringLiteral("EditRepeat"));
    EditRepeat->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("姓名："), EditName);
    form->addRow(QStringLiteral("口令："), EditPassword);
    form->addRow(QStringLiteral("确认口令："), EditRepeat);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(ok, &QPushButton::clicked, this, &TSetupAdmin::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TSetupAdmin::OkClick()
{
    // A name of blanks only counts as empty, and " abc " is passed on as "abc". The password is
    // used exactly as typed, blanks included.
    const QString name = EditName->text().trimmed();
    if (name.isEmpty() || EditPassword->text().isEmpty()) {
        msgbox::info(this, QStringLiteral("系统信息"), QStringLiteral("请把信息填写完整,才能进行保存。"));
        return;
    }
    if (EditPassword->text() != EditRepeat->text()) {
        msgbox::info(this, QStringLiteral("系统信息"), QStringLiteral("两次输入的口令不一致! "));
        // Only the repetition is cleared; the first password stays, so one field needs retyping.
        EditRepeat->clear();
        EditRepeat->setFocus();
        return;
    }
    try {
        // False means that nothing was created because users exist. Another try would meet the
        // same users, so the dialog closes.
        if (!UserAccounts(m_db).createAdministrator(name, EditPassword->text())) {
            msgbox::info(this, QStringLiteral("系统信息"), QStringLiteral("用户表中已有用户，不能再设置管理员! "));
            reject();
            return;
        }
    } catch (const DbError &e) {
        // A database error keeps the dialog and its input, so OK can be pressed again.
        msgbox::error(this, e);
        return;
    }
    msgbox::info(this, QStringLiteral("系统信息"), QStringLiteral("管理员设置成功，请登陆。"));
    accept();
}
