/*
 * Supplies just the object name and captions; ReceivingLineDialog handles the line itself.
 */
#include "Frm_addstocknew.h"

Taddstocknew::Taddstocknew(LineTarget &target, Database &db, QWidget *parent)
    : ReceivingLineDialog(target, db, parent,
                        {QStringLiteral("addstocknew"), QStringLiteral("新增入库单"), QStringLiteral("新增入库"), {}})
{
}
