/*
 * Strips a trailing bracketed foundry, drops empty names and repeats, then sorts.
 */
#include "core/fontnames.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

QStringList pickableFamilies(const QStringList &families)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QStringList names;
    QSet<QString> seen;
    for (QString family : families) {
        family.remove(foundry);
        // Case folding makes "Serif" and "SERIF" one family, kept in the spelling met first; the
        // foundry is already gone, so "C059 [urw]" and "C059" merge too.
        if (family.isEmpty() || seen.contains(family.toCaseFolded()))
            continue;
        seen.insert(family.toCaseFolded());
        names << family;
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}
