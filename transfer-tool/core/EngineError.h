#pragma once

#include <QString>

#include <stdexcept>

namespace vess {

// An error of the engine layer: the message the user sees, and the engine's
// code where a caller tells errors apart.
class EngineError : public std::runtime_error
{
public:
    // WriteFailed: a file could not be written; no fault of one row.
    // SameStore: source and target are one database.
    enum Code { General = 0, PasswordRequired = 0x2902, Malformed = 0x2C01, Unsupported = 0x3E06, WriteFailed = 0x2101,
                SameStore = 5300 };

    explicit EngineError(const QString &text, int code = General)
        : std::runtime_error(text.toStdString()), m_text(text), m_code(code) {}
    QString text() const { return m_text; }
    int code() const { return m_code; }

private:
    QString m_text;
    int m_code;
};

} // namespace vess
