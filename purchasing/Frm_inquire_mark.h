#pragma once

#include "RemarkDialog.h"

#include <QStringList>

// "备注信息": the remark of a purchase inquiry. The memo holds the first of
// its three remarks; the other two keep what was loaded. 确定 hands the
// remarks back to the window that opened it; 取消 hands nothing, so they
// stay as they were.
class Tinquire_mark : public RemarkDialog
{
    Q_OBJECT
public:
    explicit Tinquire_mark(const QStringList &remarks, QWidget *parent = nullptr);

    static std::optional<QStringList> edit(const QStringList &remarks, QWidget *parent);

private:
    QStringList m_remarks;
};
