#pragma once

#include "RemarkDialog.h"

// "客户资料备注信息": a longer remark for the customer add or modify dialog.
// 确定 hands the text to the dialog that opened it; 取消 hands nothing.
class Tclientmark : public RemarkDialog
{
    Q_OBJECT
public:
    explicit Tclientmark(QWidget *parent = nullptr);

    // Shows a new remark dialog modally; the text on 确定, nothing on 取消.
    static std::optional<QString> ask(QWidget *parent);
};
