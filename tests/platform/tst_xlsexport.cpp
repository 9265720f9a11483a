#include "GridExport.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "XlsText.h"
#include "XlsWorkbook.h"

#include <QFile>
#include <QFileDialog>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void fillBearingList(QStandardItemModel &model)
{
    model.setColumnCount(3);
    model.setHorizontalHeaderLabels({QStringLiteral("型号"), QStringLiteral("数量"), QStringLiteral("单价")});
    const auto row = [&model](const QString &name, const QVariant &qty, const QVariant &price) {
        auto *a = new QStandardItem;
        a->setData(name, Qt::EditRole);
        auto *b = new QStandardItem;
        b->setData(qty, Qt::EditRole);
        auto *c = new QStandardItem;
        c->setData(price, Qt::EditRole);
        model.appendRow({a, b, c});
    };
    row(QStringLiteral("深沟球轴承 6204"), 12, 3.5);
    row(QStringLiteral("O'Neil 50%"), -2, QVariant());
}

modal::Script::Step chooseFile(const QString &path)
{
    return [path](QDialog &dialog) {
        auto &files = static_cast<QFileDialog &>(dialog);
        if (!files.selectedFiles().value(0).endsWith(QStringLiteral("myfile")))
            return int(QDialog::Rejected);
        files.selectFile(path);
        dialog.accept();
        return int(QDialog::Accepted);
    };
}

} // namespace

class TestXlsExport : public QObject
{
    Q_OBJECT
private slots:
    void fileNameRule_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "list" << "list.xls";
        QTest::newRow("upper case kept") << "report.XLS" << "report.XLS";
        QTest::newRow("ends in xls") << "abcxls" << "abcxls";
        QTest::newRow("xlsx") << "a.xlsx" << "a.xlsx.xls";
    }
    void fileNameRule()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(gridexport::xlsFileName(chosen), written);
    }

    void exportedGridReadsBackWithXlrd()
    {
        QTemporaryDir dir;
        QStandardItemModel model;
        fillBearingList(model);
        msgbox::ScriptedResponder boxes;
        modal::Script script;
        script.then(chooseFile(dir.filePath(QStringLiteral("list"))));
        QVERIFY(gridexport::exportToXls(nullptr, model, gridexport::Announce::Success));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("导出成功! ")});
        QCOMPARE(boxes.shown().constFirst().title, QStringLiteral("系统信息"));
        // Type 1 is text, 2 a number, 0 an empty cell.
        QCOMPARE(xlstext::rows(dir.filePath(QStringLiteral("list.xls"))),
                 (QStringList{QStringLiteral("1:型号\t1:数量\t1:单价"),
                              QStringLiteral("1:深沟球轴承 6204\t2:12.0\t2:3.5"),
                              QStringLiteral("1:O'Neil 50%\t2:-2.0\t0:")}));
    }

    void cancelledOrFailedExportShowsNoSuccess()
    {
        QStandardItemModel model;
        fillBearingList(model);
        msgbox::ScriptedResponder boxes;
        {
            modal::Script script;
            script.then([](QDialog &dialog) {
                dialog.reject();
                return int(QDialog::Rejected);
            });
            QVERIFY(!gridexport::exportToXls(nullptr, model, gridexport::Announce::Success));
        }
        QVERIFY(boxes.shown().isEmpty());

        QTemporaryDir dir;
        modal::Script script;
        script.then(chooseFile(dir.filePath(QStringLiteral("missing/list"))));
        QVERIFY(!gridexport::exportToXls(nullptr, model, gridexport::Announce::Success));
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().constFirst().kind, msgbox::Kind::Error);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/list.xls"))));
    }

    // Over seven megabytes the compound file needs more FAT sectors than its
    // header lists, and a sheet has no room beyond 65536 rows.
    void largeSheetAndTheRowLimit()
    {
        XlsWorkbook workbook;
        for (int r = 0; r < XlsWorkbook::maxRows; ++r)
            workbook.addRow({QStringLiteral("轴承型号-%1-abcdefghijklmnopqrstuvwxyz").arg(r), r, QStringLiteral("仓库"), r * 0.5});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.xls"));
        QString error;
        QVERIFY2(workbook.saveAs(path, &error), qPrintable(error));
        QVERIFY(QFileInfo(path).size() > 8 * 1024 * 1024);
        const QStringList rows = xlstext::rows(path);
        QCOMPARE(rows.size(), XlsWorkbook::maxRows);
        QCOMPARE(rows.last(), QStringLiteral("1:轴承型号-65535-abcdefghijklmnopqrstuvwxyz\t2:65535.0\t1:仓库\t2:32767.5"));

        workbook.addRow({QStringLiteral("one too many")});
        QVERIFY(!workbook.saveAs(path, &error));
        QVERIFY(error.contains(QStringLiteral("65536")));
        QCOMPARE(xlstext::rows(path).size(), XlsWorkbook::maxRows);
    }
};

QTEST_MAIN(TestXlsExport)
#include "tst_xlsexport.moc"
