#pragma once

#include "ModelCatalogue.h"

#include <QDialog>
#include <QList>
#include <QMap>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "型号对换": searches the model catalogue, shows the interchange group of
// the clicked model and opens the model dialogs. The clicked model belongs
// to this window; its dialogs get a copy.
class TChangeModel_Frm : public QDialog
{
    Q_OBJECT
public:
    explicit TChangeModel_Frm(QWidget *parent = nullptr); // on dm->Database1
    explicit TChangeModel_Frm(Database &db, QWidget *parent = nullptr);

    const ModelRow &rememberedModel() const { return m_remembered; }
    const QList<ModelRow> &resultRows() const { return m_results; }
    const QList<ModelRow> &groupRows() const { return m_group; }

    void searchButtonClick();      // 查询
    void resultGridCellClick(int row);
    void groupGridCellClick(int row);
    QWidget *addModelClick();       // 添加型号
    QWidget *editModelClick();      // 编辑型号
    QWidget *addChangeModelClick(); // 新增对换型号
    QWidget *showPictureClick();    // 显示图形
    void exitButtonClick();

private:
    // The rows below those shown, when the list is scrolled to its end.
    void readNextPage();
    void showGroupRow(int row);
    QWidget *openModeless(QDialog *dialog);
    void modelReplaced(const ModelRow &before, const ModelRow &after);

    Database &m_db;
    ModelRow m_remembered;
    QList<ModelRow> m_results;
    ModelSearch m_searched;  // the criteria of the rows shown
    bool m_allRead = true;   // no further page
    QList<ModelRow> m_group;

    QLineEdit *modelEdit;
    QLineEdit *brandEdit;
    QLineEdit *innerEdit;
    QLineEdit *outerEdit;
    QLineEdit *widthEdit;
    QLineEdit *remarkEdit;
    QRadioButton *exactRadio;
    QRadioButton *fuzzyRadio;
    QTableWidget *resultGrid;
    QTableWidget *groupGrid;
    QMap<ModelColumn, QLabel *> m_groupValues;
    QPushButton *addModelButton;
    QPushButton *addChangeButton;
    QPushButton *editModelButton;
    QPushButton *pictureButton;
};
