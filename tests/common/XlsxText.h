#pragma once

#include "PythonReader.h"

#include <QProcess>

// The first sheet of an .xlsx file as python3-openpyxl reads it, a reader
// independent of ours: one entry per row, cells joined by tabs as
// "type:value" (openpyxl's data type: s text, n number, d date) with
// "|format" after it when the cell has a number format of its own; an empty
// cell is empty.
namespace xlsxtext {

inline bool readerAvailable()
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

inline QStringList rows(const QString &path)
{
    return pythonreader::rows(QStringLiteral("import sys, openpyxl\n"
                                             "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                             "def cell(c):\n"
                                             "    if c.value is None:\n"
                                             "        return ''\n"
                                             "    v = c.value.isoformat(sep=' ') if c.data_type == 'd' else str(c.value)\n"
                                             "    f = '' if c.number_format == 'General' else '|' + c.number_format\n"
                                             "    return c.data_type + ':' + v + f\n"
                                             "out = ['\\t'.join(cell(c) for c in row) for row in ws.iter_rows()]\n"
                                             "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n"),
                              path, QStringLiteral("<openpyxl failed>"));
}

} // namespace xlsxtext
