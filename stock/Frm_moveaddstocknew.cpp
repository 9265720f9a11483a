/*
 * Supplies the shared receiving line dialog with its name, its titles and four captions keyed by
 * field number; all of its behaviour comes from that base class.
 */
#include "Frm_moveaddstocknew.h"

Tmoveaddstocknew::Tmoveaddstocknew(LineTarget &target, Database &db, QWidget *parent)
    : ReceivingLineDialog(target, db, parent,
                        {QStringLiteral("moveaddstocknew"),
                         QStringLiteral("新增调入库"),
                         QStringLiteral("新增调入库"),
                         {{3, QStringLiteral("调货数量：")},
                          {4, QStringLiteral("调货价格：")},
                          {6, QStringLiteral("调货金额 ：")},
                          {11, QStringLiteral("入库人： ")}}})
{
}
