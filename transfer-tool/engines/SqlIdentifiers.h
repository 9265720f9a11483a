#pragma once

#include <QString>

namespace vess {
struct DriverDesc;
struct EngineState;
}

namespace vess::sqlident {

// Each takes the driver's row; null stands for a driver without a row.

// True when the driver takes the name unquoted and reads it as the name:
// letters (any script), digits and "_", not starting with a digit, and no
// reserved word of the driver.
bool isPlain(const DriverDesc *driver, const QString &name);
// The name between the driver's quote characters, those inside doubled.
// An empty name or one holding a control character is an EngineError.
QString quoted(const DriverDesc *driver, const QString &name);
// The name as a statement writes it: quoted when quoting is asked for or
// when the name is not plain, else as it is.
QString written(const DriverDesc *driver, const QString &name, bool quote);
// True when the two names stand for the same table on the driver: letter
// case is ignored for names written unquoted.
bool sameTable(const DriverDesc *driver, const QString &writtenName, const QString &existing, bool quote);

// Whether the driver's table names may carry their owner in front
// ("OWNER.TABLE", as a generic catalogue lists another owner's table).
// SQLite's and PostgreSQL's catalogues give bare names: a dot is part of one.
bool namesCarryOwner(const DriverDesc *driver);
// A source table as a query reads it: by its quoted name (an owner quoted
// apart) and on its own, without the rows of tables that inherit from it.
QString sourceTable(const DriverDesc *driver, const QString &name);

// Whether the target's statements quote every name (ORACLE and DB2 with
// the quote flag set).
bool quotesAlways(const EngineState &state);
// A target name as the target's statements write it, in creation, data move
// and indexes alike.
QString targetName(const EngineState &state, const QString &name);

} // namespace vess::sqlident
