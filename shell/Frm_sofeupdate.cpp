/*
 * Shows how to reach the supplier about an upgrade, with the texts taken from a SupplierContact.
 * One constructor fetches the installed contact and delegates to the other, which builds the
 * window for whichever contact it is given. A click on a link runs Label3Click or Label4Click, and
 * these let the stored contact open the web or mail address.
 */
#include "Frm_sofeupdate.h"

#include "LinkButton.h"
#include "WindowPlacement.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tsofeupdate::Tsofeupdate(QWidget *parent)
    : Tsofeupdate(SupplierContact::installed(), parent)
{
}

// The dialog keeps its own copy of the contact, so the argument may be a temporary.
// CustomizeWindowHint drops the default title bar buttons, hence the explicit list.
Tsofeupdate::Tsofeupdate(const SupplierContact &supplier, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_supplier(supplier)
{
    setObjectName(QStringLiteral("sofeupdate"));
    setWindowTitle(QStringLiteral("Zelmora通用轴承管理软件升级"));

    auto *group = new QGroupBox(QStringLiteral("软件升级"), this);
    auto *request = new QLabel(QStringLiteral("如需升级本软件，请与") + m_supplier.name + QStringLiteral("联系。"), group);
    request->setObjectName(QStringLiteral("Label1"));
    request->setWordWrap(true);
    auto *contact = new QLabel(QStringLiteral("联系方式："), group);
    contact->setObjectName(QStringLiteral("Label2"));
    QPushButton *web = makeLinkButton(m_supplier.web, QStringLiteral("Label3"), group);
    connect(web, &QPushButton::clicked, this, &Tsofeupdate::Label3Click);
    QPushButton *mail = makeLinkButton(m_supplier.mail, QStringLiteral("Label4"), group);
    connect(mail, &QPushButton::clicked, this, &Tsofeupdate::Label4Click);
    auto *numbers = new QLabel(QStringLiteral("电话：") + m_supplier.telephone + QStringLiteral("    传真：")
                                   + m_supplier.fax,
                               group);
    numbers->setObjectName(QStringLiteral("Label5"));
    auto *slogan = new QLabel(m_supplier.slogan, group);
    slogan->setObjectName(QStringLiteral("Label6"));
    slogan->setStyleSheet(QStringLiteral("color: #a00000;"));

    auto *lines = new QVBoxLayout(group);
    lines->setSpacing(8);
    // The element type is spelled out because labels and buttons have different pointer types and
    // none could be deduced. The order is that on screen, top to bottom.
    for (QWidget *w : std::initializer_list<QWidget *>{request, contact, web, mail, numbers, slogan})
        lines->addWidget(w);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(group);
    setMinimumWidth(380);
    // Done after the content and minimum width are set, as both affect the dialog's size.
    windowplace::centreOnScreen(this);
}
