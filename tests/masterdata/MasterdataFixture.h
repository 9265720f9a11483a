#pragma once

#include "MasterdataSchema.h"
#include "PartyTable.h"
#include "SchemaCatalogue.h"
#include "ShellSchema.h"
#include "TestDatabase.h"

// A party's rename reaches tables of the documents, which belong to the
// subsystems above; here each stands in with its name column alone. The
// program's own schema test checks that the real tables hold that column.
inline void registerRenamedStandIns(SchemaCatalogue &catalogue)
{
    for (PartyKind kind : {PartyKind::Customer, PartyKind::Supplier})
        for (const PartyNameColumn &target : partyTable(kind).renamed)
            if (!catalogue.find(target.table))
                catalogue.add({target.table, {textCol(target.column, 100)}, {}, {}});
}

// The master data's tables and the shell's below them.
inline const SchemaCatalogue &masterdataCatalogue()
{
    static const SchemaCatalogue catalogue =
        testdb::catalogueOf({registerShellTables, registerMasterdataTables, registerRenamedStandIns});
    return catalogue;
}
