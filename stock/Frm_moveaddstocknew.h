#pragma once

#include "ReceivingLineDialog.h"

// "新增调入库": the transfer-in line dialog. It enters lines exactly as the
// goods-received line dialog does, one after another into the window that
// opened it, at that window's exchange rate; only its captions differ.
class Tmoveaddstocknew : public ReceivingLineDialog
{
    Q_OBJECT
public:
    Tmoveaddstocknew(LineTarget &target, Database &db, QWidget *parent);
};
