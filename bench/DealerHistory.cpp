/*
 * Builds a bearing dealer's trading history in memory from a scale and a seed. generate() lays
 * down models, stock keys and parties, then dated receipts with their lots, and decides how much
 * of each lot is gone. That outflow is cut into lines that draw the lots oldest first; the sales
 * among them are grouped into bills, and settlements, loans and balances are derived last. Records
 * refer to each other by index into the history's vectors, so those vectors must not be reordered
 * once indexed. Two random engines run through all steps, which makes the order of the draws part
 * of the result.
 */
#include "DealerHistory.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace {

using Rng = std::mt19937_64;

double uniform(Rng &rng, double lo, double hi)
{
    // The distribution is made anew for each call, so no state outlives the call except in the
    // engine.
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

int uniformInt(Rng &rng, int lo, int hi)
{
    // Both ends are included, and lo must not exceed hi, or the distribution is undefined.
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

bool chance(Rng &rng, double p)
{
    // Draws a number whatever p is, so setting a share to 0 does not by itself shift the draws
    // that follow.
    return uniform(rng, 0, 1) < p;
}

double round2(double v)
{
    return std::round(v * 100) / 100;
}

// Rounds up with the probability of the fraction, so that many small shares
// still add up to their sum.
int roundAtRandom(Rng &rng, double v)
{
    // For example, 2.3 becomes 2 with probability 0.7 and 3 with probability 0.3, which averages
    // 2.3.
    const double whole = std::floor(v);
    return int(whole) + (chance(rng, v - whole) ? 1 : 0);
}

std::vector<double> zipfWeights(int n, double exponent)
{
    // The weights are not normalised, since std::discrete_distribution divides by their sum. With
    // exponent 1 they run 1, 0.5, 0.333; with exponent 0 all are equal.
    std::vector<double> w(n);
    for (int i = 0; i < n; ++i)
        w[i] = 1.0 / std::pow(i + 1, exponent);
    return w;
}

template<typename T>
const T &pick(Rng &rng, const std::vector<T> &from)
{
    return from[uniformInt(rng, 0, int(from.size()) - 1)];
}

QStringList utf8(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *s : list)
        result << QString::fromUtf8(s);
    return result;
}

// --- models -------------------------------------------------------------

struct Family {
    const char *bearingClass;
    QStringList series;
    // makeModels makes one model per suffix and code, so a family with an empty list would yield
    // no models at all.
    QStringList suffixes;
    double priceFactor;
};

const std::vector<Family> &families()
{
    static const std::vector<Family> all{
        {"深沟球", utf8({"60", "62", "63", "64", "160", "618", "619"}), utf8({"", "-2RS", "-ZZ", "-2Z/C3", "N"}), 1.0},
        {"圆柱滚子", utf8({"NU2", "NU3", "NJ2", "NJ3", "NUP2", "N2", "N3"}), utf8({"E", "EM", "ECP", "ECJ"}), 2.2},
        {"调心滚子", utf8({"222", "223", "213", "230", "231"}), utf8({"CA/W33", "CC/W33", "E", "K"}), 3.5},
        {"圆锥滚子", utf8({"302", "303", "322", "313", "320"}), utf8({"", "X", "J2"}), 1.6},
        {"角接触", utf8({"72", "73", "70"}), utf8({"B", "BECBP", "AC", "C"}), 2.0},
        {"推力球", utf8({"511", "512", "513", "514"}), utf8({""}), 1.2},
        {"外球面", utf8({"UC2", "UCP2", "UCF2", "UCFL2"}), utf8({""}), 1.4},
    };
    return all;
}

// Bore codes 00 to 03 are 10, 12, 15 and 17 mm; from 04 on, five times the code.
int boreOf(int code)
{
    static const int small[] = {10, 12, 15, 17};
    // The code must not be negative. Code 3 gives 17 and code 4 gives 20, so the bores keep rising
    // across the switch.
    return code < 4 ? small[code] : code * 5;
}

// Makes every designation first, whatever the count, and only then shuffles and cuts or extends
// the list. A different count therefore leaves the draws in this function unchanged.
std::vector<BearingModel> makeModels(Rng &rng, int count)
{
    std::vector<BearingModel> all;
    for (const Family &f : families()) {
        for (const QString &series : f.series) {
            for (int code = 0; code < 60; ++code) {
                for (const QString &suffix : f.suffixes) {
                    const int bore = boreOf(code);
                    // The price grows faster than the bore: 20 mm gives about 12 and 100 mm about
                    // 85, before the family factor and the random spread.
                    const double price = f.priceFactor * (6 + 0.05 * std::pow(bore, 1.6)) * uniform(rng, 0.85, 1.2);
                    // The code is padded to two digits, so series 62 with code 4 and suffix -2RS
                    // reads 6204-2RS.
                    all.push_back({series + QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')) + suffix,
                                   QString::fromUtf8(f.bearingClass), bore, round2(price)});
                }
            }
        }
    }
    // Popularity follows the position in this list, so without the shuffle the first family would
    // hold all the best sellers.
    std::shuffle(all.begin(), all.end(), rng);
    // Beyond the designations there are, variants of the same ones.
    const int designations = int(all.size());
    // The modulo picks from the original designations only, so a variant never gets a second -V
    // suffix: with D designations, index D becomes model 0 with -V1 and index 2D model 0 with -V2.
    // The model is copied before push_back, which may move the vector's storage.
    for (int i = designations; i < count; ++i) {
        BearingModel m = all[i % designations];
        m.name += QStringLiteral("-V%1").arg(i / designations);
        all.push_back(m);
    }
    // Shortens the list when fewer models are wanted than there are designations; otherwise the
    // size is already right.
    all.resize(count);
    return all;
}

// --- parties ------------------------------------------------------------

const QStringList &regions()
{
    static const QStringList all = utf8({"华东", "华南", "华北", "东北", "西南", "西北", "华中", "江苏", "浙江", "山东",
                                         "河北", "广东", "上海", "天津", "重庆", "武汉", "长沙", "郑州", "沈阳", "洛阳",
                                         "无锡", "宁波", "青岛", "大连"});
    return all;
}

// Walks a shuffled list of all region, industry and suffix combinations, so names are used up
// without repeats before any number is added. The three lists must not be empty, as n is taken
// modulo their product.
std::vector<Party> makeParties(Rng &rng, int count, const QStringList &industries, const QStringList &suffixes,
                               const QString &idPrefix, const QDate &firstDay)
{
    struct Combination {
        int region, industry, suffix;
    };
    std::vector<Combination> combinations;
    for (int r = 0; r < regions().size(); ++r)
        for (int i = 0; i < industries.size(); ++i)
            for (int s = 0; s < suffixes.size(); ++s)
                combinations.push_back({r, i, s});
    std::shuffle(combinations.begin(), combinations.end(), rng);

    static const QStringList streets = utf8({"建设路", "人民路", "解放路", "工业园区", "中山路", "经济开发区"});
    std::vector<Party> parties;
    QSet<QString> taken;
    for (int n = 0; int(parties.size()) < count; ++n) {
        const Combination &c = combinations[n % combinations.size()];
        // Six industries and four suffixes with the 24 regions make 576 combinations, so n = 576
        // starts round 1 and puts a 2 before the suffix.
        const int round = n / int(combinations.size());
        Party p;
        p.region = regions().at(c.region);
        p.industry = industries.at(c.industry);
        p.name = p.region + p.industry + (round > 0 ? QString::number(round + 1) : QString()) + suffixes.at(c.suffix);
        // The parts are joined without a separator, so different combinations could spell the same
        // name. A repeat is skipped while n moves on, and the loop still ends with the full count.
        if (taken.contains(p.name))
            continue;
        taken.insert(p.name);
        // Counts the parties kept rather than n, so skipped names leave no gaps in the ids. Three
        // digits are the minimum width; party 1000 gets four.
        p.id = idPrefix + firstDay.toString(QStringLiteral("yyyyMMdd"))
               + QStringLiteral("%1").arg(parties.size() + 1, 3, 10, QLatin1Char('0'));
        p.telephone = QStringLiteral("0%1-%2").arg(uniformInt(rng, 10, 999)).arg(uniformInt(rng, 20000000, 89999999));
        p.street = p.region + streets.at(uniformInt(rng, 0, int(streets.size()) - 1))
                   + QString::number(uniformInt(rng, 1, 300)) + QString::fromUtf8("号");
        p.taxNumber = QStringLiteral("91%1%2").arg(uniformInt(rng, 100000, 999999)).arg(uniformInt(rng, 1000000, 9999999));
        p.bankName = QString::fromUtf8("中国工商银行") + p.region + QString::fromUtf8("支行");
        p.bankAccount = QStringLiteral("6222%1%2").arg(uniformInt(rng, 10000000, 99999999)).arg(uniformInt(rng, 1000, 9999));
        parties.push_back(p);
    }
    return parties;
}

// Numbers of the documents of a day: prefix, yyyyMMdd, a daily sequence.
class DailyNumbers
{
public:
    explicit DailyNumbers(const QString &prefix)
        : m_prefix(prefix)
    {
    }
    QString next(const QDate &day)
    {
        // Only the latest day is remembered, so callers must ask in date order. Going back to an
        // earlier day would start again at 001 and repeat numbers already given.
        if (day != m_day) {
            m_day = day;
            m_sequence = 0;
        }
        return m_prefix + day.toString(QStringLiteral("yyyyMMdd"))
               + QStringLiteral("%1").arg(++m_sequence, 3, 10, QLatin1Char('0'));
    }

private:
    QString m_prefix;
    QDate m_day;
    int m_sequence = 0;
};

// Splits a quantity into parts of at least 1, of random sizes.
std::vector<int> splitQuantity(Rng &rng, int total, int parts)
{
    // Needs 1 <= parts <= total; with more parts than units the result would add up to more than
    // the total.
    std::vector<double> weights(parts);
    double sum = 0;
    for (double &w : weights)
        sum += (w = uniform(rng, 0.3, 1.7));
    // One unit per part is set aside first, and only the rest is shared out by weight.
    const int rest = total - parts;
    std::vector<int> result(parts);
    int given = 0;
    for (int i = 0; i < parts; ++i) {
        // Rounding down may leave units over. Splitting 10 into 3 with weights 1.0, 0.5 and 1.5
        // shares out 7 and gives 3, 2 and 4, which is 9.
        result[i] = 1 + int(rest * weights[i] / sum);
        given += result[i];
    }
    // Hands the units lost to rounding out one by one from the front; the example above ends as 4,
    // 2 and 4.
    for (int i = 0; given < total; i = (i + 1) % parts, ++given)
        ++result[i];
    return result;
}

// Numbers the items in date order, a daily sequence after the prefix.
template<typename T, typename DateOf, typename NumberOf>
void numberByDay(std::vector<T> &items, const QString &prefix, DateOf dateOf, NumberOf numberOf)
{
    // Sorts indexes and not the items, so the items keep their places and indexes into them stay
    // valid. The stable sort lets items of one day be numbered in their existing order. numberOf
    // must return a reference, as the number is written through it.
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return dateOf(items[a]) < dateOf(items[b]); });
    DailyNumbers numbers(prefix);
    for (int i : order)
        numberOf(items[i]) = numbers.next(dateOf(items[i]));
}

} // namespace

