/*
 * Offers the carriers as radio buttons and returns the one clicked. pick runs a new dialog; a
 * click reaches RadioButtonClick, which stores the button's text and accepts, and pick then reads
 * the stored value.
 */
#include "Frm_modsys.h"

#include "ModalRunner.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

QStringList Tmodsys::carriers()
{
    return {QStringLiteral("盛辉货运"), QStringLiteral("通立达"), QStringLiteral("快件包裹"), QStringLiteral("中铁快运"),
            QStringLiteral("闽南快运")};
}

Tmodsys::Tmodsys(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("modsys"));
    setWindowTitle(QStringLiteral("运输方式"));

    auto *group = new QGroupBox(QStringLiteral("选择运输方式"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setStyleSheet(QStringLiteral("QGroupBox { color: red; } QRadioButton { color: blue; }"));
    auto *groupLayout = new QVBoxLayout(group);
    const QStringList names = carriers();
    for (int i = 0; i < names.size(); ++i) {
        auto *button = new QRadioButton(names.at(i), group);
        // The names count from 1, so the fifth carrier, at index 4, is RadioButton5.
        button->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        connect(button, &QRadioButton::clicked, this, [this, button] { RadioButtonClick(button); });
        groupLayout->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    resize(240, 220);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

std::optional<QString> Tmodsys::pick(QWidget *parent)
{
    Tmodsys picker(parent);
    // The close box rejects the dialog, so the caller gets nullopt, which it can tell apart from
    // an empty text.
    if (modal::exec(picker) != QDialog::Accepted)
        return std::nullopt;
    return picker.pickedCarrier();
}

void Tmodsys::RadioButtonClick(QRadioButton *button)
{
    // Stored before accept() ends the modal run, because pick reads the value straight afterwards.
    if (button->isChecked())
        m_picked = button->text();
    accept();
}
