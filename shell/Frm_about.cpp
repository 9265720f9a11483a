/*
 * Builds a small fixed-size about box with a drawn picture, the product texts and two link buttons
 * that act on the dialog's own copy of the supplier contact. The constructor sets the countdown
 * and starts a one-second timer, whose ticks run the countdown down and finally close the box.
 */
#include "Frm_about.h"

#include "DashboardPictures.h"
#include "LinkButton.h"
#include "WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Tabout::Tabout(QWidget *parent)
    : Tabout(SupplierContact::installed(), parent)
{
}

// With CustomizeWindowHint only the listed hints apply, so the title bar is requested without a
// close button.
Tabout::Tabout(const SupplierContact &supplier, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_supplier(supplier)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("关于我们"));
    setFixedSize(283, 220);

    QPixmap picture(64, 64);
    // A new pixmap has undefined content, so it is cleared before the drawing goes on top.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter p(&picture);
        pictures::drawBearing(p, QRectF(2, 2, 60, 60));
    }
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(picture);

    auto *product = new QLabel(supplier::productName, this);
    product->setObjectName(QStringLiteral("Label1"));
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    auto *version = new QLabel(QStringLiteral("版本   V1.0        "), this);
    version->setObjectName(QStringLiteral("Label2"));
    auto *rights = new QLabel(QStringLiteral("版权所有：") + m_supplier.name + QStringLiteral("，保留一切权利。"), this);
    rights->setObjectName(QStringLiteral("Label3"));
    rights->setWordWrap(true);

    auto *mailCaption = new QLabel(QStringLiteral("意见与建议：  "), this);
    QPushButton *mail = makeLinkButton(m_supplier.mail, QStringLiteral("Label4"), this);
    // The button shows only the address, so its accessible name adds the caption in front.
    mail->setAccessibleName(mailCaption->text().trimmed() + m_supplier.mail);
    connect(mail, &QPushButton::clicked, this, &Tabout::Label4Click);
    QPushButton *web = makeLinkButton(m_supplier.web, QStringLiteral("Label5"), this);
    connect(web, &QPushButton::clicked, this, &Tabout::Label5Click);

    auto *top = new QHBoxLayout;
    top->addWidget(image);
    auto *names = new QVBoxLayout;
    names->addWidget(product);
    names->addWidget(version);
    top->addLayout(names, 1);
    auto *mailRow = new QHBoxLayout;
    mailRow->setSpacing(0);
    mailRow->addWidget(mailCaption);
    mailRow->addWidget(mail, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(rights);
    layout->addLayout(mailRow);
    layout->addWidget(web);
    layout->addStretch(1);

    // The countdown must be set before the timer starts; at its initial 0 the first tick would
    // close the box.
    FormCreate();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tabout::Timer1Timer);
    Timer1->start();
    windowplace::centreOnScreen(this);
}

void Tabout::Timer1Timer()
{
    // From 3, three ticks count down to 2, 1 and 0 and the fourth closes, about four seconds after
    // construction.
    if (m_countdown > 0) {
        --m_countdown;
        return;
    }
    // Closing may only hide the dialog, and a running timer would then go on calling close().
    Timer1->stop();
    close();
}
