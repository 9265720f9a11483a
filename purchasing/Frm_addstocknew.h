#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class Database;
class QLineEdit;
class QPushButton;
class Tstocknew;
struct GoodsReceiptLineEntry;

// "新增入库单": enters goods-received lines one after another into the grid
// of the window that opened it. 保存 hands the line to that window, which
// writes it into its next row; the dialog stays open for the next line and
// keeps the brand, warehouse, unit, package, class, receiver and date.
class Taddstocknew : public QDialog
{
    Q_OBJECT
public:
    Taddstocknew(Tstocknew &window, Database &db);

    QLineEdit *field(int number) const; // bsSkinEdit1 .. bsSkinEdit12

    void bsSkinButton1Click(); // 保存
    void bsSkinButton2Click(); // 退出

private:
    GoodsReceiptLineEntry entry() const;
    void showEntry(const GoodsReceiptLineEntry &entry);
    void quantityTyped();
    void priceTyped();
    void pickInto(QLineEdit *edit);

    QPointer<Tstocknew> m_window;
    Database &m_db;
    QList<QLineEdit *> m_fields; // bsSkinEdit1 .. bsSkinEdit12
};
