/*
 * Gives shell tests their table catalogue and small SQL helpers to add a user, read back the
 * password column and count the Tips rows.
 */
#pragma once

#include "Database.h"
#include "PasswordHash.h"
#include "SchemaCatalogue.h"
#include "ShellSchema.h"
#include "Sql.h"
#include "TestDatabase.h"

// The shell's tables: it stands on the platform alone.
inline const SchemaCatalogue &shellCatalogue()
{
    // Built on the first call, then shared for the rest of the run.
    static const SchemaCatalogue catalogue = testdb::catalogueOf({registerShellTables});
    return catalogue;
}

// Puts one row into the users table.
inline void insertUser(Database &db, const QString &no, const QString &name, const QString &storedPassword,
                       const QString &rights = QStringLiteral("BFGHJN"), const QString &kind = QStringLiteral("业务员"))
{
    // The values follow the column list, not the parameter order; storedPassword is written as
    // given, without hashing.
    sql::exec(db, QStringLiteral("INSERT INTO 权限信息表 (编号, 姓名, 员工类别, 密码, 权限) VALUES (?, ?, ?, ?, ?)"),
              QVariantList{no, name, kind, storedPassword, rights});
}

inline QString storedPasswordOf(Database &db, const QString &no)
{
    return sql::scalar(db, QStringLiteral("SELECT 密码 FROM 权限信息表 WHERE 编号 = ?"), QVariantList{no}).toString();
}

inline int tipsRows(Database &db)
{
    return sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Tips")).toInt();
}