const QStringList &DealerHistory::brands()
{
    static const QStringList all = utf8({"SKF", "NSK", "FAG", "NTN", "KOYO", "TIMKEN", "INA", "NACHI", "哈轴", "瓦轴",
                                         "洛轴", "人本"});
    return all;
}

const QStringList &DealerHistory::depots()
{
    static const QStringList all = utf8({"一号库", "二号库", "三号库", "门市部"});
    return all;
}

const QStringList &DealerHistory::staff()
{
    static const QStringList all = utf8({"张三", "李四", "王五", "赵六", "钱七", "孙八"});
    return all;
}

double DealerHistory::brandFactor(int brand) const
{
    // Runs parallel to brands(): a brand added or moved there needs the same change here, or
    // prices shift to other brands and a new last index reads past the end.
    static const double factors[] = {1.0, 0.95, 0.95, 0.9, 0.85, 1.05, 0.9, 0.85, 0.45, 0.45, 0.45, 0.35};
    return factors[brand];
}

// The same scale repeats the same history only with the same standard library, because the
// distributions and std::shuffle may differ between implementations. A draw added to or removed
// from rng changes everything drawn from it afterwards.
DealerHistory DealerHistory::generate(const DealerScale &scale)
{
    DealerHistory h;
    h.scale = scale;
    Rng rng(scale.seed);
    // The documents beside receipts and sales draw on their own numbers, so
    // that they leave the rest of the history as it was.
    Rng side(scale.seed * 0x9E3779B97F4A7C15ULL + 7);
    // Both end days count, hence the + 1: one year reaches back 364 days and makes 365. Years are
    // taken as 365 days, leap years too.
    const QDate firstDay = scale.lastDay.addDays(-365 * scale.years + 1);
    const int days = int(firstDay.daysTo(scale.lastDay)) + 1;

    // Models, their brands and the warehouses that stock them. Popularity
    // falls with the model's place in the (shuffled) list.
    h.models = makeModels(rng, scale.models);
    const std::vector<double> modelWeights = zipfWeights(scale.models, scale.skew);
    std::vector<double> keyWeights;
    h.modelBrands.resize(h.models.size());
    for (int m = 0; m < int(h.models.size()); ++m) {
        std::vector<int> brandOrder(brands().size());
        std::iota(brandOrder.begin(), brandOrder.end(), 0);
        std::shuffle(brandOrder.begin(), brandOrder.end(), rng);
        // Gives one brand with probability 0.375, two with 0.5 and three with 0.125.
        const int brandCount = 1 + (chance(rng, 0.5) ? 1 : 0) + (chance(rng, 0.25) ? 1 : 0);
        for (int j = 0; j < brandCount; ++j) {
            const int brand = brandOrder[j];
            h.modelBrands[m].push_back(brand);
            // Each further brand of a model sells half as much as the one before: 1, 1/2, 1/4.
            const double brandShare = 1.0 / (1 << j);
            // Every model and brand pair is stocked in depot 0. keys and keyWeights must grow
            // together, since the index drawn by weight is used as the index of the key.
            h.keys.push_back({m, brand, 0});
            keyWeights.push_back(modelWeights[m] * brandShare);
            // About a third of the pairs have a second stock in one other depot, with 0.3 of the
            // weight of the first.
            if (chance(rng, 0.35)) {
                h.keys.push_back({m, brand, uniformInt(rng, 1, int(depots().size()) - 1)});
                keyWeights.push_back(modelWeights[m] * brandShare * 0.3);
            }
        }
    }

    h.suppliers = makeParties(rng, scale.suppliers, utf8({"轴承", "精密轴承", "轴承制造", "轴承销售", "传动件", "机电设备"}),
                              utf8({"厂", "有限公司", "进出口公司", "经销部"}), QStringLiteral("su_"), firstDay);
    h.customers = makeParties(rng, scale.customers,
                              utf8({"机电", "机械", "重工", "矿山机械", "纺织机械", "电机", "汽配", "传动", "液压", "五金",
                                    "冶金设备", "水泵", "风机", "农机", "造纸机械", "起重设备"}),
                              utf8({"有限公司", "股份有限公司", "贸易公司", "经销部"}), QStringLiteral("cl_"), firstDay);

    // Goods received: receipts of one to eight lines on random days, each
    // line a lot of a stock chosen by popularity.
    std::vector<int> receiptLines;
    for (int assigned = 0; assigned < scale.lots;) {
        // The last receipt is cut short so that the lots come to exactly scale.lots.
        const int lines = std::min(uniformInt(rng, 1, 8), scale.lots - assigned);
        Receipt r;
        r.date = firstDay.addDays(uniformInt(rng, 0, days - 1));
        h.receipts.push_back(r);
        receiptLines.push_back(lines);
        assigned += lines;
    }
    // receiptLines still follows the order of creation, so an index is sorted and both vectors are
    // read through it.
    std::vector<int> receiptOrder(h.receipts.size());
    std::iota(receiptOrder.begin(), receiptOrder.end(), 0);
    // Everything below relies on receipts being in date order: their daily numbers, and the lots
    // of a stock lying oldest first.
    std::stable_sort(receiptOrder.begin(), receiptOrder.end(),
                     [&h](int a, int b) { return h.receipts[a].date < h.receipts[b].date; });
    std::discrete_distribution<int> keyOf(keyWeights.begin(), keyWeights.end());
    const std::vector<double> supplierWeights = zipfWeights(scale.suppliers, scale.skew);
    std::discrete_distribution<int> supplierOf(supplierWeights.begin(), supplierWeights.end());
    std::discrete_distribution<int> packOf({3, 3, 2, 2, 1, 0.5});
    static const int packs[] = {10, 20, 30, 50, 100, 200};
    std::vector<Receipt> ordered;
    DailyNumbers stocknos(QStringLiteral("ST_"));
    DailyNumbers transferIns(QStringLiteral("ms_"));
    std::vector<std::vector<int>> lotsOfKey(h.keys.size());
    for (int index : receiptOrder) {
        Receipt r = h.receipts[index];
        // A transfer in takes its number from a sequence of its own, and further down it gets no
        // purchase return, payment or payable.
        r.transferIn = chance(side, scale.transferInShare);
        r.stockno = r.transferIn ? transferIns.next(r.date) : stocknos.next(r.date);
        r.supplier = supplierOf(rng);
        r.taskman = uniformInt(rng, 0, int(staff().size()) - 1);
        for (int stid = 1; stid <= receiptLines[index]; ++stid) {
            StockLot lot;
            lot.key = keyOf(rng);
            // The index the receipt will have in date order, as it is appended to ordered only
            // after its lots.
            lot.receipt = int(ordered.size());
            lot.stid = stid;
            lot.received = packs[packOf(rng)];
            // A list price of 100 with brand factor 0.45 gives a purchase price between 40.5 and
            // 49.5. The cost price then lies up to 5 % above it.
            lot.inprice = round2(h.modelOf(lot.key).listPrice * h.brandFactor(h.keys[lot.key].brand) * uniform(rng, 0.9, 1.1));
            lot.pricecost = round2(lot.inprice * uniform(rng, 1.0, 1.05));
            // Receipts are visited by date, so each of these lists ends up oldest first, which the
            // drawing of lots depends on.
            lotsOfKey[lot.key].push_back(int(h.lots.size()));
            h.lots.push_back(lot);
        }
        ordered.push_back(r);
    }
    h.receipts = std::move(ordered);

    // Most lots are sold out, oldest first; the oldest open lot of a stock is
    // often partly sold.
    std::vector<int> sold(h.keys.size(), 0);
    qint64 soldTotal = 0;
    for (int k = 0; k < int(h.keys.size()); ++k) {
        const std::vector<int> &own = lotsOfKey[k];
        // Five lots with an open share of 0.25 give 1.25, so one or two stay open. The newest lots
        // are the open ones, and the cap keeps emptied from going negative.
        const int open = std::min(int(own.size()), roundAtRandom(rng, own.size() * scale.openShare));
        const int emptied = int(own.size()) - open;
        for (int i = 0; i < int(own.size()); ++i) {
            StockLot &lot = h.lots[own[i]];
            lot.left = i < emptied ? 0 : lot.received;
            // Only the oldest open lot may be partly sold, as a newer lot is not touched while an
            // older one still has goods. At least one piece stays, and the lot may also remain
            // whole.
            if (i == emptied && chance(rng, 0.6))
                lot.left = uniformInt(rng, 1, lot.received);
            sold[k] += lot.received - lot.left;
        }
        soldTotal += sold[k];
    }

    // Some of what left a lot went back to its supplier soon after it came:
    // the rest was drawn by the lines below.
    for (int l = 0; l < int(h.lots.size()); ++l) {
        StockLot &lot = h.lots[l];
        const int out = lot.received - lot.left;
        const Receipt &r = h.receipts[lot.receipt];
        if (r.transferIn || out < 2 || !chance(side, scale.purchaseReturnShare))
            continue;
        // At most half goes back: of 5 gone, 1 or 2 are returned and at least 3 are left to be
        // drawn. So a lot that goods left keeps a positive quantity for the lines, which the walk
        // over the lots needs.
        lot.returned = uniformInt(side, 1, out / 2);
        sold[lot.key] -= lot.returned;
        soldTotal -= lot.returned;
        h.purchaseReturns.push_back({l, lot.returned, std::min(r.date.addDays(uniformInt(side, 1, 20)), scale.lastDay), {}});
    }
    // What the lines must draw from a lot. Over the lots of a stock this adds up to sold for its
    // key, so the walk below cannot run past the last lot.
    const auto drawnOut = [](const StockLot &lot) { return lot.received - lot.left - lot.returned; };

    // The lines drawing the lots of each stock in proportion to what it sold:
    // mostly sales, some transfers out and stocktaking losses. They draw the
    // lots in order; a line is dated between the receipt of the last lot it
    // drew and the next receipt of the stock.
    const double drawingLines = 1 + scale.transferOutShare + scale.stocktakingShare;
    std::vector<SaleLine> lines;
    for (int k = 0; k < int(h.keys.size()); ++k) {
        // Also skips stocks without lots, and keeps the clamp below from getting an upper bound
        // under its lower one, as well as a division by a zero total.
        if (sold[k] == 0)
            continue;
        // The cap at sold[k] gives splitQuantity at least one unit per part; the floor of 1 makes
        // sure that whatever was sold is drawn by some line.
        const int count =
            std::clamp(roundAtRandom(rng, double(scale.salesLines) * drawingLines * sold[k] / soldTotal), 1, sold[k]);
        const std::vector<int> &own = lotsOfKey[k];
        const BearingModel &model = h.modelOf(k);
        const double brand = h.brandFactor(h.keys[k].brand);
        // The place in the lots carries over from line to line, so each line goes on where the
        // previous one stopped.
        int position = 0;
        int takenFromCurrent = 0;
        QDate previous;
        for (int quantity : splitQuantity(rng, sold[k], count)) {
            SaleLine line;
            line.key = k;
            line.quantity = quantity;
            line.yesprice = round2(model.listPrice * brand * uniform(rng, 1.15, 1.5));
            // The draws of a line lie together in h.draws, from firstDraw on for drawCount
            // entries, so nothing else may be appended while the line is being built.
            line.firstDraw = int(h.draws.size());
            double profit = 0;
            for (int remaining = quantity; remaining > 0;) {
                const StockLot &lot = h.lots[own[position]];
                // With 10 and 20 to draw from two lots, a line of 15 takes 10 and 5 and leaves
                // position at the second lot with 5 taken. The next line finds 15 available there.
                const int available = drawnOut(lot) - takenFromCurrent;
                const int taken = std::min(available, remaining);
                h.draws.push_back({own[position], taken});
                // Each part is reckoned at the cost of its own lot: 10 pieces costing 9 and 5
                // costing 10, sold at 12, earn 30 + 10 = 40.
                profit += (line.yesprice - lot.pricecost) * taken;
                remaining -= taken;
                takenFromCurrent += taken;
                // Moves on only while the line needs more, so that after the loop position still
                // names the last lot drawn, whose receipt dates the line.
                if (takenFromCurrent == drawnOut(lot) && remaining > 0) {
                    ++position;
                    takenFromCurrent = 0;
                }
            }
            line.drawCount = int(h.draws.size()) - line.firstDraw;
            line.profit = round2(profit);
            const QDate received = h.receipts[h.lots[own[position]].receipt].date;
            const QDate nextReceipt =
                position + 1 < int(own.size()) ? h.receipts[h.lots[own[position + 1]].receipt].date : scale.lastDay;
            QDate day = received.addDays(uniformInt(rng, 0, int(std::max<qint64>(0, received.daysTo(nextReceipt)))));
            // Keeps the dates of a stock from running backwards, so that the order of drawing is
            // also the order in time.
            if (previous.isValid() && day < previous)
                day = previous;
            line.date = std::min(day, scale.lastDay);
            previous = line.date;
            // The step to the next lot that the loop put off. It must come after the dating and
            // before the next line, which would otherwise find nothing available in this lot.
            if (takenFromCurrent == drawnOut(h.lots[own[position]])) {
                ++position;
                takenFromCurrent = 0;
            }
            // The kind is chosen after drawing, so all three kinds use up lots alike. With shares
            // of 0.05 and 0.01 the range is 1.06, and the last 1.00 of it are sales, which keeps
            // the sales near scale.salesLines.
            const double kind = uniform(side, 0, drawingLines);
            if (kind < scale.transferOutShare) {
                h.transfersOut.push_back(line);
                continue;
            }
            if (kind < scale.transferOutShare + scale.stocktakingShare) {
                h.stocktakingLosses.push_back(line);
                continue;
            }
            // A sale that drew one lot still holding goods may have sold more
            // and taken some back into that lot, before the next line drew it.
            const int stillThere = takenFromCurrent > 0 ? drawnOut(h.lots[own[position]]) - takenFromCurrent : 0;
            if (line.drawCount == 1 && stillThere > 0 && chance(side, 2 * scale.salesReturnShare)) {
                // The quantity is what stayed sold, and the returned pieces come on top. They are
                // capped by what later lines draw from this lot: with 20 to draw and 8 taken, up
                // to 8 may have come back, and 16 fit within the 20.
                line.returned = uniformInt(side, 1, std::min(line.quantity, stillThere));
                line.returnDate = std::min(line.date.addDays(uniformInt(side, 0, 7)), scale.lastDay);
            }
            lines.push_back(line);
        }
    }
    numberByDay(h.transfersOut, QStringLiteral("mv_"), [](const SaleLine &l) { return l.date; },
                [](SaleLine &l) -> QString & { return l.document; });
    numberByDay(h.stocktakingLosses, QStringLiteral("In_"), [](const SaleLine &l) { return l.date; },
                [](SaleLine &l) -> QString & { return l.document; });
    numberByDay(h.purchaseReturns, QStringLiteral("RE_"), [](const PurchaseReturn &r) { return r.date; },
                [](PurchaseReturn &r) -> QString & { return r.number; });

    // Bills: the lines of a day in random order, one to eight to a bill.
    std::vector<int> byDay(lines.size());
    std::iota(byDay.begin(), byDay.end(), 0);
    // The stable sort keeps this mixed order within a day; without the shuffle, the lines of a day
    // would stand grouped by stock.
    std::shuffle(byDay.begin(), byDay.end(), rng);
    std::stable_sort(byDay.begin(), byDay.end(), [&lines](int a, int b) { return lines[a].date < lines[b].date; });
    const std::vector<double> customerWeights = zipfWeights(scale.customers, scale.skew);
    std::discrete_distribution<int> customerOf(customerWeights.begin(), customerWeights.end());
    DailyNumbers sellids(QStringLiteral("SE_"));
    h.saleLines.reserve(lines.size());
    for (size_t i = 0; i < byDay.size();) {
        Bill bill;
        bill.date = lines[byDay[i]].date;
        bill.sellid = sellids.next(bill.date);
        bill.customer = customerOf(rng);
        bill.taskman = uniformInt(rng, 0, int(staff().size()) - 1);
        const int size = uniformInt(rng, 1, 8);
        // Only this loop advances i. The first line always matches its own date and size is at
        // least 1, so each bill gets a line and the outer loop ends. A bill is shorter than size
        // when its day runs out.
        for (int seid = 1; seid <= size && i < byDay.size() && lines[byDay[i]].date == bill.date; ++seid, ++i) {
            SaleLine line = lines[byDay[i]];
            // The bill is appended after its lines, so the current size is its index to be.
            line.bill = int(h.bills.size());
            line.seid = seid;
            h.saleLines.push_back(line);
            if (!h.receivableSettled(line.date))
                h.customers[bill.customer].openBalance += round2(line.quantity * line.yesprice);
        }
        h.bills.push_back(bill);
    }
    {
        // Pointers let the numbers be written into the lines themselves. They hold because
        // h.saleLines does not grow while they are in use.
        std::vector<SaleLine *> returned;
        for (SaleLine &line : h.saleLines)
            if (line.returned > 0)
                returned.push_back(&line);
        numberByDay(returned, QStringLiteral("RS_"), [](const SaleLine *l) { return l->returnDate; },
                    [](SaleLine *l) -> QString & { return l->returnNumber; });
    }

    // Settled bills were paid in one receipt, settled goods receipts in one
    // payment, a while after the document.
    for (int b = 0; b < int(h.bills.size()); ++b)
        if (h.receivableSettled(h.bills[b].date))
            h.customerReceipts.push_back({b, h.bills[b].date.addDays(uniformInt(side, 20, kReceivableDays)), {}});
    for (int r = 0; r < int(h.receipts.size()); ++r)
        if (!h.receipts[r].transferIn && h.payableSettled(h.receipts[r].date))
            h.supplierPayments.push_back({r, h.receipts[r].date.addDays(uniformInt(side, 30, kPayableDays)), {}});
    numberByDay(h.customerReceipts, QStringLiteral("sf_"), [](const Settlement &s) { return s.date; },
                [](Settlement &s) -> QString & { return s.number; });
    numberByDay(h.supplierPayments, QStringLiteral("pa_"), [](const Settlement &s) { return s.date; },
                [](Settlement &s) -> QString & { return s.number; });

    // Loans out of a lot soon after it came in; those of the last weeks are
    // still out when the lot holds them.
    std::discrete_distribution<int> borrowerOf(customerWeights.begin(), customerWeights.end());
    // The fraction is dropped, so a small share of few lots can give no loans.
    const int loanCount = int(h.lots.size() * scale.loanShare);
    for (int i = 0; i < loanCount; ++i) {
        Loan loan;
        loan.lot = uniformInt(side, 0, int(h.lots.size()) - 1);
        StockLot &lot = h.lots[loan.lot];
        loan.customer = borrowerOf(side);
        loan.quantity = uniformInt(side, 1, std::min(lot.received, 10));
        loan.taskman = uniformInt(side, 0, int(staff().size()) - 1);
        loan.date = std::min(h.receipts[lot.receipt].date.addDays(uniformInt(side, 0, 30)), scale.lastDay);
        loan.returnDate = loan.date.addDays(uniformInt(side, 3, 45));
        // A loan due after the last day stays out, with an invalid return date, only if the lot
        // can cover it beside the loans already out. With 20 left and 15 lent, a loan of 8 does
        // not fit and comes back on the last day. This keeps lent from exceeding left, even when
        // several loans pick the same lot.
        if (loan.returnDate > scale.lastDay) {
            if (lot.left - lot.lent >= loan.quantity) {
                loan.returnDate = QDate();
                lot.lent += loan.quantity;
            } else {
                loan.returnDate = scale.lastDay;
            }
        }
        h.loans.push_back(loan);
    }
    numberByDay(h.loans, QStringLiteral("lo_"), [](const Loan &l) { return l.date; },
                [](Loan &l) -> QString & { return l.loanid; });
    {
        std::vector<Loan *> back;
        for (Loan &loan : h.loans)
            if (loan.returnDate.isValid())
                back.push_back(&loan);
        numberByDay(back, QStringLiteral("rl_"), [](const Loan *l) { return l->returnDate; },
                    [](Loan *l) -> QString & { return l->returnloanid; });
    }

    // Most customers have a credit limit well above what they owe; the
    // busiest always has one, so postings for it run the credit check.
    for (int c = 0; c < int(h.customers.size()); ++c) {
        Party &customer = h.customers[c];
        customer.openBalance = round2(customer.openBalance);
        // A balance of 1,234,567 gives 8,703,701, rounded up to a limit of 8,710,000. For customer
        // 0 the chance is not drawn at all. Customers passed over keep the limit they were made
        // with.
        if (c == 0 || chance(rng, 0.75))
            customer.creditLimit = std::ceil((customer.openBalance * 3 + 5000000) / 10000) * 10000;
    }
    for (const StockLot &lot : h.lots) {
        const Receipt &r = h.receipts[lot.receipt];
        // Only purchases still unpaid count towards what is owed, less the goods sent back, at the
        // purchase price and not the cost price.
        if (!r.transferIn && !h.payableSettled(r.date))
            h.suppliers[r.supplier].openBalance += round2((lot.received - lot.returned) * lot.inprice);
    }
    // Summing rounded amounts as doubles still leaves tiny errors, so the total is rounded once
    // more.
    for (Party &supplier : h.suppliers)
        supplier.openBalance = round2(supplier.openBalance);
    return h;
}
