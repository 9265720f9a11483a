/*
 * Builds the page that chooses the source database and opens it on request. The alias radio button
 * decides the mode: updateMode() shows the matching input, and NextBtnClick() reads the name from
 * that same input and hands it to the engine. The widgets have the form as their parent, which
 * deletes them.
 */
#include "Frm_Upsizing.h"

#include "MessageService.h"
#include "VessmarkTexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vess {

TUpsizingForm::TUpsizingForm(TransferEngine &engine, QWidget *parent) : QWidget(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("UpsizingForm"));
    setWindowTitle(text(txt::Title));
    auto *intro = new QLabel(text(1200), this);
    intro->setWordWrap(true);
    AliasRadio = new QRadioButton(text(1201), this);
    AliasRadio->setObjectName(QStringLiteral("AliasRadio"));
    DirectoryRadio = new QRadioButton(text(1202), this);
    DirectoryRadio->setObjectName(QStringLiteral("DirectoryRadio"));
    HintLabel = new QLabel(this);
    HintLabel->setWordWrap(true);
    auto *listLabel = new QLabel(text(1205), this);
    SourceAliasList = new QListWidget(this);
    SourceAliasList->setObjectName(QStringLiteral("SourceAliasList"));
    SourceAliasList->addItems(engine.config().aliasNames());
    listLabel->setBuddy(SourceAliasList);
    SourceAliasList->setAccessibleName(text(1205));
    DirectoryEdit = new QLineEdit(this);
    DirectoryEdit->setObjectName(QStringLiteral("DirectoryEdit"));
    // The ampersand marks the shortcut key on the radio button; in an accessible name it would be
    // plain text.
    DirectoryEdit->setAccessibleName(text(1202).remove(QLatin1Char('&')));
    auto *help = new QPushButton(text(1100), this);
    help->setEnabled(false);
    auto *back = new QPushButton(text(1101), this);
    back->setEnabled(false);
    NextBtn = new QPushButton(text(1102), this);
    NextBtn->setObjectName(QStringLiteral("NextBtn"));
    auto *exit = new QPushButton(text(1103), this);
    exit->setObjectName(QStringLiteral("ExitBtn"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(NextBtn);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(AliasRadio);
    layout->addWidget(DirectoryRadio);
    layout->addWidget(HintLabel);
    layout->addWidget(listLabel);
    layout->addWidget(SourceAliasList, 1);
    layout->addWidget(DirectoryEdit);
    layout->addLayout(buttons);
    resize(560, 400);

    // Checked before the signal is connected, so updateMode() is called once by hand below to set
    // the first state.
    AliasRadio->setChecked(true);
    // One connection is enough: radio buttons of the same parent exclude each other, so choosing
    // the directory unchecks this one and emits toggled too.
    connect(AliasRadio, &QRadioButton::toggled, this, &TUpsizingForm::updateMode);
    connect(NextBtn, &QPushButton::clicked, this, &TUpsizingForm::NextBtnClick);
    connect(exit, &QPushButton::clicked, this, [this] {
        if (msgbox::question(this, text(txt::Title), text(5200)))
            close();
    });
    updateMode();
    // Selecting the first alias lets the user go on at once; with an empty list there is no
    // current item.
    if (SourceAliasList->count() > 0)
        SourceAliasList->setCurrentRow(0);
}

void TUpsizingForm::updateMode()
{
    const bool byAlias = AliasRadio->isChecked();
    HintLabel->setText(text(byAlias ? 1203 : 1204));
    // The hidden input keeps its content, so switching back and forth loses neither the selected
    // alias nor the typed directory.
    SourceAliasList->setVisible(byAlias);
    DirectoryEdit->setVisible(!byAlias);
}

void TUpsizingForm::NextBtnClick()
{
    // The former source is closed before the name is looked at, so it is closed even when the name
    // turns out empty.
    m_engine.CloseSourceDatabase();
    const bool byAlias = AliasRadio->isChecked();
    // An alias is taken as listed, while a typed directory loses the blanks around it.
    QString name = byAlias ? (SourceAliasList->currentItem() ? SourceAliasList->currentItem()->text() : QString())
                           : DirectoryEdit->text().trimmed();
    if (name.isEmpty())
        return;
    // The second argument is true for a directory and false for an alias.
    m_engine.OpenSourceDatabase(name, !byAlias, this);
}

} // namespace vess
