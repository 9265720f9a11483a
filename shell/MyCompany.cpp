#include "MyCompany.h"

#include "SchemaCatalogue.h"
#include "Sql.h"

void registerCompanyTables(SchemaCatalogue &catalogue)
{
    // Column order is fixed; the price factors turn a cost price into the
    // retail, wholesale and minimum prices.
    catalogue.add({QStringLiteral("mycompany"),
                   {textCol(QStringLiteral("name"), 100), textCol(QStringLiteral("noth"), 50),
                    textCol(QStringLiteral("address"), 200), textCol(QStringLiteral("telephone"), 50),
                    textCol(QStringLiteral("fax"), 50), textCol(QStringLiteral("postcode"), 20),
                    textCol(QStringLiteral("bankname"), 100), textCol(QStringLiteral("banknumber"), 50),
                    moneyCol(QStringLiteral("retail")), moneyCol(QStringLiteral("job")), moneyCol(QStringLiteral("minp"))},
                   {},
                   {}});
}

namespace mycompany {

bool exists(Database &db)
{
    return sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM mycompany")).toInt() > 0;
}

} // namespace mycompany
