/*
 * Builds three modal dialogs in code and turns the way each is closed into a plain answer.
 * TOverWriteDlg is made once and can be asked again and again: ask() puts in the table name, runs
 * the dialog and reduces the result to one of its three answers. The password and login forms live
 * for a single question, since their static ask() builds one on the stack, runs it and copies the
 * typed text out before it is destroyed. As widgets they must be built and run on the GUI thread,
 * so the upsizing thread reaches ask() through a blocking call to the window.
 */
#include "wizard/Frm_dialogs.h"

#include "ModalRunner.h"
#include "core/VessmarkTexts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vess {

// Each button ends the dialog with its own code from Answer, which modal::exec then hands to
// ask(). The table label stays empty until ask() fills it.
TOverWriteDlg::TOverWriteDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OverWriteDlg"));
    setWindowTitle(text(txt::Title));
    // CustomizeWindowHint turns off the default title bar controls and WindowTitleHint brings back
    // the title alone, so the buttons are the visible way out. Escape still closes the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(275, 95);
    // Several tables may be asked about in one run: the question names its own.
    TableLabel = new QLabel(this);
    TableLabel->setObjectName(QStringLiteral("TableLabel"));
    // A QLabel guesses the format by default, and a table name that looks like rich text would be
    // drawn as such instead of letter by letter.
    TableLabel->setTextFormat(Qt::PlainText);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter answers Overwrite unless another button has the focus.
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(this);
    Button3->setObjectName(QStringLiteral("Button3"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TableLabel);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { done(Overwrite); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(Append); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(Cancel); });
    FormActivate();
}

// Runs from the constructor and again at each show, so a dialog kept between questions takes the
// texts that text() gives at that moment.
void TOverWriteDlg::FormActivate()
{
    Label1->setText(text(txt::OverwritePrompt));
    Button1->setText(text(txt::OverwriteButton));
    Button2->setText(text(txt::AppendButton));
    Button3->setText(text(txt::CancelButton));
}

void TOverWriteDlg::showEvent(QShowEvent *event)
{
    // The captions are set before the base class handles the event, so they are in place when the
    // dialog appears.
    FormActivate();
    QDialog::showEvent(event);
}

int TOverWriteDlg::ask(const QString &tableName)
{
    TableLabel->setText(tableName);
    const int answer = modal::exec(*this);
    // Escape ends a QDialog with 0, which is none of the three answers. Whatever is not Overwrite
    // or Append becomes Cancel, so 0 comes back as 2.
    return answer == Overwrite || answer == Append ? answer : int(Cancel);
}

TPasswordForm::TPasswordForm(const QString &tableName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordForm"));
    setWindowTitle(QStringLiteral("Table Password"));
    setFixedSize(272, 134);
    // The password box sits inside the table box. Each parent given here matches the layout that
    // later holds the widget.
    auto *GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *Label1 = new QLabel(QStringLiteral("Table:"), GroupBox1);
    TableLabel = new QLabel(tableName, GroupBox1);
    TableLabel->setObjectName(QStringLiteral("TableLabel"));
    auto *GroupBox2 = new QGroupBox(GroupBox1);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *Label2 = new QLabel(QStringLiteral("Password:"), GroupBox2);
    PasswordEdit = new QLineEdit(GroupBox2);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    PasswordEdit->setAccessibleName(QStringLiteral("Password:"));
    Label2->setBuddy(PasswordEdit);
    // Button2 is OK and Button1 is Cancel; the row below shows them in that order. As the default
    // button, OK also answers Enter typed in the password field.
    auto *Button2 = new QPushButton(QStringLiteral("&OK"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    auto *Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(Label1);
    tableRow->addWidget(TableLabel, 1);
    auto *passwordRow = new QHBoxLayout(GroupBox2);
    passwordRow->addWidget(Label2);
    passwordRow->addWidget(PasswordEdit, 1);
    auto *group = new QVBoxLayout(GroupBox1);
    group->addLayout(tableRow);
    group->addWidget(GroupBox2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QString> TPasswordForm::ask(const QString &tableName, QWidget *parent)
{
    TPasswordForm form(tableName, parent);
    // Cancel and Escape both give no value. An OK with an empty field gives an empty string
    // instead, so callers can tell the two apart.
    if (modal::exec(form) != QDialog::Accepted)
        return std::nullopt;
    return form.PasswordEdit->text();
}

TLoginDialog::TLoginDialog(const QString &aliasName, const QString &userName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoginDialog"));
    setWindowTitle(QStringLiteral("Database Login"));
    auto *database = new QLabel(aliasName, this);
    database->setObjectName(QStringLiteral("DatabaseName"));
    UserName = new QLineEdit(userName, this);
    UserName->setObjectName(QStringLiteral("UserName"));
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Database:"), database);
    // addRow makes the field the buddy of its label, so Alt+U moves to the user name and Alt+P to
    // the password. The accessible names below repeat the labels without the ampersand.
    form->addRow(QStringLiteral("&User Name:"), UserName);
    form->addRow(QStringLiteral("&Password:"), Password);
    UserName->setAccessibleName(QStringLiteral("User Name:"));
    Password->setAccessibleName(QStringLiteral("Password:"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The caret waits where typing is still to be done.
    (userName.isEmpty() ? UserName : Password)->setFocus();
}

std::optional<DatabaseLogin> TLoginDialog::ask(const QString &aliasName, const QString &userName, QWidget *parent)
{
    TLoginDialog dialog(aliasName, userName, parent);
    if (modal::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Blanks around the user name are dropped, but the password is returned exactly as typed
    // because blanks may belong to it.
    return DatabaseLogin{dialog.UserName->text().trimmed(), dialog.Password->text()};
}

} // namespace vess
