#pragma once

#include <QList>
#include <QString>

class Database;

// One row of the users table 权限信息表.
struct UserRow {
    QString no;       // 编号
    QString name;     // 姓名
    QString kind;     // 员工类别
    QString password; // 密码, the stored form
    QString rights;   // 权限
};

// The users table as the login sees it. Database failures throw DbError.
class UserAccounts
{
public:
    static const QString administratorNo; // "controller"
    static const QString administratorKind; // "总经理"

    explicit UserAccounts(Database &db);

    // All users in the order the server returns them.
    QList<UserRow> users() const;
    int count() const;

    enum class PasswordCheck { Mismatch, Match, LegacyMatch };
    static PasswordCheck checkPassword(const QString &stored, const QString &typed);

    // Replaces a carried-over clear text by its hash.
    void storeHashed(const QString &userNo, const QString &password);

    // The first user of an empty users table: the administrator with every right.
    // Returns false, writing nothing, when the table has users by now.
    bool createAdministrator(const QString &name, const QString &password);
    static QString administratorRights();

private:
    Database &m_db;
};
