#pragma once

#include "Database.h"

class AliasRegistry;
class IniFile;

namespace connection {

// The environment variable that may carry the database password.
inline constexpr const char *passwordVariable = "PELODRIN_DB_PASSWORD";

// The parameters of an alias, with the non-empty keys "DATABASE NAME",
// "SERVER NAME" and "USER NAME" of config.ini's section "ini" taking
// precedence. The password comes from the environment; without it the
// driver's own credential store (libpq's password file) is used.
ConnectionParams resolve(const AliasRegistry &aliases, const QString &aliasName, const IniFile *configIni = nullptr);

} // namespace connection
