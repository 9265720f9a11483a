/*
 * Builds one ranking window from its setup and answers its buttons. The query button checks the
 * typed range and top limit, has RankingQuery read and rank the rows, and keeps the outcome in
 * m_ranking, which the grid model, the total boxes, the print and the export then draw on.
 * Printing needs a ranking with rows, so it has to follow a query that found some. Failed input or
 * a failed read leaves the earlier ranking on screen, because m_ranking is replaced only after the
 * read has succeeded.
 */
#include "RankingWindow.h"

#include "ConversionText.h"
#include "ChangeExcel.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "GridCells.h"
#include "MessageService.h"
#include "RankingModel.h"
#include "RankingPrint.h"
#include "Sql.h"
#include "StringGrid.h"
#include "WorkbookFile.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Keeps setup by reference, as it does db, so both must outlive the window. Which widgets exist
// depends on the setup: without a range the two date edits stay null, and a total box is made just
// for a total the setup lists. Code that touches these members has to allow for that.
RankingWindow::RankingWindow(Database &db, const RankingSetup &setup, QWidget *parent)
    : QWidget(parent, docwindow::windowFlags())
    , m_db(db)
    , m_setup(setup)
{
    setObjectName(setup.objectName);
    setProperty("className", setup.className);
    setWindowTitle(setup.caption);
    resize(setup.width, setup.height);

    QGroupBox *header = docwindow::makeHeaderBox(this);
    auto *fields = new QHBoxLayout(header);
    if (setup.dated) {
        auto *fromLabel = new QLabel(setup.fromLabel, header);
        bsSkinMaskEdit1 = docwindow::makeEdit(header, QStringLiteral("bsSkinMaskEdit1"), fromLabel);
        auto *toLabel = new QLabel(QStringLiteral("至 "), header);
        bsSkinMaskEdit2 = docwindow::makeEdit(header, QStringLiteral("bsSkinMaskEdit2"), toLabel);
        // The range starts out as the year up to today. addYears falls back to the last valid day
        // of the month, so on 2024-02-29 the from date becomes 2023-02-28.
        const QDate today = QDate::currentDate();
        bsSkinMaskEdit1->setText(sql::dateText(today.addYears(-1)));
        bsSkinMaskEdit2->setText(sql::dateText(today));
        for (QLineEdit *e : {bsSkinMaskEdit1, bsSkinMaskEdit2})
            e->setInputMask(QStringLiteral("9999-99-99;_"));
        docwindow::enterMovesFocus(bsSkinMaskEdit1, bsSkinMaskEdit2);
        fields->addWidget(fromLabel);
        fields->addWidget(bsSkinMaskEdit1);
        fields->addWidget(toLabel);
        fields->addWidget(bsSkinMaskEdit2);
    }
    auto *topLabel = new QLabel(setup.topLabel, header);
    bsSkinEdit1 = docwindow::makeEdit(header, QStringLiteral("bsSkinEdit1"), topLabel);
    bsSkinEdit1->setMaximumWidth(60);
    fields->addWidget(topLabel);
    fields->addWidget(bsSkinEdit1);
    fields->addWidget(new QLabel(QStringLiteral("位 "), header));
    bsSkinButton1 = docwindow::makeButton(header, 1, QStringLiteral("查询"));
    connect(bsSkinButton1, &QPushButton::clicked, this, &RankingWindow::bsSkinButton1Click);
    fields->addWidget(bsSkinButton1);
    fields->addStretch();

    m_rows = new RankingModel(setup, this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setModel(m_rows);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(setup.caption);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(24);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setStyleSheet(QStringLiteral("QTableView { background: white; gridline-color: %1; }")
                                   .arg(StringGrid::borderColour().name()));
    // Widths can be set only once the model is attached: before setModel the header has no
    // sections, and a width for a missing section is ignored.
    for (int c = 0; c < setup.columns.size(); ++c)
        StringGrid1->setColumnWidth(c, setup.columns.at(c).width);

    auto *bottom = new QHBoxLayout;
    // Pointers to the members, so the loop can store each box it makes in the right one. The first
    // total (t = 0) becomes bsSkinEdit2 and the second bsSkinEdit3; a third total in a setup would
    // get no box, as the loop stops at the end of this list.
    const QList<QLineEdit **> boxes{&bsSkinEdit2, &bsSkinEdit3};
    for (int t = 0; t < setup.totals.size() && t < boxes.size(); ++t) {
        auto *label = new QLabel(setup.totals.at(t).label, this);
        QLineEdit *box = docwindow::makeEdit(this, QStringLiteral("bsSkinEdit%1").arg(t + 2), label);
        box->setReadOnly(true);
        *boxes.at(t) = box;
        bottom->addWidget(label);
        bottom->addWidget(box);
    }
    bottom->addStretch();
    m_export = docwindow::makeButton(this, setup.exportButton,
                                     setup.exports ? QStringLiteral("导出EXCEL") : QStringLiteral("图表"));
    m_print = docwindow::makeButton(this, setup.printButton, QStringLiteral("打印"));
    m_exit = docwindow::makeButton(this, setup.exitButton, QStringLiteral("退出"));
    // Connected even when the button reads 图表; exportClick itself checks whether the ranking
    // exports.
    connect(m_export, &QPushButton::clicked, this, &RankingWindow::exportClick);
    connect(m_print, &QPushButton::clicked, this, &RankingWindow::printClick);
    connect(m_exit, &QPushButton::clicked, this, &RankingWindow::exitClick);
    for (QPushButton *b : {m_export, m_print, m_exit})
        bottom->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(bottom);
}

QString RankingWindow::cell(int col, int row) const
{
    return m_rows->cell(col, row);
}

// Drops the ranking together with the rows shown, so rankedRows() returns 0 and another print is
// refused until the next query. Clearing only the model would leave print working on rows nobody
// sees.
void RankingWindow::blankGrid()
{
    m_ranking = {};
    m_rows->showRows({});
}

// Checks run in the order of the fields, and the first bad one gets the message and the focus. The
// query is not run until the dates and the top limit have all passed.
void RankingWindow::bsSkinButton1Click()
{
    // Both stay null dates when the ranking has no range, and are handed to the query and to
    // dayCount in that state.
    QDate from;
    QDate to;
    if (m_setup.dated) {
        // Each edit is parsed into its own date: the first into from, the second into to. Their
        // order is not compared here.
        for (QLineEdit *e : {bsSkinMaskEdit1, bsSkinMaskEdit2}) {
            const QDate d = gridcells::parseDate(e->text());
            if (!d.isValid()) {
                msgbox::error(this, conversion::boxText(conversion::notADate(e->text())));
                e->setFocus();
                return;
            }
            (e == bsSkinMaskEdit1 ? from : to) = d;
        }
    }
    const TopLimit top = TopLimit::parse(bsSkinEdit1->text());
    if (!top.valid) {
        msgbox::error(this, top.refusal);
        bsSkinEdit1->setFocus();
        return;
    }
    // Read into locals, so a DbError leaves m_ranking, the grid and the totals as they were. The
    // column types found by the read are passed on to rank, which needs them beside the rows.
    RankingRows result;
    ColumnTypes types;
    try {
        result = RankingQuery(m_db, m_setup).read(from, to, &types);
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    // Nothing of an earlier ranking stays beside the new range.
    m_ranking = RankingQuery::rank(m_setup, result, top.limit, RankingQuery::dayCount(from, to), types);
    m_rows->showRows(m_ranking.cells);
    // A box is null when the setup has no such total, so the ranking must not bring more totals
    // than the setup lists.
    const QList<QLineEdit *> boxes{bsSkinEdit2, bsSkinEdit3};
    for (int t = 0; t < m_ranking.totals.size() && t < boxes.size(); ++t)
        boxes.at(t)->setText(m_ranking.totals.at(t));
    // Told only after the empty ranking has been shown, so the old rows are already gone when the
    // message appears.
    if (result.isEmpty())
        msgbox::info(this, docwindow::systemInfoTitle(), RankingQuery::noRowsText(), msgbox::Icon::Information);
}

void RankingWindow::printClick()
{
    if (m_ranking.rows.isEmpty()) {
        msgbox::info(this, docwindow::systemInfoTitle(), docwindow::noLinesText());
        return;
    }
    // A ranking without a range has no date edits; the print then gets empty texts.
    const QString from = bsSkinMaskEdit1 ? bsSkinMaskEdit1->text() : QString();
    const QString to = bsSkinMaskEdit2 ? bsSkinMaskEdit2->text() : QString();
    report::ReportData data;
    try {
        data = RankingPrint::read(m_db, m_setup, m_ranking.rows, from, to);
    } catch (const DbError &) {
        msgbox::info(this, docwindow::systemInfoTitle(), printFailedText());
        return;
    }
    // Reached only when the print data was read. After a failed read the method has already
    // returned, so the grid keeps its rows and the user can try again.
    RankingPrint(m_setup, data).preview(this);
    if (!m_setup.keepsGridAfterPrint)
        blankGrid();
}

void RankingWindow::exportClick()
{
    if (!m_setup.exports)
        return;
    TOLEExcel excel(this);
    excel.Connect();
    // The grid is handed over before a file name is asked for. Cancelling the dialog gives an
    // empty name and ends here without saving.
    excel.ExportGrid(*m_rows, m_ranking.columns);
    const QString file = workbookfile::choose(this, QStringLiteral("导出EXCEL"));
    if (file.isEmpty())
        return;
    excel.FileName = file;
    QString error;
    const bool saved = excel.SaveAs(file, &error);
    workbookfile::reportSaved(this, saved, error);
}

void RankingWindow::exitClick()
{
    close();
}
