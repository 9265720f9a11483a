#pragma once

#include "RemarkDialog.h"

// "销售备注信息": the remark of a sales bill. Shows the bill's remark, or the
// usual note for a bill without one; 确定 hands the text back to the window
// that opened it, 取消 hands nothing, so the remark stays as it was.
class Tsell_mark : public RemarkDialog
{
    Q_OBJECT
public:
    explicit Tsell_mark(const QString &saleRemark, QWidget *parent = nullptr);

    // Shows a new remark dialog modally; the text on 确定, nothing on 取消.
    static std::optional<QString> edit(const QString &saleRemark, QWidget *parent);
};
