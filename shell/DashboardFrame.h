#pragma once

#include "DashboardPictures.h"
#include "EntryOpener.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class QToolButton;

// One dashboard frame of the main window's centre panel: a picture of its
// area's work flow drawn at 640 x 510 (scaled to the panel), with a button
// over each label. The buttons are the frame's entries of the shell's entry
// table, each opened after its rights test; a button whose window is not
// registered yet stays disabled.
class TDashboardFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pictureWidth = 640;
    static constexpr int pictureHeight = 510;

    QSize sizeHint() const override { return {pictureWidth, pictureHeight}; }

protected:
    // Where an entry's button sits on the picture: an icon with the label
    // under it, or (for a list) a small icon with the label beside it.
    struct Spot {
        const char *objectName;
        QPointF at; // icon centre; for a list, the left end of the line
        pictures::Glyph glyph;
        bool listLine = false;
    };
    struct Picture {
        QString title;          // under the common heading
        QList<Spot> spots;
        QList<QLineF> arrows;   // in picture coordinates
        QList<QRectF> panels;   // light boxes grouping spots
        bool bearing = false;   // the home picture's bearing
    };

    // frameClass names the frame's entries in the table.
    TDashboardFrame(const QString &frameClass, Picture picture, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QTransform pictureToWidget() const;
    void placeButtons();

    struct Placed {
        QToolButton *button;
        QRectF rect; // in picture coordinates
        bool listLine;
    };

    Picture m_picture;
    EntryOpener m_opener;
    QList<Placed> m_buttons;
};
