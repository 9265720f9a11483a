#pragma once

#include "core/TransferEngine.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vess {

// The question before an existing target table is replaced.
class TOverWriteDlg : public QDialog
{
    Q_OBJECT
public:
    enum Answer { Overwrite = 1, Append = 5, Cancel = 2 };
    explicit TOverWriteDlg(QWidget *parent = nullptr);
    // Shown modally, naming the target table it asks about; 1, 5 or 2 (also
    // when closed otherwise).
    int ask(const QString &tableName);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    QLabel *TableLabel;
    QLabel *Label1;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
};

// The password of a protected source table. The typed text is handed back
// and never kept by the form.
class TPasswordForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPasswordForm(const QString &tableName, QWidget *parent = nullptr);
    // Shown modally; nothing unless the answer is OK.
    static std::optional<QString> ask(const QString &tableName, QWidget *parent = nullptr);

private:
    QLabel *TableLabel;
    QLineEdit *PasswordEdit;
};

// The login of an SQL server alias: user name and password. The password is
// handed back and never kept by the form.
class TLoginDialog : public QDialog
{
    Q_OBJECT
public:
    TLoginDialog(const QString &aliasName, const QString &userName, QWidget *parent = nullptr);
    // Shown modally; nothing unless the answer is OK.
    static std::optional<DatabaseLogin> ask(const QString &aliasName, const QString &userName, QWidget *parent = nullptr);

private:
    QLineEdit *UserName;
    QLineEdit *Password;
};

} // namespace vess
