#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class QPlainTextEdit;

// "订货单备注信息": the four remarks of a purchase order (运输方式, 收货人及电话,
// 收货地址, 收货单位). A double-click on 运输方式 picks a carrier. 确定 hands
// the remarks back to the window that opened it; 取消 hands nothing.
class Torder_mark : public QDialog
{
    Q_OBJECT
public:
    explicit Torder_mark(const QStringList &remarks, QWidget *parent = nullptr);

    static std::optional<QStringList> edit(const QStringList &remarks, QWidget *parent);

    QStringList remarks() const;

    void bsSkinMemo1DblClick(); // carrier
    void bsSkinButton1Click();  // 确定
    void bsSkinButton2Click();  // 取消

private:
    QList<QPlainTextEdit *> m_memos;
};
