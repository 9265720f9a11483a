#pragma once

#include <QString>

#include <tuple>

// One stock: a model of one brand (company) in one warehouse (depot). Its
// total is a row of storage, its lots rows of storagedetail.
struct StockKey {
    QString model;
    QString company;
    QString depot;

    bool operator==(const StockKey &o) const = default;
    // Postings lock stock totals in this order, so two of them never wait on
    // each other in a circle.
    bool operator<(const StockKey &o) const
    {
        return std::tie(model, company, depot) < std::tie(o.model, o.company, o.depot);
    }
    QString text() const;
};
