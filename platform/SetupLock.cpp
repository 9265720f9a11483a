#include "SetupLock.h"

#include "Database.h"
#include "Sql.h"

namespace {
// One fixed key shared by every program on the server ("pelodrn").
constexpr qint64 setupLockKey = 0x70656c6f64726eLL;
} // namespace

void holdSetupLock(Database &db)
{
    const QString statement = db.dialect().transactionLockStatement();
    if (!statement.isEmpty())
        sql::exec(db, statement, QVariantList{setupLockKey});
}
