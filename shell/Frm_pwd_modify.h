#pragma once

#include <QDialog>

class Database;
class QLineEdit;

// The logged-in user changes his own password. Modal; accepted when the
// new password was stored.
class Tpwd_modify : public QDialog
{
    Q_OBJECT
public:
    explicit Tpwd_modify(QWidget *parent = nullptr); // on dm->Database1
    explicit Tpwd_modify(Database &db, QWidget *parent = nullptr);
    ~Tpwd_modify() override;

    void bsSkinButton1Click(); // 修改密码
    void bsSkinButton2Click(); // 取消修改

private:
    void FormCreate();

    Database &m_db;
    QLineEdit *bsSkinEdit1; // 员工编号
    QLineEdit *bsSkinEdit2; // 员工姓名
    QLineEdit *bsSkinEdit3; // 旧密码
    QLineEdit *bsSkinEdit4; // 新密码
    QLineEdit *bsSkinEdit5; // 确认
};

extern Tpwd_modify *pwd_modify;
