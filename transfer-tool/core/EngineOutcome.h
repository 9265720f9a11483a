#pragma once

#include <QString>

namespace vess {

// What opening a database or reading the selected tables has to tell the
// user. The engine shows nothing; the wizard shows the box this names.
struct [[nodiscard]] EngineOutcome {
    // Warning: under the program's title with a warning icon; Plain: the
    // program's plain box, without icon.
    enum class Box { None, Warning, Plain };

    bool ok = true;
    Box box = Box::None;
    QString text;

    explicit operator bool() const { return ok; }

    static EngineOutcome success() { return {}; }
    // The user cancelled a question the engine asked: nothing to show.
    static EngineOutcome cancelled() { return {false}; }
    static EngineOutcome warning(const QString &text) { return {false, Box::Warning, text}; }
    static EngineOutcome plain(const QString &text) { return {false, Box::Plain, text}; }
};

} // namespace vess
