/*
 * Sleeps the calling thread between transaction runs: 20 to 39 ms before run 2, 160 to 319 ms
 * before run 5.
 */
#include "TransactionRunner.h"

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace dbtx {

void pauseBeforeRun(int nextRun)
{
    const int base = 20 << std::min(nextRun - 2, 4); // 20, 40, 80, 160 ms
    QThread::msleep(base + QRandomGenerator::global()->bounded(base));
}

} // namespace dbtx
