#pragma once

#include "ReceivingLineDialog.h"
#include "TestWidgets.h"

#include <QLineEdit>
#include <QTest>

namespace testui {

// Types a line into the receiving line dialog (goods received, transfer in)
// as a user does, so the live fields follow, and saves it.
inline void enterReceivingLine(ReceivingLineDialog &d, const QString &model, const QString &quantity,
                               const QString &price)
{
    d.field(1)->setText(model);
    QTest::keyClicks(d.field(3), quantity);
    QTest::keyClicks(d.field(4), price);
    press(&d, "bsSkinButton1");
}

} // namespace testui
