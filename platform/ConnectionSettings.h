#pragma once

#include "Database.h"

class AliasRegistry;
class IniFile;

namespace connection {

// The environment variable that may carry the database password.
inline constexpr const char *passwordVariable = "PELODRIN_DB_PASSWORD";

// Keys of the alias and of config.ini's section "ini" that set the session's
// limits, in seconds (0: no limit).
inline constexpr const char *connectTimeoutKey = "CONNECT TIMEOUT";
inline constexpr const char *lockTimeoutKey = "LOCK TIMEOUT";
inline constexpr const char *statementTimeoutKey = "STATEMENT TIMEOUT";
inline constexpr const char *busyTimeoutKey = "BUSY TIMEOUT";

// 10 s to connect, 15 s for a lock, 60 s for a statement, 10 s for SQLite's
// busy wait.
SessionLimits defaultLimits();

// The parameters of an alias, with the non-empty keys "DATABASE NAME",
// "SERVER NAME" and "USER NAME" of config.ini's section "ini" taking
// precedence. The password comes from the environment; without it the
// driver's own credential store (libpq's password file) is used.
ConnectionParams resolve(const AliasRegistry &aliases, const QString &aliasName, const IniFile *configIni = nullptr);

} // namespace connection
