#pragma once

#include <QIcon>
#include <QRectF>

class QPainter;

// The pictures of the dashboard frames and the about box, drawn by the
// program itself.
namespace pictures {

enum class Glyph {
    People,   // customers, suppliers, rights
    Document, // quotations, inquiries, orders, bills
    Contract, // a document with a seal
    Return,   // a document going back
    Lend,     // goods going out
    Receive,  // goods coming in
    Stock,    // the warehouse
    Chart,    // rankings and reports
    Company,  // the own company, banks
    Settings, // lookup lists
    Backup,   // the data-transfer tool
    Restore,
    Reset,    // initialisation
    Upgrade,
};

// A tile with the glyph, for a frame button.
QIcon icon(Glyph glyph);

// A rolling bearing seen from the side: rings, cage and balls.
void drawBearing(QPainter &painter, const QRectF &area);

// An arrow from one point to another, head at the end.
void drawArrow(QPainter &painter, const QPointF &from, const QPointF &to);

} // namespace pictures
