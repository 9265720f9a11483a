#include "PartySchema.h"

#include "PartyTable.h"
#include "SchemaCatalogue.h"

namespace {

// A column as both party tables and both print tables define it. Names are
// the working key of a party everywhere, so documents copy them at this width.
ColumnDef partyColumn(const QString &name)
{
    if (name == party::leadingColumn)
        return autoIdCol(name);
    if (name == party::creditDays || name == party::creditLimit || name == party::balance)
        return moneyCol(name);
    if (name == QLatin1String("remark"))
        return memoCol(name);
    if (name == QLatin1String("clientid") || name == QLatin1String("suppid"))
        return textCol(name, 30);
    if (name == QLatin1String("postcode"))
        return textCol(name, 20);
    if (name == QLatin1String("name") || name == QLatin1String("code") || name == QLatin1String("calling")
        || name == QLatin1String("bankname") || name == QLatin1String("email"))
        return textCol(name, 100);
    if (name == QLatin1String("address") || name == QLatin1String("addressing"))
        return textCol(name, 200);
    return textCol(name, 50);
}

TableDef tableOf(const QString &table, const QStringList &columns)
{
    TableDef def{table, {}, {}, {}};
    for (const QString &c : columns)
        def.columns << partyColumn(c);
    return def;
}

void registerParty(SchemaCatalogue &catalogue, const PartyTable &parties, const QStringList &printTableOrder)
{
    TableDef master = tableOf(parties.table, parties.columns);
    const QString stem = parties.table.toLower();
    // Lists, modify and delete address a party by id; balances and the credit
    // check by name.
    master.indexes = {{QStringLiteral("ix_%1_id").arg(stem), {parties.idColumn}},
                      {QStringLiteral("ix_%1_name").arg(stem), {QStringLiteral("name")}}};
    catalogue.add(master);
    catalogue.add(tableOf(parties.printTable, printTableOrder));
    catalogue.add({parties.markTable, {intCol(QStringLiteral("mark"))}, {}, {}});
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *n : list)
        result << QString::fromLatin1(n);
    return result;
}

} // namespace

void registerPartyTables(SchemaCatalogue &catalogue)
{
    // The print tables are read by name; their order is the one they always had.
    registerParty(catalogue, partyTable(PartyKind::Customer),
                  names({"name", "addressing", "telephone", "email", "bankname", "banknumber", "code", "taskman",
                         "department", "fax", "postcode", "noth", "calling", "address", "honortotal", "cash", "remark"}));
    registerParty(catalogue, partyTable(PartyKind::Supplier),
                  names({"calling", "addressing", "taskman", "name", "address", "telephone", "noth", "bankname",
                         "banknumber", "postcode", "department", "fax", "email", "code", "remark", "cash", "honortotal"}));
}
