#pragma once

#include "core/note.h"

#include <QList>
#include <QString>
#include <QStringList>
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

// A stored note of a benchmark's store: mostly short texts of the words, now and then a long
// one with several lines, after `start`; a quarter of the notes hidden, the others spread
// over the offscreen platform's screen of 800 × 600 pixels, so that none is moved into
// reach. The places are any twips, not whole pixels of this screen, as in a store that came
// from a screen of another resolution.
inline NoteRecord benchNote(int position, const QStringList &words, const QString &start = {})
{
    NoteRecord note;
    note.text = start;
    const int length = position % 17 == 0 ? 1500 : 20 + position % 160;
    while (note.text.size() < length)
        note.text +=
            words[(position + note.text.size()) % words.size()] + QLatin1String(note.text.size() % 7 ? " " : "\r\n");
    note.left = (position * 977) % ((800 - 137) * 15);
    note.top = (position * 613) % ((600 - 95) * 15);
    note.width = designWidth;
    note.height = designHeight;
    note.oldheight = qint16(designHeight);
    note.visible = position % 4 != 0;
    note.hasrung = true;
    note.ringearly = 5;
    return note;
}
