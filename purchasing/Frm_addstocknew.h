#pragma once

#include "ReceivingLineDialog.h"

// "新增入库单": the goods-received line dialog. 保存 hands the line, at the
// target's exchange rate, to the window that opened it.
class Taddstocknew : public ReceivingLineDialog
{
    Q_OBJECT
public:
    Taddstocknew(LineTarget &target, Database &db, QWidget *parent);
};
