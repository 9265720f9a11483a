#pragma once

#include "move/ValueCells.h"

#include <QVariant>

namespace vess {

// The rows of a SELECT as an engine's own client reads them: each row's
// values as cells, without a QVariant each. Throws DbError when the
// database fails.
class SqlRowReader
{
public:
    virtual ~SqlRowReader() = default;

    // The next row's values (valid until the next call); null after the last.
    virtual const Cell *next() = 0;
    // A value as the Qt driver gives it.
    virtual QVariant variant(int column, const Cell &cell) const = 0;
    // How the cells write their values.
    virtual CellSource cellSource() const = 0;
};

} // namespace vess
