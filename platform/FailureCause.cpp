/*
 * Translates the database layer's failure causes into sentences for the user. An empty text means
 * there is nothing to add, and the joining function then returns the window's text unchanged.
 */
#include "FailureCause.h"

namespace {

QString passwordSourceText()
{
    return QStringLiteral("口令取自 libpq 的口令文件 ~/.pgpass，或环境变量 PELODRIN_DB_PASSWORD。");
}

} // namespace

// Causes that call for the same action share a sentence. There is no default label, so a compiler
// with switch warnings on can point out an enumerator that is not handled; at run time such a
// value yields the empty text.
QString failureCauseText(DbCause cause)
{
    switch (cause) {
    case DbCause::Deadlock:
    case DbCause::Serialization:
    case DbCause::Busy:
        return QStringLiteral("原因：另一台工作站正在使用相同的数据，请稍后再试。");
    case DbCause::ReadOnly:
        return QStringLiteral("原因：数据库是只读的，不能保存任何修改。");
    case DbCause::ConnectionLost:
        return QStringLiteral("原因：与数据库服务器的连接已断开。");
    case DbCause::Unreachable:
        return QStringLiteral("原因：无法连接数据库服务器。");
    case DbCause::StatementTimeout:
        return QStringLiteral("原因：数据库操作用时太长，已被中止。");
    case DbCause::CannotOpen:
        return QStringLiteral("原因：无法打开数据库文件。");
    case DbCause::NoDriver:
        return QStringLiteral("原因：没有安装这种数据库的驱动程序。");
    case DbCause::NoResponse:
        return QStringLiteral("原因：数据库服务器没有响应。");
    case DbCause::DiskFull:
        return QStringLiteral("原因：磁盘已满，数据无法写入。");
    case DbCause::Corrupt:
        return QStringLiteral("原因：数据库文件已损坏。");
    case DbCause::NotADatabase:
        return QStringLiteral("原因：该文件不是数据库文件。");
    case DbCause::IoError:
        return QStringLiteral("原因：读写数据库文件时出错。");
    case DbCause::Permission:
        return QStringLiteral("原因：没有访问数据库文件的权限。");
    case DbCause::OutOfMemory:
        return QStringLiteral("原因：内存不足。");
    case DbCause::FileReplaced:
        return QStringLiteral("原因：数据库文件已被删除或替换，请重新启动程序。");
    case DbCause::PasswordMissing:
        // The hint about where the password comes from starts a new line, so this cause has two
        // lines and callers must not assume one.
        return QStringLiteral("原因：数据库服务器要求口令，但没有提供口令。\n") + passwordSourceText();
    case DbCause::PasswordRefused:
        return QStringLiteral("原因：数据库服务器拒绝了所给的口令。\n") + passwordSourceText();
    case DbCause::ServerFull:
        return QStringLiteral("原因：数据库服务器的连接数已满。");
    case DbCause::Refused:
    // These two leave the switch for the empty text, so the user sees no cause line for them.
    case DbCause::Other:
        break;
    }
    return {};
}

QString withFailureCause(const QString &text, const DbError &error)
{
    const QString cause = failureCauseText(error.cause());
    // The line break is added only with a cause, so the text never ends in an empty line.
    return cause.isEmpty() ? text : text + QLatin1Char('\n') + cause;
}
