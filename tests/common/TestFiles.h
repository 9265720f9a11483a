#pragma once

#include <QByteArray>
#include <QString>

namespace testfiles {

// Writes the whole file; a file that cannot be written fails the test.
void write(const QString &path, const QByteArray &text);

// The SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray sha256(const QString &path);

// Makes the source tree the working directory, where the program finds its
// print layouts in Report/.
bool enterSourceTree();

} // namespace testfiles
