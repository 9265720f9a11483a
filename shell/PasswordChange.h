#pragma once

#include <QString>

class Database;

// A user's change of his own password. Database failures throw DbError.
class PasswordChange
{
public:
    enum class Result { Changed, WrongOldPassword, ConfirmationDiffers };

    explicit PasswordChange(Database &db);

    // Blanks around the typed texts are dropped. The old password is checked
    // as the login checks it (hash or carried-over clear text); the new one
    // is stored hashed.
    Result change(const QString &userNo, const QString &oldPassword, const QString &newPassword,
                  const QString &confirmation);

private:
    Database &m_db;
};
