#pragma once

#include "ModelCatalogue.h"

#include <QDialog>
#include <QMap>

class Database;
class QLineEdit;

// The shared form of the three model dialogs: twelve edits, "确定" and
// "取消". The brand, currency and drawing number come from their pickers;
// a cancelled pick leaves the edit as it was.
class TModelDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Add, Modify, AddToGroup };

    TModelDialog(Mode mode, Database &db, const ModelRow &remembered, QWidget *parent);

    Mode mode() const { return m_mode; }
    // The model the dialog works on (the edit dialog's after each save).
    const ModelRow &rememberedModel() const { return m_remembered; }
    QLineEdit *edit(ModelColumn column) const { return m_edits.value(column); }
    ModelRow typedRow() const;

    void okButtonClick();     // 确定
    void cancelButtonClick(); // 取消
    // A double-click on the brand, currency or drawing-number edit.
    void pickInto(ModelColumn column);

Q_SIGNALS:
    // The edit dialog replaced a model.
    void modelReplaced(const ModelRow &before, const ModelRow &after);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool save();
    // Texts empty, numbers "0.00"; the drawing number too when asked.
    void resetEdits(bool drawingNumberToo);

    Mode m_mode;
    Database &m_db;
    ModelRow m_remembered;
    QMap<ModelColumn, QLineEdit *> m_edits;
    QList<ModelColumn> m_enterOrder;
};

// "添加型号": a new model in a group of its own.
class TAddModel_Frm : public TModelDialog
{
    Q_OBJECT
public:
    explicit TAddModel_Frm(QWidget *parent = nullptr); // on dm->Database1
    explicit TAddModel_Frm(Database &db, QWidget *parent = nullptr);
};

// "修改型号": replaces the remembered model, keeping its group.
class TAddModify_Frm : public TModelDialog
{
    Q_OBJECT
public:
    explicit TAddModify_Frm(const ModelRow &remembered, QWidget *parent = nullptr);
    TAddModify_Frm(Database &db, const ModelRow &remembered, QWidget *parent = nullptr);
};

// "添加对换型号": a new model in the remembered model's group.
class TAddChangeModel_Frm : public TModelDialog
{
    Q_OBJECT
public:
    explicit TAddChangeModel_Frm(const ModelRow &remembered, QWidget *parent = nullptr);
    TAddChangeModel_Frm(Database &db, const ModelRow &remembered, QWidget *parent = nullptr);
};

// "图片显示": the picture of the remembered drawing number, or nothing.
class TModelPicture_Frm : public QDialog
{
    Q_OBJECT
public:
    explicit TModelPicture_Frm(const QString &drawingNo, QWidget *parent = nullptr);
    bool hasPicture() const { return m_hasPicture; }

private:
    bool m_hasPicture = false;
};
