#pragma once

#include <QList>

// What the benchmarks print of their timed runs, in milliseconds; no runs
// give 0.
namespace percentiles {

double median(QList<double> values);
double p95(QList<double> values);

} // namespace percentiles
