#pragma once

#include "PythonReader.h"

// The first sheet of an .xls file as python3-xlrd reads it, a reader
// independent of ours: one entry per row, cells as "type:value" joined by
// tabs (type 1 is text, 2 a number, 0 an empty cell).
namespace xlstext {

inline QStringList rows(const QString &path)
{
    return pythonreader::rows(QStringLiteral("import sys, xlrd\n"
                                             "sh = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                             "out = []\n"
                                             "for r in range(sh.nrows):\n"
                                             "    out.append('\\t'.join('%d:%s' % (c.ctype, c.value) for c in sh.row(r)))\n"
                                             "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n"),
                              path, QStringLiteral("<xlrd failed>"));
}

} // namespace xlstext
