/*
 * Shows one user in read-only fields and deletes him by number through UserAdministration. The
 * opener learns the outcome from the dialog result: accepted after a deletion, rejected when the
 * user leaves or when no row was deleted. The global controlmodify points to the dialog built
 * last.
 */
#include "Frm_controlmodify.h"

#include "MessageService.h"
#include "Sql.h"
#include "UserAdministration.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tcontrolmodify *controlmodify = nullptr;

namespace {

// The edit is made without a parent; addRow hands it to the group box that owns the form, which
// later deletes it.
QLineEdit *readOnlyField(QFormLayout *form, const QString &label, const QString &objectName, const QString &text)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    form->addRow(label, edit);
    return edit;
}

} // namespace

// The database is held by reference and must outlive the dialog. The number is copied, so the
// deletion does not depend on the opener's row staying alive.
Tcontrolmodify::Tcontrolmodify(Database &db, const UserRow &user, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
    , m_userNo(user.no)
{
    controlmodify = this;
    setObjectName(QStringLiteral("controlmodify"));
    setWindowTitle(QStringLiteral("修改与删除用户信息"));

    auto *group = new QGroupBox(QStringLiteral("员工信息"), this);
    auto *form = new QFormLayout(group);
    readOnlyField(form, QStringLiteral("员工编号： "), QStringLiteral("bsSkinEdit1"), user.no);
    readOnlyField(form, QStringLiteral("员工姓名："), QStringLiteral("bsSkinEdit2"), user.name);
    readOnlyField(form, QStringLiteral("员工类别："), QStringLiteral("bsSkinEdit3"), user.kind);
    QLineEdit *pwd = readOnlyField(form, QStringLiteral("员工密码："), QStringLiteral("bsSkinEdit4"), QString());
    pwd->setEchoMode(QLineEdit::Password);

    auto *remove = new QPushButton(QStringLiteral("删除"), this);
    remove->setObjectName(QStringLiteral("bsSkinButton1"));
    connect(remove, &QPushButton::clicked, this, &Tcontrolmodify::bsSkinButton1Click);
    auto *quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("bsSkinButton2"));
    connect(quit, &QPushButton::clicked, this, &Tcontrolmodify::bsSkinButton2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(remove);
    buttons->addWidget(quit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

Tcontrolmodify::~Tcontrolmodify()
{
    // A newer dialog may have taken over the global; its pointer must survive the end of an older
    // one.
    if (controlmodify == this)
        controlmodify = nullptr;
}

void Tcontrolmodify::bsSkinButton1Click()
{
    if (m_userNo.isEmpty()) {
        msgbox::info(this, QStringLiteral("系统信息"), QStringLiteral("请先选择要删除的用户! "));
        return;
    }
    try {
        // remove returns the number of deleted rows. 0 means the user was already gone, which ends
        // as a rejection, while a database error keeps the dialog open for another try.
        if (UserAdministration(m_db).remove(m_userNo) == 0) {
            msgbox::info(this, QStringLiteral("系统信息"), QStringLiteral("该用户已不存在，没有删除任何记录! "));
            reject();
            return;
        }
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    accept();
}

void Tcontrolmodify::bsSkinButton2Click()
{
    reject();
}
