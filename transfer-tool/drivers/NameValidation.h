#pragma once

#include "drivers/Drivers.h"
#include "drivers/LanguageDrivers.h"

namespace vess {

enum class NameKind { Table = 0, Field = 1, Index = 2 };

// Turns a name into one the driver accepts, unquoted: characters it refuses
// become "_", a name starting with a digit gets a letter before it, a reserved
// word gets "_" after it, and a name too long is cut (in bytes of the
// language driver where the driver counts bytes, never inside a character).
// A valid name comes back unchanged.
QString validName(const DriverDesc &driver, const QString &name, NameKind kind, const LanguageDriver &language);

// The names, each one apart from the others with letter case ignored, as
// a desktop target keeps its tables in files of one directory. A name met a
// second time (two long names cut to the same first characters) gets a
// number at its end, cut further to stay within the driver's limit, so that
// no table overwrites another; the first keeps its name, and no new name
// takes one that another table has already.
QStringList uniqueNames(const DriverDesc &driver, const QStringList &names, NameKind kind, const LanguageDriver &language);

} // namespace vess
