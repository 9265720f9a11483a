/*
 * Reads and writes the users table for the login: it checks a typed password, replaces a stored
 * one and creates the first user. A stored password is either a hash or carried-over clear text,
 * and checkPassword tells the caller which of them matched, so that a LegacyMatch can be followed
 * by storeHashed.
 */
#include "UserAccounts.h"

#include "Database.h"
#include "PasswordHash.h"
#include "Rights.h"
#include "SetupLock.h"
#include "Sql.h"
#include "TransactionRunner.h"

// Without the QV prefix, this number stays out of the staff numbering.
const QString UserAccounts::administratorNo = QStringLiteral("controller");
const QString UserAccounts::administratorKind = QStringLiteral("总经理");

UserAccounts::UserAccounts(Database &db)
    : m_db(db)
{
}

QList<UserRow> UserAccounts::users() const
{
    QList<UserRow> rows;
    QSqlQuery q = sql::exec(m_db, QStringLiteral("SELECT 编号, 姓名, 员工类别, 密码, 权限 FROM 权限信息表"));
    while (q.next())
        rows.append({q.value(QStringLiteral("编号")).toString(), q.value(QStringLiteral("姓名")).toString(),
                     q.value(QStringLiteral("员工类别")).toString(), q.value(QStringLiteral("密码")).toString(),
                     q.value(QStringLiteral("权限")).toString()});
    return rows;
}

int UserAccounts::count() const
{
    return sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM 权限信息表")).toInt();
}

UserAccounts::PasswordCheck UserAccounts::checkPassword(const QString &stored, const QString &typed)
{
    // The stored form alone decides the comparison, so a stored hash is not compared as clear
    // text.
    if (passwordhash::isHashed(stored))
        return passwordhash::verify(stored, typed) ? PasswordCheck::Match : PasswordCheck::Mismatch;
    return passwordhash::matchesLegacy(stored, typed) ? PasswordCheck::LegacyMatch : PasswordCheck::Mismatch;
}

void UserAccounts::storeHashed(const QString &userNo, const QString &password)
{
    // An unknown number matches no row, so nothing is stored.
    sql::exec(m_db, QStringLiteral("UPDATE 权限信息表 SET 密码 = ? WHERE 编号 = ?"),
              QVariantList{passwordhash::hash(password), userNo});
}

QString UserAccounts::administratorRights()
{
    // The letter A and the 55 joined codes, which take 100 characters, make 101 in all.
    return rights::presetAdvanced + rights::allCodes().join(QString());
}

bool UserAccounts::createAdministrator(const QString &name, const QString &password)
{
    const QString hashed = passwordhash::hash(password);
    return dbtx::runTransaction(m_db, [&](DbTransaction &tx) -> bool {
        // Checked under the set-up lock, so two first starts never make two.
        holdSetupLock(m_db);
        // Any existing user, whatever his kind, stops the creation.
        if (count() != 0)
            return false;
        sql::exec(m_db, QStringLiteral("INSERT INTO 权限信息表 (编号, 姓名, 员工类别, 密码, 权限) VALUES (?, ?, ?, ?, ?)"),
                  QVariantList{administratorNo, name, administratorKind, hashed, administratorRights()});
        tx.commit();
        return true;
    });
}
