#pragma once

#include "TypedNumber.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

class Database;
class LineTarget;
class QLineEdit;
class QPushButton;
struct ReceivingLineEntry;

// The receiving line dialog of goods received and transfer in: enters lines
// one after another into the grid of the window that opened it. 保存 hands
// the line, at the target's exchange rate, to that window, which writes it
// into its target row; the dialog stays open for the next line and keeps the
// brand, warehouse, unit, package, class, receiver and date.
class ReceivingLineDialog : public QDialog
{
    Q_OBJECT
public:
    // What a document calls the dialog and its fields; a field without a
    // caption of its own keeps the goods-received one.
    struct Captions {
        QString objectName;
        QString title;
        QString groupTitle;
        QMap<int, QString> fields; // by field number, 1 to 12
    };

    ReceivingLineDialog(LineTarget &target, Database &db, QWidget *parent, const Captions &captions);

    QLineEdit *field(int number) const; // bsSkinEdit1 .. bsSkinEdit12

    void bsSkinButton1Click(); // 保存
    void bsSkinButton2Click(); // 退出

private:
    // The typed quantities and the price, each with its kind of number.
    QList<std::pair<QLineEdit *, typednumber::Kind>> numberFields() const;
    ReceivingLineEntry entry() const;
    void showEntry(const ReceivingLineEntry &entry);
    void quantityTyped();
    void priceTyped();
    void pickInto(QLineEdit *edit);

    LineTarget &m_target;
    Database &m_db;
    QList<QLineEdit *> m_fields; // bsSkinEdit1 .. bsSkinEdit12
};
