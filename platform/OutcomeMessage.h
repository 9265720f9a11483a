#pragma once

#include "DocumentOutcome.h"

#include <QString>

class QWidget;

// The outcome's text with its cause, if any, on a second line.
QString outcomeText(const DocumentOutcome &outcome);

// Shows what a save or posting reported, after its transaction has ended: a
// box under its title (information or warning icon), a plain box when it has
// no title, nothing when it has no text. The driver's text of a failure goes
// to the log only.
void showOutcome(QWidget *parent, const DocumentOutcome &outcome);
