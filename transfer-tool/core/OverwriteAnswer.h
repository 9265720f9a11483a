#pragma once

#include <QString>

#include <functional>

namespace vess {

// The answers of the overwrite question; the numbers are TOverWriteDlg's
// results.
enum class OverwriteAnswer { Overwrite = 1, Append = 5, Cancel = 2 };

// Asks what to do with a target table that exists already (the name as
// written).
using OverwritePrompt = std::function<OverwriteAnswer(const QString &tableName)>;

// The answer of the dialog's result; anything else cancels.
inline OverwriteAnswer overwriteAnswerOf(int dialogResult)
{
    switch (dialogResult) {
    case int(OverwriteAnswer::Overwrite):
        return OverwriteAnswer::Overwrite;
    case int(OverwriteAnswer::Append):
        return OverwriteAnswer::Append;
    default:
        return OverwriteAnswer::Cancel;
    }
}

} // namespace vess
