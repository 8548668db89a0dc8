// Any bytes as a note's text, read line by line as the text box reads it: every rule takes
// each line without a fault, its edits lie within the line, a tick twice gives the line back,
// and its links lie in the line in order and apart.
#include "core/notelines.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "does not hold: %s\n", what);
        std::abort();
    }
}

bool within(const LineEdit &edit, const QString &line)
{
    return edit.from >= 0 && edit.length >= 0 && edit.from + edit.length <= line.size();
}

void checkLine(const QString &line)
{
    const auto end = static_cast<int>(line.size());
    for (const int column : {0, end / 2, end})
        require(within(enterIn(line, column), line), "Enter changes only its line");
    if (const auto tick = tickIn(line)) {
        require(within(*tick, line), "a tick changes only its line");
        const QString ticked = QString(line).replace(tick->from, tick->length, tick->text);
        const auto back = tickIn(ticked);
        require(back && QString(ticked).replace(back->from, back->length, back->text) == line, "two ticks undo");
    }
    int after = 0;
    for (const Link &link : linksIn(line)) {
        require(link.span.from >= after && link.span.length > 0, "links in order and apart");
        after = link.span.from + link.span.length;
        require(after <= end && link.url.isValid(), "links within their line, each an address");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &line : text.split(u'\n'))
        checkLine(line.left(2000));
    return 0;
}
