/*
 * Makes a flat push button look like a blue underlined link; the parent owns it, and the caller
 * must connect clicked to open the address.
 */
#include "LinkButton.h"

#include <QPushButton>

QPushButton *makeLinkButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *link = new QPushButton(text, parent);
    link->setObjectName(objectName);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: blue; text-decoration: underline; border: none;"
                                       " padding: 0; text-align: left; background: transparent; }"));
    return link;
}
