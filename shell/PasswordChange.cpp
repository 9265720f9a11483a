/*
 * Checks a user's old password against the stored one, compares the two typed new ones and stores
 * the hash. The checks run in that order, so a wrong old password is reported first, and nothing
 * is written until both have passed.
 */
#include "PasswordChange.h"

#include "Sql.h"
#include "UserAccounts.h"

PasswordChange::PasswordChange(Database &db)
    : m_db(db)
{
}

PasswordChange::Result PasswordChange::change(const QString &userNo, const QString &oldPassword,
                                              const QString &newPassword, const QString &confirmation)
{
    const QVariant stored =
        sql::scalar(m_db, QStringLiteral("SELECT 密码 FROM 权限信息表 WHERE 编号 = ?"), QVariantList{userNo});
    // A user whose row is gone has no old password that could match.
    if (!stored.isValid()
        || UserAccounts::checkPassword(stored.toString(), oldPassword.trimmed())
               == UserAccounts::PasswordCheck::Mismatch)
        return Result::WrongOldPassword;
    if (newPassword.trimmed() != confirmation.trimmed())
        return Result::ConfirmationDiffers;
    // Either new text would do here, as the two are equal once trimmed.
    UserAccounts(m_db).storeHashed(userNo, confirmation.trimmed());
    return Result::Changed;
}
