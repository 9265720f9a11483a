/*
 * Describes the users table and the login log by their text columns and one index each, and adds
 * the own-company table through its own function.
 */
#include "ShellSchema.h"

#include "MyCompany.h"
#include "SchemaCatalogue.h"

void registerShellTables(SchemaCatalogue &catalogue)
{
    // The column 权限 needs room for a preset letter and every code of the checklist, joined into
    // one text.
    catalogue.add({QStringLiteral("权限信息表"),
                   {textCol(QStringLiteral("编号"), 20), textCol(QStringLiteral("姓名"), 50),
                    textCol(QStringLiteral("员工类别"), 20), textCol(QStringLiteral("密码"), 255),
                    textCol(QStringLiteral("权限"), 255)},
                   {},
                   {{QStringLiteral("ix_users_no"), {QStringLiteral("编号")}}}});
    // The login times stay text in the system's own form (yyyy-M-d H:mm:ss).
    catalogue.add({QStringLiteral("Tips"),
                   {textCol(QStringLiteral("username"), 50), textCol(QStringLiteral("firsttime"), 30),
                    textCol(QStringLiteral("lasttime"), 30)},
                   {},
                   {{QStringLiteral("ix_tips_firsttime"), {QStringLiteral("firsttime")}}}});
    registerCompanyTables(catalogue);
}
