#pragma once

#include "UserAccounts.h"

#include <QDialog>

class Database;

// The delete dialog of the users window: shows the chosen user and deletes
// him. Accepted when a user was deleted.
class Tcontrolmodify : public QDialog
{
    Q_OBJECT
public:
    Tcontrolmodify(Database &db, const UserRow &user, QWidget *parent = nullptr);
    ~Tcontrolmodify() override;

    void bsSkinButton1Click(); // 删除
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QString m_userNo;
};

extern Tcontrolmodify *controlmodify;
