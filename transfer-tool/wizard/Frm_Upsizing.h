#pragma once

#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "wizard/MappingEditor.h"
#include "wizard/WizardPages.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTextEdit;

namespace vess {

class TransferReport;
class TUpsizingForm;

// What the Upsize button runs: the transfer of every table mapping into the
// open target, writing into form.report() (never null here) and driving the
// progress page through setProgressMaximum, setProgress and showStep. The
// form shows the progress page before and the report page after it; an
// exception that leaves the handler is shown in the error box after that.
using UpsizeHandler = std::function<void(TUpsizingForm &form)>;

// The wizard: eight pages in one notebook, from the choice of source to the
// report, and the row of buttons under them.
class TUpsizingForm : public QWidget
{
    Q_OBJECT
public:
    explicit TUpsizingForm(TransferEngine &engine, QWidget *parent = nullptr);
    ~TUpsizingForm() override;

    void ShowPage(int page, int index = 0);
    bool ConfirmExit();
    int currentPage() const { return m_page; }
    int helpContext() const { return m_helpContext; }

    TransferEngine &engine() { return m_engine; }
    SchemaLoader &schema() { return m_schema; }
    // The report of the open target; null before a target was opened.
    TransferReport *report() { return m_report.get(); }

    // The run behind the Upsize button; without one the button stays off.
    void setUpsizeHandler(UpsizeHandler handler);
    // For the run: the progress page's gauge and current step.
    void setProgressMaximum(int maximum);
    void setProgress(int value);
    int progress() const;
    void showStep(const QString &step);

    void BackBtnClick();
    void NextBtnClick();
    void UpsizeBtnClick();
    void ModDoItemBtnClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildSourcePage();
    QWidget *buildTargetPage();
    QWidget *buildTablesPage();
    QWidget *buildInspectPage();
    QWidget *buildFieldsPage();
    QWidget *buildIndexesPage();
    QWidget *buildProgressPage();
    QWidget *buildReportPage();
    void setDefaultButton(QPushButton *button);

    void ExitBtnClick();
    void HelpBtnClick();
    void SrcModeClick();
    void TgtAliasLBoxClick();
    void markTargetAliases();
    void nextFromSource();
    void nextFromTarget();
    void nextFromTables();
    void loadAvailableTables();
    void showTableLists();
    void TblIncBtnClick();
    void TblExcBtnClick();
    void TblIncAllBtnClick();
    void TblExcAllBtnClick();
    void fillInspectionGrid();
    void fillReportGrid();

    // Pages 4 and 5.
    void FldNameLBoxClick();
    void clearCheckControls();
    void commitTableName();
    void commitFieldName();
    void FldTgtTypeCBoxChange(int item);
    void FldTgtReqCBoxChange(int item);
    void FldTgtMinMaxDefEditExit(QLineEdit *box, CheckValue which);
    void ShowIndexPage(int k);
    void commitIndexName();
    void showIndexLists(int leftSelect, int rightSelect);
    void UpdateIndexButtons(bool apply);
    void IdxIncBtnClick();
    void IdxIncAllBtnClick();
    void IdxExcBtnClick();
    void IdxExcAllBtnClick();
    // IdxUpBtnClick and IdxDownBtnClick.
    void moveKeyField(bool up);

    TransferEngine &m_engine;
    SchemaLoader m_schema;
    MappingEditor m_editor;
    std::unique_ptr<TransferReport> m_report;
    UpsizeHandler m_upsize;

    // Wizard state.
    int m_page = -1;
    int m_helpContext = 1001;
    bool TargetPageSeen = false;
    bool TablesStale = true;
    int CurrentTable = 0;
    int CurrentIndex = 0;
    int IndexCount = 0;
    int CurrentCheck = -1;
    int m_shownField = -1;  // the field page 4 shows, which its edits go to
    bool m_exitConfirmed = false;
    SourceChoice m_source;
    TableLists m_tables;
    IndexFieldLists m_indexLists;

    QStackedWidget *ExpertNbk;
    QPushButton *HelpBtn, *BackBtn, *NextBtn, *ExitBtn, *UpsizeBtn;
    QPushButton *m_defaultButton = nullptr;
    // Page 0.
    QRadioButton *SrcAliasRBtn, *SrcDirRBtn;
    QStackedWidget *SrcSelectNbk, *SrcHelpNbk;
    QListWidget *SrcAliasLBox;
    QLineEdit *SrcDirLBox;
    // Page 1.
    QListWidget *TgtAliasLBox;
    // Page 2.
    QListWidget *TblLeftLBox, *TblRightLBox;
    QPushButton *TblIncBtn, *TblIncAllBtn, *TblExcBtn, *TblExcAllBtn;
    // Page 3.
    QTableWidget *ModTablesGrid;
    QPushButton *ModDoItemBtn;
    // Page 4.
    QListWidget *FldNameLBox;
    QLineEdit *FldSrcTblNameEdit, *FldSrcTypeEdit, *FldSrcReqEdit, *FldSrcMinEdit, *FldSrcMaxEdit, *FldSrcDefEdit;
    QLineEdit *FldTgtTblNameEdit, *FldTgtNameEdit, *FldTgtMinEdit, *FldTgtMaxEdit, *FldTgtDefEdit;
    QComboBox *FldTgtTypeCBox, *FldTgtReqCBox;
    // Page 5.
    QLineEdit *IdxTgtNameEdit;
    QTextEdit *IdxOriginMemo;
    QListWidget *IdxLeftLBox, *IdxRightLBox;
    QPushButton *IdxIncBtn, *IdxIncAllBtn, *IdxExcBtn, *IdxExcAllBtn, *IdxUpBtn, *IdxDownBtn;
    // Pages 6 and 7.
    QProgressBar *PrgPercentGauge;
    QLabel *PrgInfoLbl;
    QTableWidget *RptReportGrid;
    QPushButton *RptWriteBtn;
};

} // namespace vess
