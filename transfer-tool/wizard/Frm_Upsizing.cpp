/*
 * Runs the wizard window, a stack of pages between which ShowPage() moves, setting the buttons by
 * pageRule() and refreshing what the new page shows. Going forward does the work in order: the
 * source page opens the source database, the target page opens the target and starts a fresh
 * report, and the tables page loads the schema of the chosen tables. The inspection page then
 * leads to a table's fields or indexes and back, or starts the run. The run itself is a handler
 * set from outside, which reports its progress through this window.
 */
#include "wizard/Frm_Upsizing.h"

#include "MessageService.h"
#include "core/EngineError.h"
#include "core/VessmarkTexts.h"
#include "report/TransferReport.h"
#include "wizard/Frm_ReportSave.h"
#include "wizard/Frm_dialogs.h"
#include "wizard/WizardWidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vess {

using wizardui::named;
using wizardui::selectedRows;

namespace {

// Wrapping lets the explanation grow downwards; an unwrapped label would force the page to the
// width of its longest line.
QLabel *helpLabel(int id, const char *name, QWidget *parent)
{
    auto *label = named(new QLabel(text(id), parent), name);
    label->setWordWrap(true);
    return label;
}

// A label that names its control for keyboard and assistive technology.
QLabel *labelFor(int id, const char *name, QWidget *buddy, QWidget *parent)
{
    auto *label = named(new QLabel(text(id), parent), name);
    label->setBuddy(buddy);
    // The accessible name is the caption without its mnemonic mark and colon: "&Tables:" would
    // give "Tables".
    buddy->setAccessibleName(text(id).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    return label;
}

QPushButton *button(int id, const char *name, QWidget *parent)
{
    return named(new QPushButton(text(id), parent), name);
}

QStringList itemsOf(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Replaces the items and selects one row. A row outside the new list is ignored, so asking for row
// 0 of an empty list does no harm.
void fillList(QListWidget *list, const QStringList &items, int select)
{
    list->clear();
    list->addItems(items);
    if (select >= 0 && select < list->count()) {
        list->setCurrentRow(select, QItemSelectionModel::ClearAndSelect);
    }
}

// The box of what the engine reported; none when it went well or the user
// cancelled.
void showOutcome(QWidget *parent, const EngineOutcome &outcome)
{
    // An outcome with Box::None opens no box, so callers can pass each result here without testing
    // it first.
    switch (outcome.box) {
    case EngineOutcome::Box::None:
        break;
    case EngineOutcome::Box::Warning:
        msgbox::info(parent, text(txt::Title), outcome.text, msgbox::Icon::Warning);
        break;
    case EngineOutcome::Box::Plain:
        msgbox::plain(parent, outcome.text);
        break;
    }
}

} // namespace

// Members are built in the order the class declares them, not the order written here. m_schema
// takes the engine and m_editor takes m_schema, so the declarations have to keep that order.
TUpsizingForm::TUpsizingForm(TransferEngine &engine, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_schema(engine), m_editor(engine, m_schema)
{
    setObjectName(QStringLiteral("UpsizingForm"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    ExpertNbk = named(new QStackedWidget(this), "ExpertNbk");
    // The order of these calls gives the pages their numbers, since ShowPage() uses the page
    // constant directly as the stack index. A page moved or inserted here needs the same change in
    // the constants and in the title texts.
    ExpertNbk->addWidget(buildSourcePage());
    ExpertNbk->addWidget(buildTargetPage());
    ExpertNbk->addWidget(buildTablesPage());
    ExpertNbk->addWidget(buildInspectPage());
    ExpertNbk->addWidget(buildFieldsPage());
    ExpertNbk->addWidget(buildIndexesPage());
    ExpertNbk->addWidget(buildProgressPage());
    ExpertNbk->addWidget(buildReportPage());
    auto *divider = named(new QFrame(this), "Divider");
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);

    HelpBtn = button(1100, "HelpBtn", this);
    BackBtn = button(1101, "BackBtn", this);
    NextBtn = button(1102, "NextBtn", this);
    ExitBtn = button(1103, "ExitBtn", this);
    UpsizeBtn = button(1104, "UpsizeBtn", this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addStretch();
    buttons->addWidget(BackBtn);
    buttons->addWidget(NextBtn);
    buttons->addWidget(ExitBtn);
    buttons->addWidget(UpsizeBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ExpertNbk, 1);
    layout->addWidget(divider);
    layout->addLayout(buttons);
    resize(500, 325);

    connect(HelpBtn, &QPushButton::clicked, this, &TUpsizingForm::HelpBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TUpsizingForm::BackBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TUpsizingForm::NextBtnClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TUpsizingForm::ExitBtnClick);
    connect(UpsizeBtn, &QPushButton::clicked, this, &TUpsizingForm::UpsizeBtnClick);

    // FormCreate: both alias lists, the engine's defaults, then page 0.
    QStringList aliases = m_engine.config().aliasNames();
    // Both alias lists are filled from this one sorted list, so the same row means the same alias
    // in each. targetAllowed() is given the source's row and the target's row and relies on
    // nothing having reordered either list.
    aliases.sort(Qt::CaseInsensitive);
    fillList(TgtAliasLBox, aliases, 0);
    fillList(SrcAliasLBox, aliases, 0);
    // Connected after the list is filled, so that selecting the first row above does not call
    // TgtAliasLBoxClick().
    connect(TgtAliasLBox, &QListWidget::currentRowChanged, this, &TUpsizingForm::TgtAliasLBoxClick);
    m_engine.state().TargetLangDriver.reset();
    m_engine.ReadDefaultDriver();
    // Comes last because it touches the buttons and the widgets that the page builders create, and
    // the alias lists must already have their items.
    ShowPage(SourcePage);
}

TUpsizingForm::~TUpsizingForm()
{
    // The report holds references to the engine's state and to the schema, so it is closed and
    // destroyed before the schema is freed and the databases are closed.
    if (m_report)
        m_report->close();
    m_report.reset();
    m_schema.FreeSchema();
    m_engine.CloseSourceDatabase();
    m_engine.CloseTargetDatabase();
}

QWidget *TUpsizingForm::buildSourcePage()
{
    auto *page = new QWidget;
    SrcAliasRBtn = named(new QRadioButton(text(1201), page), "SrcAliasRBtn");
    SrcDirRBtn = named(new QRadioButton(text(1202), page), "SrcDirRBtn");
    // Set before toggled is connected, so SrcModeClick() does not run yet. None is needed: both
    // stacks start at index 0, the alias side, which matches this button.
    SrcAliasRBtn->setChecked(true);

    SrcSelectNbk = named(new QStackedWidget(page), "SrcSelectNbk");
    auto *byAlias = new QWidget;
    SrcAliasLBox = named(new QListWidget(byAlias), "SrcAliasLBox");
    auto *aliasLayout = new QVBoxLayout(byAlias);
    aliasLayout->setContentsMargins(0, 0, 0, 0);
    aliasLayout->addWidget(labelFor(1205, "SrcAliasLbl", SrcAliasLBox, byAlias));
    aliasLayout->addWidget(SrcAliasLBox);
    auto *byDirectory = new QWidget;
    SrcDirLBox = named(new QLineEdit(byDirectory), "SrcDirLBox");
    SrcDirLBox->setAccessibleName(text(1202).remove(QLatin1Char('&')));
    auto *dirs = new QFileSystemModel(SrcDirLBox);
    // Completion offers folders and no files, because the text is opened as a source directory.
    dirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    dirs->setRootPath(QString());
    SrcDirLBox->setCompleter(new QCompleter(dirs, SrcDirLBox));
    auto *dirLayout = new QVBoxLayout(byDirectory);
    dirLayout->setContentsMargins(0, 0, 0, 0);
    dirLayout->addWidget(SrcDirLBox);
    dirLayout->addStretch();
    // Alias first, directory second: SrcModeClick() uses 0 and 1 as indexes here and in
    // SrcHelpNbk, so both stacks must keep this order.
    SrcSelectNbk->addWidget(byAlias);
    SrcSelectNbk->addWidget(byDirectory);

    SrcHelpNbk = named(new QStackedWidget(page), "SrcHelpNbk");
    SrcHelpNbk->addWidget(helpLabel(1203, "SrcAliasHelpLbl", page));
    SrcHelpNbk->addWidget(helpLabel(1204, "SrcDirHelpLbl", page));

    auto *left = new QVBoxLayout;
    left->addWidget(SrcAliasRBtn);
    left->addWidget(SrcDirRBtn);
    left->addWidget(SrcHelpNbk, 1);
    auto *row = new QHBoxLayout;
    row->addLayout(left, 1);
    row->addWidget(SrcSelectNbk, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(helpLabel(1200, "SrcHelpLbl", page));
    layout->addLayout(row, 1);

    // One connection serves both buttons. They share a parent and exclude each other, so choosing
    // the directory button also toggles this one.
    connect(SrcAliasRBtn, &QRadioButton::toggled, this, &TUpsizingForm::SrcModeClick);
    connect(SrcAliasLBox, &QListWidget::itemDoubleClicked, this, &TUpsizingForm::NextBtnClick);
    connect(SrcDirLBox, &QLineEdit::returnPressed, this, &TUpsizingForm::NextBtnClick);
    return page;
}

QWidget *TUpsizingForm::buildTargetPage()
{
    auto *page = new QWidget;
    TgtAliasLBox = named(new QListWidget(page), "TgtAliasLBox");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(helpLabel(1300, "TgtHelpLbl", page));
    layout->addWidget(labelFor(1301, "TgtAliasLbl", TgtAliasLBox, page));
    layout->addWidget(TgtAliasLBox, 1);
    // A double click selects the alias and goes on, with the same checks in nextFromTarget() as
    // the Next button.
    connect(TgtAliasLBox, &QListWidget::itemDoubleClicked, this, &TUpsizingForm::NextBtnClick);
    return page;
}

QWidget *TUpsizingForm::buildTablesPage()
{
    auto *page = new QWidget;
    TblLeftLBox = named(new QListWidget(page), "TblLeftLBox");
    TblRightLBox = named(new QListWidget(page), "TblRightLBox");
    // Several rows can be picked at once; the include and exclude handlers pass the whole
    // selection on.
    for (QListWidget *list : {TblLeftLBox, TblRightLBox})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TblIncBtn = button(1403, "TblIncBtn", page);
    TblIncAllBtn = button(1404, "TblIncAllBtn", page);
    TblExcBtn = button(1405, "TblExcBtn", page);
    TblExcAllBtn = button(1406, "TblExcAllBtn", page);
    TblIncBtn->setAccessibleName(QStringLiteral("Include table"));
    TblIncAllBtn->setAccessibleName(QStringLiteral("Include all tables"));
    TblExcBtn->setAccessibleName(QStringLiteral("Exclude table"));
    TblExcAllBtn->setAccessibleName(QStringLiteral("Exclude all tables"));

    QVBoxLayout *middle = wizardui::buttonColumn({TblIncBtn, TblIncAllBtn, TblExcBtn, TblExcAllBtn});
    auto *grid = new QGridLayout;
    grid->addWidget(labelFor(1401, "TblLeftLbl", TblLeftLBox, page), 0, 0);
    grid->addWidget(labelFor(1402, "TblRightLbl", TblRightLBox, page), 0, 2);
    grid->addWidget(TblLeftLBox, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(TblRightLBox, 1, 2);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(helpLabel(1400, "TblHelpLbl", page));
    layout->addLayout(grid, 1);

    connect(TblIncBtn, &QPushButton::clicked, this, &TUpsizingForm::TblIncBtnClick);
    connect(TblIncAllBtn, &QPushButton::clicked, this, &TUpsizingForm::TblIncAllBtnClick);
    connect(TblExcBtn, &QPushButton::clicked, this, &TUpsizingForm::TblExcBtnClick);
    connect(TblExcAllBtn, &QPushButton::clicked, this, &TUpsizingForm::TblExcAllBtnClick);
    connect(TblLeftLBox, &QListWidget::itemDoubleClicked, this, &TUpsizingForm::TblIncBtnClick);
    connect(TblRightLBox, &QListWidget::itemDoubleClicked, this, &TUpsizingForm::TblExcBtnClick);
    return page;
}

QWidget *TUpsizingForm::buildInspectPage()
{
    auto *page = new QWidget;
    // The current column decides what ModDoItemBtnClick() opens: 1 the fields, 2 the indexes, 3 a
    // message about the links. Column 0 holds the table's name and opens nothing.
    ModTablesGrid = named(new QTableWidget(0, 4, page), "ModTablesGrid");
    ModTablesGrid->setHorizontalHeaderLabels({QString(), text(5500), text(5501), text(5502)});
    ModTablesGrid->verticalHeader()->hide();
    ModTablesGrid->verticalHeader()->setDefaultSectionSize(18);
    ModTablesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ModTablesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ModTablesGrid->setAccessibleName(text(1004));
    const int widths[] = {80, 116, 117, 143};
    for (int c = 0; c < 4; ++c)
        ModTablesGrid->setColumnWidth(c, widths[c]);
    ModDoItemBtn = button(1501, "ModDoItemBtn", page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(helpLabel(1500, "ModHelpLbl", page));
    layout->addWidget(ModTablesGrid, 1);
    layout->addWidget(ModDoItemBtn);
    connect(ModDoItemBtn, &QPushButton::clicked, this, &TUpsizingForm::ModDoItemBtnClick);
    connect(ModTablesGrid, &QTableWidget::cellDoubleClicked, this, &TUpsizingForm::ModDoItemBtnClick);
    return page;
}

QWidget *TUpsizingForm::buildProgressPage()
{
    auto *page = new QWidget;
    PrgPercentGauge = named(new QProgressBar(page), "PrgPercentGauge");
    PrgPercentGauge->setStyleSheet(QStringLiteral("QProgressBar { background: silver; } QProgressBar::chunk { background: green; }"));
    PrgPercentGauge->setAccessibleName(text(1007));
    auto *help = helpLabel(1900, "PrgHelpLbl", page);
    PrgInfoLbl = named(new QLabel(page), "PrgInfoLbl");
    for (QLabel *label : {help, PrgInfoLbl}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
    }
    auto *layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(help);
    layout->addWidget(PrgPercentGauge);
    layout->addWidget(PrgInfoLbl);
    layout->addStretch();
    return page;
}

QWidget *TUpsizingForm::buildReportPage()
{
    auto *page = new QWidget;
    RptReportGrid = named(new QTableWidget(0, 7, page), "RptReportGrid");
    QStringList heads;
    // The seven headings have consecutive text ids from ColumnObject on. They must stand in the
    // order of ReportRow::values(), which fillReportGrid() copies column by column.
    for (int id = txt::ColumnObject; id <= txt::ColumnObject + 6; ++id)
        heads << text(id);
    RptReportGrid->setHorizontalHeaderLabels(heads);
    RptReportGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RptReportGrid->verticalHeader()->hide();
    RptWriteBtn = button(2001, "RptWriteBtn", page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(labelFor(2000, "RptReportLbl", RptReportGrid, page));
    layout->addWidget(RptReportGrid, 1);
    layout->addWidget(RptWriteBtn);
    // The lambda looks at m_report at the time of the click, since nextFromTarget() replaces the
    // report and may leave none.
    connect(RptWriteBtn, &QPushButton::clicked, this, [this] {
        if (m_report)
            RptWriteBtnClick(this, *m_report);
    });
    return page;
}

// Qt lets a QDialog press its default button on Enter, but this window is a plain QWidget. The
// button is therefore also remembered in m_defaultButton, which keyPressEvent() clicks.
void TUpsizingForm::setDefaultButton(QPushButton *button)
{
    m_defaultButton = button;
    for (QPushButton *b : {NextBtn, ExitBtn, UpsizeBtn, RptWriteBtn, ModDoItemBtn})
        b->setDefault(b == button);
}

void TUpsizingForm::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere on a page presses the page's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_defaultButton
        && m_defaultButton->isEnabled() && m_defaultButton->isVisible()) {
        m_defaultButton->click();
        return;
    }
    // Other keys take the usual way, and so does Enter while the default button is disabled or
    // hidden. The visibility test matters because the remembered button may belong to a page that
    // is no longer shown.
    QWidget::keyPressEvent(event);
}

void TUpsizingForm::ShowPage(int page, int index)
{
    // Kept because the inspection grid is refilled only on arrival from the tables page. Coming
    // back from fields or indexes leaves the current cell where it was.
    const int previous = m_page;
    m_page = page;
    ExpertNbk->setCurrentIndex(page);
    // Page titles have consecutive text ids: the inspection page has index 3 and so takes text
    // 1004.
    setWindowTitle(text(txt::Title) + text(5104) + text(1001 + page));

    const PageRule rule = pageRule(page);
    BackBtn->setEnabled(rule.back);
    NextBtn->setEnabled(rule.next);
    // The rule alone is not enough: without a handler there is nothing to run, so the button stays
    // disabled until setUpsizeHandler() supplies one.
    UpsizeBtn->setEnabled(rule.upsize && bool(m_upsize));
    HelpBtn->setEnabled(rule.help);
    ExitBtn->setEnabled(rule.exit);
    ExitBtn->setText(text(page == ReportPage ? 1105 : 1103));
    // A rule with help context 0 keeps the context of the page shown before, and HelpBtnClick()
    // goes on using that.
    if (rule.helpContext)
        m_helpContext = rule.helpContext;
    switch (rule.defaultButton) {
    case DefaultButton::Next: setDefaultButton(NextBtn); break;
    case DefaultButton::Upsize: setDefaultButton(UpsizeBtn); break;
    case DefaultButton::Write: setDefaultButton(RptWriteBtn); break;
    case DefaultButton::Unchanged: break;
    }

    switch (page) {
    case SourcePage:
        if (SrcAliasLBox->count() > 0 && SrcAliasLBox->selectedItems().isEmpty())
            SrcAliasLBox->setCurrentRow(0);
        (SrcDirRBtn->isChecked() ? SrcDirRBtn : SrcAliasRBtn)->setFocus();
        break;
    case TargetPage:
        // Stays set when the user goes back, so leaving from the source page then asks for
        // confirmation too.
        TargetPageSeen = true;
        // Done on each visit, because another source may have been chosen since and that changes
        // which targets are allowed.
        markTargetAliases();
        TgtAliasLBox->setFocus();
        break;
    case TablesPage:
        // The lists are reloaded only after the source page has been passed again; otherwise going
        // back and forth keeps the tables already chosen.
        if (TablesStale)
            loadAvailableTables();
        showTableLists();
        TblLeftLBox->setFocus();
        break;
    case InspectPage:
        if (previous == TablesPage)
            fillInspectionGrid();
        ModTablesGrid->setFocus();
        break;
    case IndexesPage:
        ShowIndexPage(index);
        UpdateIndexButtons(false);
        IdxLeftLBox->setFocus();
        break;
    case ProgressPage:
        PrgPercentGauge->setValue(0);
        PrgInfoLbl->clear();
        break;
    case ReportPage:
        fillReportGrid();
        RptReportGrid->setFocus();
        break;
    default:
        break;
    }
}

bool TUpsizingForm::ConfirmExit()
{
    // No question is asked on the source page until the target page has been seen, as nothing has
    // been set up by then, nor on the report page, where the run is over.
    if ((m_page != SourcePage || TargetPageSeen) && m_page != ReportPage)
        return msgbox::question(this, text(txt::Title), text(5200));
    return true;
}

void TUpsizingForm::ExitBtnClick()
{
    if (!ConfirmExit())
        return;
    // close() leads to closeEvent(), which would ask the same question a second time without this
    // flag.
    m_exitConfirmed = true;
    close();
}

void TUpsizingForm::closeEvent(QCloseEvent *event)
{
    // During a run nothing closes the window; afterwards the question decides.
    if (m_page == ProgressPage || (!m_exitConfirmed && !ConfirmExit())) {
        event->ignore();
        return;
    }
    event->accept();
}

void TUpsizingForm::HelpBtnClick()
{
    // The help of the page: its own explanation from the string table.
    int id = 1600;
    // Contexts not listed keep text 1600. On the source page the text follows the chosen mode, as
    // the help beside the buttons does.
    switch (m_helpContext) {
    case 1001: id = SrcDirRBtn->isChecked() ? 1204 : 1203; break;
    case 1002: id = 1500; break;
    case 1005: id = 2000; break;
    default: break;
    }
    msgbox::info(this, windowTitle(), text(id), msgbox::Icon::Information);
}

void TUpsizingForm::SrcModeClick()
{
    const int mode = SrcAliasRBtn->isChecked() ? 0 : 1;
    SrcSelectNbk->setCurrentIndex(mode);
    SrcHelpNbk->setCurrentIndex(mode);
}

void TUpsizingForm::TgtAliasLBoxClick()
{
    // The open target belongs to the alias selected before. nextFromTarget() opens the newly
    // selected one.
    m_engine.CloseTargetDatabase();
}

// Greys out the aliases that cannot be the target and gives the reason to assistive technology,
// which cannot see the colour. Grey items can still be selected; the refusal itself comes from the
// same test in nextFromTarget().
void TUpsizingForm::markTargetAliases()
{
    for (int i = 0; i < TgtAliasLBox->count(); ++i) {
        QListWidgetItem *item = TgtAliasLBox->item(i);
        const bool allowed = targetAllowed(m_engine.config(), m_source, i, item->text());
        item->setForeground(allowed ? palette().color(QPalette::Text) : QColor(Qt::gray));
        item->setData(Qt::AccessibleDescriptionRole, allowed ? QString() : text(5300));
    }
}

void TUpsizingForm::BackBtnClick()
{
    switch (m_page) {
    case TargetPage: ShowPage(SourcePage); break;
    case TablesPage: ShowPage(TargetPage); break;
    case InspectPage: ShowPage(TablesPage); break;
    case FieldsPage:
        // Names still being edited are committed before the page is left, here as in
        // NextBtnClick(), so Back does not discard them.
        commitTableName();
        commitFieldName();
        ShowPage(InspectPage);
        break;
    case IndexesPage:
        // Must run before ShowPage() moves on, while CurrentIndex still stands for the index whose
        // name is in the edit.
        commitIndexName();
        if (CurrentIndex > 0)
            ShowPage(IndexesPage, CurrentIndex - 1);
        else
            ShowPage(InspectPage);
        break;
    default: break;
    }
}

void TUpsizingForm::NextBtnClick()
{
    switch (m_page) {
    case SourcePage: nextFromSource(); break;
    case TargetPage: nextFromTarget(); break;
    case TablesPage: nextFromTables(); break;
    case FieldsPage:
        commitTableName();
        commitFieldName();
        ShowPage(InspectPage);
        break;
    case IndexesPage:
        commitIndexName();
        // With three indexes Next goes from 0 to 1 to 2 and then returns to the inspection page;
        // Back walks the same way down from 2 and leaves at 0.
        if (CurrentIndex < IndexCount - 1)
            ShowPage(IndexesPage, CurrentIndex + 1);
        else
            ShowPage(InspectPage);
        break;
    default: break;
    }
}

void TUpsizingForm::nextFromSource()
{
    m_engine.CloseSourceDatabase();
    // Set before the new source is opened, so even a failed attempt makes the tables page read its
    // lists again.
    TablesStale = true;
    EngineOutcome opened;
    if (SrcAliasRBtn->isChecked()) {
        if (SrcAliasLBox->count() == 0) {
            msgbox::plain(this, text(txt::NoAliases));
            return;
        }
        // currentRow() is -1 when the list has no current item; the first alias is taken then. The
        // list is known not to be empty here.
        const int row = std::max(SrcAliasLBox->currentRow(), 0);
        m_source = {false, row, QString(), SrcAliasLBox->item(row)->text()};
        opened = m_engine.OpenSourceDatabase(m_source.aliasName, false);
    } else {
        const QString directory = SrcDirLBox->text().trimmed();
        // A directory has no row in the alias lists; -1 equals no row number of the target list.
        m_source = {true, -1, directory};
        opened = m_engine.OpenSourceDatabase(directory, true);
    }
    // The outcome is shown whether or not the source opened; the page changes only on success.
    showOutcome(this, opened);
    if (opened)
        ShowPage(TargetPage);
}

void TUpsizingForm::nextFromTarget()
{
    if (TgtAliasLBox->count() == 0) {
        msgbox::plain(this, text(txt::NoAliases));
        return;
    }
    const int row = std::max(TgtAliasLBox->currentRow(), 0);
    const QString alias = TgtAliasLBox->item(row)->text();
    // Repeats the test of markTargetAliases(), because grey aliases can still be selected or
    // double-clicked.
    if (!targetAllowed(m_engine.config(), m_source, row, alias)) {
        msgbox::plain(this, text(5300));
        return;
    }
    const EngineOutcome opened = m_engine.OpenTargetDatabase(alias);
    showOutcome(this, opened);
    if (!opened)
        return;
    ShowPage(TablesPage);
    // Opening a target starts a new report, so rows from an earlier run do not carry over. The old
    // one is closed and released before the new one is made.
    if (m_report)
        m_report->close();
    m_report.reset();
    try {
        auto report = std::make_unique<TransferReport>(m_engine.state(), m_schema);
        report->CreateReportTable();
        // Handed over only once its table exists. If creating it throws, m_report stays null and
        // UpsizeBtnClick() does not start a run.
        m_report = std::move(report);
    } catch (const EngineError &e) {
        msgbox::info(this, text(txt::Title), e.text(), msgbox::Icon::Warning);
    }
}

void TUpsizingForm::loadAvailableTables()
{
    m_tables = {};
    if (EngineDatabase *source = m_engine.state().SourceDatabase.get()) {
        try {
            m_tables.available = source->tableNames();
        } catch (const EngineError &e) {
            msgbox::info(this, text(txt::Title), e.text(), msgbox::Icon::Warning);
        }
    }
    // Plain comparison puts capitals before small letters, unlike the alias lists: "Zoo" comes
    // before "apple".
    std::sort(m_tables.available.begin(), m_tables.available.end());
    // Cleared even when reading the names failed, so a return to this page does not repeat the
    // attempt; nextFromSource() sets it again.
    TablesStale = false;
}

void TUpsizingForm::showTableLists()
{
    const auto refill = [](QListWidget *list, const QStringList &items) {
        // The selection is remembered by text, since rows shift when items move. With A, B, C and
        // B selected, removing A puts B in row 0, and it is still selected. This has to be read
        // before clear() empties the list.
        const QList<int> keep = selectedRows(list);
        const QStringList before = itemsOf(list);
        QStringList wasSelected;
        for (int r : keep)
            wasSelected << before.value(r);
        list->clear();
        list->addItems(items);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(wasSelected.contains(list->item(i)->text()));
    };
    refill(TblLeftLBox, m_tables.available);
    refill(TblRightLBox, m_tables.selected);
    TblIncBtn->setEnabled(!m_tables.available.isEmpty());
    TblIncAllBtn->setEnabled(!m_tables.available.isEmpty());
    TblExcBtn->setEnabled(!m_tables.selected.isEmpty());
    TblExcAllBtn->setEnabled(!m_tables.selected.isEmpty());
    // A list that has items but lost its selection gets its first row, so the include and exclude
    // buttons have something to work on.
    for (QListWidget *list : {TblLeftLBox, TblRightLBox})
        if (list->count() > 0 && list->selectedItems().isEmpty())
            list->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

void TUpsizingForm::TblIncBtnClick()
{
    // The rows can be used as positions in m_tables.available because showTableLists() fills the
    // list from it in the same order. The result is the row to select next, negative for none.
    const int select = m_tables.include(selectedRows(TblLeftLBox));
    // The moved items leave the left list; what stayed keeps its selection.
    TblLeftLBox->clearSelection();
    // Rebuilds the items, so the row returned by include() can only be selected afterwards; it
    // replaces the first row chosen as a fallback.
    showTableLists();
    if (select >= 0)
        TblLeftLBox->setCurrentRow(select, QItemSelectionModel::ClearAndSelect);
}

void TUpsizingForm::TblExcBtnClick()
{
    const int select = m_tables.exclude(selectedRows(TblRightLBox));
    TblRightLBox->clearSelection();
    showTableLists();
    if (select >= 0)
        TblRightLBox->setCurrentRow(select, QItemSelectionModel::ClearAndSelect);
}

void TUpsizingForm::TblIncAllBtnClick()
{
    m_tables.includeAll();
    showTableLists();
}

void TUpsizingForm::TblExcAllBtnClick()
{
    m_tables.excludeAll();
    showTableLists();
}

void TUpsizingForm::nextFromTables()
{
    if (m_tables.selected.isEmpty())
        return;
    QStringList typeItems;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const EngineOutcome loaded = m_schema.LoadSchema(m_tables.selected, &typeItems,
                                                     [this](const QString &table) { return TPasswordForm::ask(table, this); });
    // Restored before any message box opens, so the user does not answer it under the wait cursor.
    QApplication::restoreOverrideCursor();
    showOutcome(this, loaded);
    // Loading can succeed and still yield no table when the chosen files were unusable. The
    // reasons are joined into one warning, a line each, and the tables page stays open.
    if (loaded && m_schema.TableCount == 0 && !m_schema.UnusableTables.isEmpty()) {
        // Nothing to move: say why of each file.
        QStringList why;
        for (const auto &[file, reason] : std::as_const(m_schema.UnusableTables))
            why << reason;
        showOutcome(this, EngineOutcome::warning(why.join(QLatin1Char('\n'))));
    }
    if (!loaded || m_schema.TableCount == 0)
        return;
    // Refilled after each load, as the target may have changed since. Each item carries the type's
    // code as data beside its visible name.
    FldTgtTypeCBox->clear();
    for (const FieldTypeDesc &type : m_editor.targetTypes())
        FldTgtTypeCBox->addItem(type.name, type.code);
    ShowPage(InspectPage);
}

void TUpsizingForm::fillInspectionGrid()
{
    ModTablesGrid->clearContents();
    // Grid row t shows TableMappings[t], and ModDoItemBtnClick() turns the current row back into
    // that index, so the grid must not be sorted.
    ModTablesGrid->setRowCount(m_schema.TableCount);
    for (int t = 0; t < m_schema.TableCount; ++t) {
        const QStringList cells = inspectionRow(m_schema.TableMappings[t]);
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // The name column is the grid's fixed column.
            if (c == 0)
                item->setBackground(palette().color(QPalette::Button));
            ModTablesGrid->setItem(t, c, item);
        }
    }
    // Starts on column 1, so the button opens the first table's fields at once; on column 0 it
    // would do nothing.
    if (m_schema.TableCount > 0)
        ModTablesGrid->setCurrentCell(0, 1);
}

void TUpsizingForm::ModDoItemBtnClick()
{
    const int row = ModTablesGrid->currentRow();
    const int column = ModTablesGrid->currentColumn();
    if (row < 0 || row >= m_schema.TableCount || column < 1)
        return;
    CurrentTable = row;
    const TTableMapping &m = m_schema.TableMappings.at(CurrentTable);
    FldSrcTblNameEdit->setText(m.sourceName());
    FldTgtTblNameEdit->setText(m.TgtDisplayName);
    QStringList names;
    for (const FieldDesc &f : m.SrcFields)
        names << f.name;
    // The field number belongs to the table shown before and means nothing in the new one, so it
    // is reset before a field is shown.
    m_shownField = -1;
    {
        // Clearing and refilling the list would signal row changes while it is half filled. The
        // block ends with these braces, and FldNameLBoxClick() is then called once by hand.
        const QSignalBlocker block(FldNameLBox);
        fillList(FldNameLBox, names, 0);
    }
    FldNameLBoxClick();
    switch (column) {
    case 1:
        ShowPage(FieldsPage);
        break;
    case 2:
        // A table without target indexes has no index page to show, so the inspection page stays.
        if (!m.TgtIndexes.isEmpty())
            ShowPage(IndexesPage, 0);
        break;
    default:
        msgbox::info(this, text(txt::Title), m.LinksVerified ? text(5302) : m.LinkProblem, msgbox::Icon::Information);
        break;
    }
}

void TUpsizingForm::setUpsizeHandler(UpsizeHandler handler)
{
    m_upsize = std::move(handler);
    // The constructor shows the first page before a handler can be set, so the button's state is
    // worked out again here instead of waiting for the next page change.
    UpsizeBtn->setEnabled(pageRule(m_page).upsize && bool(m_upsize));
}

void TUpsizingForm::UpsizeBtnClick()
{
    // The run writes into the report, which opening the target created.
    if (m_page != InspectPage || !m_upsize || !m_report)
        return;
    // Shown before the run starts: closeEvent() refuses to close the window while this page is
    // current.
    ShowPage(ProgressPage);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString stoppedBy;
    // An exception caught here ends the run but not the wizard, so the wait cursor is restored and
    // the report page shown as after a full run. The message waits until then and appears over the
    // report.
    try {
        m_upsize(*this);
    } catch (const EngineError &e) {
        stoppedBy = e.text();
    } catch (const std::exception &e) {
        stoppedBy = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    // The report shows what was done before an error stopped the run.
    ShowPage(ReportPage);
    if (!stoppedBy.isEmpty())
        msgbox::error(this, stoppedBy);
}

void TUpsizingForm::setProgressMaximum(int maximum)
{
    // A negative maximum becomes 0. Qt draws the resulting range of 0 to 0 as a busy bar without a
    // percentage.
    PrgPercentGauge->setRange(0, std::max(maximum, 0));
}

void TUpsizingForm::setProgress(int value)
{
    // QProgressBar ignores a value outside its range, which would leave the bar standing short of
    // the end. Clamped, a value of 12 with a maximum of 10 shows 10.
    PrgPercentGauge->setValue(std::clamp(value, PrgPercentGauge->minimum(), PrgPercentGauge->maximum()));
}

int TUpsizingForm::progress() const
{
    return PrgPercentGauge->value();
}

void TUpsizingForm::showStep(const QString &step)
{
    PrgInfoLbl->setText(step);
    // The run is called directly from the button's click and holds up the event loop, so the text
    // is painted at once instead of when events are next handled.
    PrgInfoLbl->repaint();
}

void TUpsizingForm::fillReportGrid()
{
    RptReportGrid->clearContents();
    // Without a report the grid is emptied to zero rows and the write button below is disabled.
    const QList<ReportRow> rows = m_report ? m_report->rows() : QList<ReportRow>{};
    RptReportGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList values = rows.at(r).values();
        for (int c = 0; c < values.size(); ++c)
            RptReportGrid->setItem(r, c, new QTableWidgetItem(values.at(c)));
    }
    RptWriteBtn->setEnabled(m_report != nullptr);
}

} // namespace vess
