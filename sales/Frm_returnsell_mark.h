#pragma once

#include "RemarkDialog.h"

// "销售退货备注": the remark of a sales return. 确定 hands the text back to the
// window that opened it; 取消 hands nothing, so the remark stays as it was.
class Treturnsell_mark : public RemarkDialog
{
    Q_OBJECT
public:
    explicit Treturnsell_mark(const QString &remark, QWidget *parent = nullptr);

    // Shows a new remark dialog modally; the text on 确定, nothing on 取消.
    static std::optional<QString> edit(const QString &remark, QWidget *parent);
};
