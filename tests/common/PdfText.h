#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a PDF as poppler's pdftotext reads it, one entry per page, with
// all blanks removed (the layout mode spaces text by its position, not by the
// blanks that were printed).
namespace pdftext {

inline QStringList pages(const QString &pdfPath, QString *problem = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (problem)
            *problem = QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString();
        return {};
    }
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x3000));
    QStringList result = text.split(QLatin1Char('\f'));
    if (!result.isEmpty() && result.last().trimmed().isEmpty())
        result.removeLast();
    return result;
}

} // namespace pdftext
