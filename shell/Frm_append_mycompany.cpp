/*
 * Lets the user enter the company row once and change it later. The first button creates the row
 * only when none exists; the second reads the stored row, shows it in the fields and opens
 * Tappend_mycompany2 on it. That dialog's request to end the program is passed on through this
 * window's own signal, which leaves the application's event loop. Both buttons work on
 * dm->Database1, so dm must be set up before either is clicked.
 */
#include "Frm_append_mycompany.h"

#include "CompanyRecord.h"
#include "FocusMoves.h"
#include "Frm_append_mycompany2.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "MyCompany.h"
#include "Sql.h"
#include "Tdm.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

// Set by the constructor to the newest window and null again once that window is destroyed.
QPointer<Tappend_mycompany> append_mycompany;

Tappend_mycompany::Tappend_mycompany(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_edits(this, {QStringLiteral("零售价系数：   "), QStringLiteral("批发价系数：   "), QStringLiteral("最低价系数：   ")})
{
    append_mycompany = this;
    // A changed row ends the program at once, without the exit question and
    // without the log-out stamp, so that every window reads the new row.
    connect(this, &Tappend_mycompany::programEndRequested, qApp, [] { QCoreApplication::exit(0); });
    setObjectName(QStringLiteral("append_mycompany"));
    setWindowTitle(QStringLiteral("设置公司信息"));

    auto *group = new QGroupBox(QStringLiteral("公司信息设置"), this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *texts = new QGridLayout;
    // The edits are one indexed list: the texts come first and the factors run from
    // CompanyEdits::textCount to the end. Both layouts and the validator loop below depend on this
    // split.
    m_edits.layOut(texts, 0, CompanyEdits::textCount, 2);

    auto *factorGroup = new QGroupBox(group);
    factorGroup->setObjectName(QStringLiteral("bsSkinGroupBox2"));
    auto *factors = new QGridLayout;
    m_edits.layOut(factors, CompanyEdits::textCount, m_edits.count(), CompanyEdits::factorCount);
    auto *note = new QLabel(QStringLiteral("操作说明：请认真填写本公司的信息！                     "), factorGroup);
    auto *factorLayout = new QVBoxLayout(factorGroup);
    factorLayout->addLayout(factors);
    factorLayout->addWidget(note);

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(texts);
    groupLayout->addWidget(factorGroup);

    bsSkinButton1 = new QPushButton(QStringLiteral("设置公司信息"), this);
    bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
    bsSkinButton2 = new QPushButton(QStringLiteral("修改公司信息"), this);
    bsSkinButton2->setObjectName(QStringLiteral("bsSkinButton2"));
    bsSkinButton3 = new QPushButton(QStringLiteral("退出设置"), this);
    bsSkinButton3->setObjectName(QStringLiteral("bsSkinButton3"));
    connect(bsSkinButton1, &QPushButton::clicked, this, &Tappend_mycompany::bsSkinButton1Click);
    connect(bsSkinButton2, &QPushButton::clicked, this, &Tappend_mycompany::bsSkinButton2Click);
    connect(bsSkinButton3, &QPushButton::clicked, this, &Tappend_mycompany::bsSkinButton3Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bsSkinButton1);
    buttons->addWidget(bsSkinButton2);
    buttons->addWidget(bsSkinButton3);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Enter moves through the fields and on to 设置公司信息.
    QList<QWidget *> enterPath;
    for (int i = 0; i < m_edits.count(); ++i)
        enterPath << m_edits.edit(i);
    focus::enterMovesAlong(enterPath << bsSkinButton1);
    // Factor fields take digits, '.' and '-' only, typed or pasted; whether
    // the text is a number is decided when it is saved.
    auto *factorChars = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), this);
    // Text such as "1.2-3" passes this filter, so a factor that got through is not yet known to be
    // a number.
    for (int i = CompanyEdits::textCount; i < m_edits.count(); ++i)
        m_edits.edit(i)->setValidator(factorChars);

    setFixedSize(536, 370);
    // The size must be fixed before this, since rect() supplies half of it: with an available area
    // of 1920 x 1040 at the origin, (959, 519) minus (267, 184) puts the window at (692, 335).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tappend_mycompany::bsSkinButton1Click()
{
    try {
        // The database is asked on each click, because the row may have been created elsewhere
        // since this window opened.
        if (mycompany::exists(dm->Database1)) {
            msgbox::plain(this, QStringLiteral("对不起！你已经设置好。"));
            return;
        }
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    const CompanyRow row = m_edits.row();
    // Only the texts are tested here; a bad factor surfaces as an exception from create(). Focus
    // goes to the first field, whichever text is missing.
    if (!row.textsComplete()) {
        msgbox::plain(this, QStringLiteral("请把信息填写完整,才能进行保存。"));
        m_edits.edit(0)->setFocus();
        return;
    }
    try {
        CompanyRecord(dm->Database1).create(row);
    } catch (const std::runtime_error &) { // a database failure or a factor that is not a number
        msgbox::plain(this, QStringLiteral("系统出错。"));
        return;
    }
    msgbox::plain(this, QStringLiteral("设置成功。"));
    // This only guards the present window; in a new one the button is enabled again and the
    // exists() test above refuses a second row.
    bsSkinButton1->setEnabled(false);
}

void Tappend_mycompany::bsSkinButton2Click()
{
    // Stays empty when there is no row, which keeps that case apart from a failed read, reported
    // as a database error.
    std::optional<CompanyRow> row;
    try {
        row = CompanyRecord(dm->Database1).read();
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    if (!row) {
        msgbox::plain(this, QStringLiteral("对不起！你还没有设置公司信息请设置公司信息。"));
        return;
    }
    // Replaces whatever was typed but not saved in this window with the stored values.
    m_edits.fill(*row);
    Tappend_mycompany2 dialog(*row, this);
    // Connected before the dialog runs, because the dialog lives only for this call and can emit
    // the signal only while it exists. Chaining signal to signal reuses the exit connection made
    // in the constructor.
    connect(&dialog, &Tappend_mycompany2::programEndRequested, this, &Tappend_mycompany::programEndRequested);
    modal::exec(dialog);
}

void Tappend_mycompany::bsSkinButton3Click()
{
    // Unsaved input is dropped without a question. When the window was opened through
    // entries::openWindow, closing also deletes it.
    close();
}
