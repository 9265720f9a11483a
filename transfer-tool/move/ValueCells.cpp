#include "move/ValueCells.h"

namespace vess {

QVariant variantOf(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Kind::Integer:
        return QVariant(qlonglong(cell.integer));
    case Cell::Kind::Real:
        return QVariant(cell.real);
    case Cell::Kind::Text:
        return QVariant(QString::fromUtf8(cell.data, cell.size));
    case Cell::Kind::Bytes:
        // Empty bytes stay bytes: null ones would go in as NULL.
        return QVariant(cell.size > 0 ? QByteArray(cell.data, cell.size) : QByteArray(""));
    case Cell::Kind::Null:
        break;
    }
    return QVariant();
}

} // namespace vess
