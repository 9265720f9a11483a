#pragma once

#include "Sql.h"

#include <QString>

// The cause of a database failure in plain words for the user, or empty
// when there is nothing the user could act on.
QString failureCauseText(DbCause cause);

// A window's failure text with the cause on a second line.
QString withFailureCause(const QString &text, const DbError &error);
