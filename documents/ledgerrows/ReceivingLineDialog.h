#pragma once

#include "LineDialog.h"

#include <QMap>
#include <QString>

class Database;

// The receiving line dialog of goods received and transfer in: enters lines
// one after another into the grid of the window that opened it. 保存 hands
// the line, at the target's exchange rate, to that window, which writes it
// into its target row; the dialog stays open for the next line and keeps the
// brand, warehouse, unit, package, class, receiver and date.
class ReceivingLineDialog : public LineDialog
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
};
