/*
 * Shows the company row in editable fields and, on 确定, replaces the stored row through
 * CompanyRecord. The constructor fills m_edits from the opener's row, the button handler reads it
 * back, and the database is reached only once the text check passes. A failure leaves the dialog
 * open with what was typed.
 */
#include "Frm_append_mycompany2.h"

#include "CompanyRecord.h"
#include "MessageService.h"
#include "Tdm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// These hints give a title bar without a close button, so the ways out are the two buttons and
// Esc, which QDialog turns into reject.
Tappend_mycompany2::Tappend_mycompany2(const CompanyRow &row, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_edits(this, {QStringLiteral("零售价系数："), QStringLiteral("批发价系数："), QStringLiteral("最低价系数：")})
{
    setObjectName(QStringLiteral("append_mycompany2"));
    setWindowTitle(QStringLiteral("更改公司信息"));

    auto *group = new QGroupBox(QStringLiteral("公司信息"), this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *grid = new QGridLayout(group);
    m_edits.layOut(grid, 0, m_edits.count(), 2);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("bsSkinButton1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("bsSkinButton2"));
    connect(ok, &QPushButton::clicked, this, &Tappend_mycompany2::bsSkinButton1Click);
    connect(cancel, &QPushButton::clicked, this, &Tappend_mycompany2::bsSkinButton2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    setFixedSize(410, 322);
    m_edits.fill(row);
}

void Tappend_mycompany2::bsSkinButton1Click()
{
    const CompanyRow row = m_edits.row();
    if (!row.textsComplete()) {
        msgbox::plain(this, QStringLiteral("请把信息填写完整,才能进行保存。"));
        return;
    }
    try {
        CompanyRecord(dm->Database1).replace(row);
    } catch (const std::runtime_error &) { // a database failure or a factor that is not a number
        msgbox::plain(this, QStringLiteral("系统出错。"));
        return;
    }
    // The message has to come before the signal, whose receiver ends the program at once. accept
    // only hides the dialog and sets its result, so the signal after it still goes out.
    msgbox::plain(this, QStringLiteral("更新操作成功。请重新启动系统!"));
    accept();
    Q_EMIT programEndRequested();
}

void Tappend_mycompany2::bsSkinButton2Click()
{
    reject();
}
