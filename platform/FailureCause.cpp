#include "FailureCause.h"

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
    case DbCause::Refused:
    case DbCause::Other:
        break;
    }
    return {};
}

QString withFailureCause(const QString &text, const DbError &error)
{
    const QString cause = failureCauseText(error.cause());
    return cause.isEmpty() ? text : text + QLatin1Char('\n') + cause;
}
