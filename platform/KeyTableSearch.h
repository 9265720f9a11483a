#pragma once

#include "SchemaTypes.h"

#include <QVariantList>

#include <optional>

class Database;

// The values of a key table's first column over the keys in which a column
// contains a text (as SqlDialect::keysContaining finds them), in order, at
// most `limit` of them: the few values a search inside the large table may
// seek along. nullopt where the key table cannot serve the text or more
// keys match.
std::optional<QVariantList> keysContaining(Database &db, const KeyTableDef &keys, const QString &text, int limit);
