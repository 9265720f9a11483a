#pragma once

#include <QDialog>

class Database;
class QLineEdit;

// First start: creates the administrator of an empty users table.
class TSetupAdmin : public QDialog
{
    Q_OBJECT
public:
    TSetupAdmin(Database &db, QWidget *parent = nullptr);

    void OkClick();

private:
    Database &m_db;
    QLineEdit *EditName;
    QLineEdit *EditPassword;
    QLineEdit *EditRepeat;
};
