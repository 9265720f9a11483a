#pragma once

#include "report/ReportDocument.h"

// The printed login log: the company's name, the title, the print date and
// the page numbers above three boxed columns of the listed logins.
class TTips_print : public report::ReportDocument
{
public:
    static const QString layoutPath; // Report/Tips_print.json

    TTips_print(const QList<QVariantMap> &rows, const QString &companyName);
};
