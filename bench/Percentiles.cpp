/*
 * Sorts its own copy of the samples and picks by rank: of 200 runs, p95 takes the 190th smallest,
 * index 189.
 */
#include "Percentiles.h"

#include <algorithm>
#include <cmath>

namespace percentiles {

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double p95(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[std::max<qsizetype>(0, qsizetype(std::ceil(0.95 * v.size())) - 1)];
}

} // namespace percentiles
