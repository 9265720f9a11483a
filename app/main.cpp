/*
 * Sets up Qt, shows the login through ProgramStart and runs the event loop; start dies before app.
 */
#include "ProgramStart.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installQtTranslations(app);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramStart start(StartupPaths::standard());
    start.run();
    return app.exec();
}
