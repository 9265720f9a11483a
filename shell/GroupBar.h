#pragma once

#include <QList>
#include <QWidget>

class QToolButton;
class QVBoxLayout;
class TGroupBar;

// One collapsible group of the navigator: a header that opens and closes it
// and the items shown below the header while it is open.
class TGroupBarGroup : public QWidget
{
    Q_OBJECT
public:
    QString caption() const;
    bool isOpen() const { return m_open; }
    QToolButton *header() const { return m_header; }
    void addItem(QWidget *item);
    QList<QWidget *> items() const { return m_items; }

    // Opening closes the other groups of the bar.
    void setOpen(bool open);

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class TGroupBar;
    TGroupBarGroup(TGroupBar *bar, const QString &caption);
    void showOpen(bool open);

    TGroupBar *m_bar;
    QToolButton *m_header;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QList<QWidget *> m_items;
    bool m_open = false;
};

// A bar of collapsible groups of which at most one is open.
class TGroupBar : public QWidget
{
    Q_OBJECT
public:
    explicit TGroupBar(QWidget *parent = nullptr);

    TGroupBarGroup *addGroup(const QString &objectName, const QString &caption);
    QList<TGroupBarGroup *> groups() const { return m_groups; }
    TGroupBarGroup *group(const QString &objectName) const;
    // The open group, or nullptr.
    TGroupBarGroup *openGroup() const;

Q_SIGNALS:
    void groupOpened(TGroupBarGroup *group);
    void groupClosed(TGroupBarGroup *group);

private:
    friend class TGroupBarGroup;
    void requestOpen(TGroupBarGroup *group, bool open);

    QVBoxLayout *m_layout;
    QList<TGroupBarGroup *> m_groups;
};
