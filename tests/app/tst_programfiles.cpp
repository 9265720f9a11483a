/*
 * Checks that Qt's translations and the report layouts are found and take effect. The first test
 * installs the translations and reads the result from real widgets, a message box and a file
 * dialog. The second puts a layout beside the executable, moves the process to another folder and
 * asks for it by its relative name, then repeats the question with a copy in the working
 * directory.
 */
#include "FileDialogDates.h"
#include "QtTranslations.h"
#include "TestFiles.h"
#include "report/ReportLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QTreeView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// What the program finds of its own files and Qt's wherever it was started.
class TestProgramFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void qtSpeaksChinese();
    void layoutsBesideTheProgram();
};

void TestProgramFiles::qtSpeaksChinese()
{
    // Comes before the widgets, since a message box takes its button texts when the buttons are
    // made.
    QVERIFY(installQtTranslations(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Question, u"确认"_s, u"确认要退出系统吗？"_s, QMessageBox::Yes | QMessageBox::No);
    const QString yes = box.button(QMessageBox::Yes)->text();
    const QString no = box.button(QMessageBox::No)->text();
    // Looks for the character only, as the button text may carry a shortcut letter too.
    QVERIFY2(yes.contains(u"是"_s), qPrintable(yes));
    QVERIFY2(no.contains(u"否"_s), qPrintable(no));

    // The file dialog's list: type names and dates in Chinese.
    QCOMPARE(QLocale().name(), u"zh_CN"_s);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"报表"_s));
    QFileDialog dialog;
    // A native dialog would have no Qt tree view to look into.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    filedialog::showDatesInProgramLocale(dialog);
    dialog.setDirectory(dir.path());
    auto *list = dialog.findChild<QTreeView *>(u"treeView"_s);
    QVERIFY(list);
    // The file model reads the folder in the background, so the single row has to be waited for.
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
    const QDateTime modified = QFileInfo(dir.filePath(u"报表"_s)).lastModified();
    // Column 3 of the file model is the date modified, column 2 the type.
    QCOMPARE(list->model()->index(0, 3, list->rootIndex()).data().toString(),
             QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
    QCOMPARE(list->model()->index(0, 2, list->rootIndex()).data().toString(), u"文件夹"_s);
}

void TestProgramFiles::layoutsBesideTheProgram()
{
    // The process id keeps test programs running side by side off each other's file.
    const QString name = u"Report/zz_probe_%1.json"_s.arg(QCoreApplication::applicationPid());
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    const QByteArray layout = R"({"bands": {"detail": {"height": 5, "items": [{"text": "x", "x": 0, "y": 0, "width": 9, "height": 5}]}}})";
    QVERIFY(QDir().mkpath(QFileInfo(beside).path()));
    testfiles::write(beside, layout);
    QTemporaryDir elsewhere;
    const QString oldDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    QString error;
    // The working directory is empty here, so only the copy beside the program can answer.
    const bool found = report::ReportLayout::load(name, &error).has_value();
    const QString located = report::ReportLayout::locate(name);
    // The working directory's own copy comes first.
    QVERIFY(QDir(elsewhere.path()).mkpath(u"Report"_s));
    testfiles::write(elsewhere.filePath(name), layout);
    const QString preferred = report::ReportLayout::locate(name);

    // Put back before the checks: a failing one leaves the function at once, and the changed
    // directory and the planted file would outlive the test.
    QDir::setCurrent(oldDir);
    QFile::remove(beside);
    QVERIFY2(found, qPrintable(error));
    QCOMPARE(located, beside);
    // The relative name comes back unchanged when the working directory has the file; the other
    // copy came back as a full path.
    QCOMPARE(preferred, name);
}

QTEST_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
