#pragma once

#include "RemarkDialog.h"

// "报价单备注信息": the remark of a quotation. 确定 hands the text back to the
// window that opened it, 取消 hands nothing, so the remark stays as it was.
class Tquote_mark : public RemarkDialog
{
    Q_OBJECT
public:
    explicit Tquote_mark(const QString &remark, QWidget *parent = nullptr);

    // Shows a new remark dialog modally; the text on 确定, nothing on 取消.
    static std::optional<QString> edit(const QString &remark, QWidget *parent);
};
