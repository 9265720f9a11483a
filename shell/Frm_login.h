#pragma once

#include "UserAccounts.h"

#include <QWidget>

class Database;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Tmain;

// The login window: lists the users, checks the chosen user's password,
// fills the login globals, writes the login log and shows the main window.
class Tlogin : public QWidget
{
    Q_OBJECT
public:
    Tlogin(Database &db, Tmain *mainWindow, QWidget *parent = nullptr);

    void FormShow();
    void ListView1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void SetupAdministratorClick();

    // The user row "登陆" checks against (the last row until a click).
    int currentRow() const { return m_current; }
    const QList<UserRow> &userRows() const { return m_users; }

    // The start has already shown why the database cannot be read: the next
    // read that fails for that reason stays quiet.
    void setStartFailureShown() { m_startFailureShown = true; }

Q_SIGNALS:
    void programEndRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showCurrentRow();
    void Tips();

    Database &m_db;
    Tmain *m_main;
    QList<UserRow> m_users;
    int m_current = -1;
    bool m_startFailureShown = false;
    bool m_usersUnread = false; // the last read of the users failed

    QListWidget *ListView1;
    QLabel *DBText1;
    QLabel *DBText2;
    QLineEdit *Edit1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *BitBtnSetup;
    QLabel *m_setupHint;
};

extern Tlogin *login;
