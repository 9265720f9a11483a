#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A web or mail address shown as a blue link with a hand cursor; a push
// button underneath, so keyboards and screen readers reach it too.
QPushButton *makeLinkButton(const QString &text, const QString &objectName, QWidget *parent);
