#pragma once

#include <QDialog>
#include <QList>

class Database;
class LineTarget;
class QLineEdit;
class QPushButton;
struct GoodsReceiptLineEntry;

// "新增入库单": enters goods-received lines one after another into the grid
// of the window that opened it. 保存 hands the line, at the target's
// exchange rate, to that window, which writes it into its target row; the
// dialog stays open for the next line and keeps the brand, warehouse, unit,
// package, class, receiver and date.
class Taddstocknew : public QDialog
{
    Q_OBJECT
public:
    Taddstocknew(LineTarget &target, Database &db, QWidget *parent);

    QLineEdit *field(int number) const; // bsSkinEdit1 .. bsSkinEdit12

    void bsSkinButton1Click(); // 保存
    void bsSkinButton2Click(); // 退出

private:
    GoodsReceiptLineEntry entry() const;
    void showEntry(const GoodsReceiptLineEntry &entry);
    void quantityTyped();
    void priceTyped();
    void pickInto(QLineEdit *edit);

    LineTarget &m_target;
    Database &m_db;
    QList<QLineEdit *> m_fields; // bsSkinEdit1 .. bsSkinEdit12
};
