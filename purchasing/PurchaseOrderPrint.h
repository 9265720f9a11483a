#pragma once

#include "report/ReportDocument.h"

class Database;

// The printed order, as 订货单 or as 发货单 (a delivery note made from the
// order): the saved draft of one number, never the grid. Values as the
// inquiry's print, and sumTotal, the sum of the amounts.
class PurchaseOrderPrint : public report::ReportDocument
{
public:
    enum class Layout { Order, DeliveryNote };

    static QString layoutPath(Layout layout);

    // The draft's rows in line order, none when the draft is gone. Throws DbError.
    static report::ReportData read(Database &db, const QString &orderid);

    PurchaseOrderPrint(Layout layout, const report::ReportData &data);
};
