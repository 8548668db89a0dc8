#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <vector>

// What the benchmarks print: the median of their runs.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// A list of counts given on the command line, "200,1000,5000"; each at least 1.
inline QList<int> numbers(const QString &list)
{
    QList<int> values;
    for (const QString &item : list.split(u',', Qt::SkipEmptyParts))
        values.append(std::max(1, item.toInt()));
    return values;
}
