/*
 * Describes a quantity-and-price line dialog as data instead of building widgets. The returned
 * LineForm lists the fields and carries a callback that reads the two typed fields by name,
 * converts them and asks the document's own function for the cells. The field names in the list
 * and in the callback must therefore stay equal.
 */
#include "PricedLineForm.h"

#include "ConversionText.h"
#include "MessageService.h"
#include "NumberText.h"

LineForm pricedLineForm(const PricedLine &line, const PickedBatch &batch, const BatchTotals &totals)
{
    // Batch and cells function are captured by value, because the callback outlives this call and
    // its reference parameters.
    const auto cells = [batch, cells = line.cells](LineDialog &d) -> std::optional<QStringList> {
        const QString quantityText = d.text(QStringLiteral("bsSkinEdit1")).trimmed();
        const QString priceText = d.text(QStringLiteral("bsSkinEdit2")).trimmed();
        bool wholeNumber = false;
        const int quantity = quantityText.toInt(&wholeNumber);
        const std::optional<double> price = numbertext::parse(priceText);
        // No line results unless both values convert; a bad quantity is reported ahead of a bad
        // price.
        if (!wholeNumber || !price) {
            msgbox::error(&d, wholeNumber ? NotANumber(priceText).message()
                                          : conversion::boxText(conversion::notAWholeNumber(quantityText)));
            return std::nullopt;
        }
        return cells(batch, quantity, *price);
    };
    // Designated initialisers must follow the order in which LineForm declares its members.
    return {.objectName = line.objectName,
            .caption = line.caption,
            .group = line.group,
            .fields = {LineField::shown(QStringLiteral("型号：  "), QStringLiteral("lbl2"), batch.model),
                       LineField::shown(QStringLiteral("品牌：  "), QStringLiteral("lbl4"), batch.company),
                       LineField::typed(line.quantityCaption, QStringLiteral("bsSkinEdit1"), typednumber::Kind::Whole),
                       LineField::typed(line.priceCaption, QStringLiteral("bsSkinEdit2"), typednumber::Kind::Decimal),
                       LineField::shown(QStringLiteral("库存总数：       "), QStringLiteral("bsSkinStdLabel4"),
                                        totals.stockText()),
                       LineField::shown(QStringLiteral("进货平均价：        "), QStringLiteral("bsSkinStdLabel6"),
                                        totals.averageCostText())},
            .minimumSize = {340, 220},
            .emptyText = line.emptyText,
            .line = cells};
}
