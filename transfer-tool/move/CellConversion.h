#pragma once

#include "move/ValueCells.h"
#include "move/ValueConverter.h"

#include <QList>

#include <string>
#include <vector>

namespace vess {

// How each column's values become the cells an SQL target takes, chosen
// once per table from what the source gives and what the target column
// holds, so that a value costs a switch and no QVariant. What this takes
// comes out exactly as ValueConverter gives it; a value it cannot take as it
// is (a text in a number column, a date with a time of day, a flag of
// another word) sends its row the converted way, which gives the value or
// the reason it is left out.
class CellConversion
{
public:
    // sourceKinds: what each source column holds; textDates and forms as
    // the row's ValueConverter has them.
    CellConversion(CellSource source, const QList<Logical> &sourceKinds, const QList<TargetColumn> &columns, bool textDates,
                   const ValueForms &forms);

    // The row's cells as the target takes them into out, pointing into in
    // or into this conversion until the next row; false when a value needs
    // the converted way.
    bool convert(const Cell *in, Cell *out);

private:
    enum class Way : quint8 { Converted, Text, Whole, Real, Decimal, Flag, Date, Time, Stamp, Bytes };
    struct Column {
        Way way = Way::Converted;
        Logical logical = Logical::Unknown;
        int width = 0;
        int digits = 0;
        int decimals = 0;
        std::string scratch;   // a value written anew for the target
    };

    static bool takesText(Way way, Logical sourceKind);
    bool text(const Column &c, const Cell &in) const;
    bool whole(const Column &c, const Cell &in, Cell &out) const;
    bool real(const Cell &in, Cell &out) const;
    bool decimal(Column &c, const Cell &in, Cell &out);
    bool flag(const Cell &in, Cell &out) const;
    bool clock(const Cell &in, bool withDate) const;
    bool bytes(Column &c, const Cell &in, Cell &out) const;

    CellSource m_source;
    bool m_textDates;
    ValueForms m_forms;
    std::vector<Column> m_columns;
    std::string m_whole, m_fraction;   // a decimal's parts
};

} // namespace vess
