#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt 6 moved the type names of the file dialog ("Folder", "Drive") into a
// context of their own that Debian's Qt 6.4 translations do not know yet;
// their Chinese is still there under the file dialog's context.
class MovedQtTexts : public QTranslator
{
public:
    MovedQtTexts(const QTranslator &qt, QObject *parent)
        : QTranslator(parent)
        , m_qt(qt)
    {
    }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return m_qt.translate("QFileDialog", sourceText, disambiguation, n);
    }

    bool isEmpty() const override { return false; }

private:
    const QTranslator &m_qt;
};

} // namespace

bool installQtTranslations(QCoreApplication &app)
{
    // The program's own texts are Chinese whatever the desktop's language,
    // and so are the dates and names Qt writes (the file dialog's list).
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto *translator = new QTranslator(&app);
    if (!translator->load(chinese, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(new MovedQtTexts(*translator, &app));
    return QCoreApplication::installTranslator(translator);
}
