/*
 * Reads the marks and addresses in plain note text and works out the edits that keys and ticks
 * make there; it keeps no note state and changes no text itself. Line handling rests on lineMark,
 * whose kind, indent and length decide what enterIn, tickIn and boxIn return. Link handling runs
 * one pattern over the text, and linkOf trims each match and turns it into a URL or rejects it.
 */
#include "core/notelines.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

struct Mark {
    QLatin1StringView text;
    LineKind kind;
};

// Each mark ends in a space, so "[x]" alone or "-5" stays plain. No mark begins another, so their
// order does not matter.
constexpr std::array marks{
    Mark{QLatin1StringView("- "), LineKind::Bullet},
    Mark{QLatin1StringView("* "), LineKind::Bullet},
    Mark{QLatin1StringView("[ ] "), LineKind::Box},
    Mark{QLatin1StringView("[x] "), LineKind::TickedBox},
};

bool isBox(LineKind kind)
{
    return kind == LineKind::Box || kind == LineKind::TickedBox;
}

struct Brackets {
    QChar open;
    QChar close;
};

constexpr std::array brackets{Brackets{u'(', u')'}, Brackets{u'[', u']'}, Brackets{u'{', u'}'}};

// A web address ends before the space after it, and before the punctuation of the sentence
// it stands in; a closing bracket stays when the address opened it, as many wiki pages do.
// The brackets are counted once: an address of a thousand of them is cut as quickly.
QStringView withoutTrailingPunctuation(QStringView address)
{
    std::array<qsizetype, brackets.size()> unopened{};
    for (std::size_t i = 0; i < brackets.size(); ++i)
        unopened[i] = address.count(brackets[i].close) - address.count(brackets[i].open);
    while (!address.isEmpty()) {
        const QChar last = address.back();
        const auto bracket =
            std::find_if(brackets.begin(), brackets.end(), [last](Brackets b) { return b.close == last; });
        if (bracket != brackets.end()) {
            qsizetype &left = unopened[static_cast<std::size_t>(bracket - brackets.begin())];
            if (left <= 0)
                break;
            --left;
        } else if (!QStringView(u".,;:!?'\"<>").contains(last)) {
            break;
        }
        address.chop(1);
    }
    return address;
}

// The lookbehind keeps a match from starting in the middle of a word or address. The web form is
// tried first, and only it fills capture 1.
const QRegularExpression &addressPattern()
{
    // Captured 1: the start of a web address; otherwise the match is a mail address.
    static const QRegularExpression pattern(
        QStringLiteral(
            R"((?<![\w@.%+\-])(?:(https?://|www\.)\S+|[\w.%+\-]+@[a-z0-9\-]+(?:\.[a-z0-9\-]+)*\.[a-z]{2,}(?![\w\-])))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

std::optional<Link> linkOf(const QRegularExpressionMatch &match)
{
    const auto from = static_cast<int>(match.capturedStart());
    const QStringView prefix = match.capturedView(1);
    if (prefix.isEmpty())
        return Link{{from, static_cast<int>(match.capturedLength())},
                    QUrl(QStringLiteral("mailto:") + match.captured())};
    const QStringView address = withoutTrailingPunctuation(match.capturedView());
    if (address.size() == prefix.size())
        return std::nullopt;
    const bool schemeless = prefix.startsWith(u'w', Qt::CaseInsensitive);
    const QUrl url(schemeless ? QStringLiteral("https://") + address.toString() : address.toString(),
                   QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return Link{{from, static_cast<int>(address.size())}, url};
}

} // namespace

// Only spaces count as indent; a tab before the mark makes the line plain.
LineMark lineMark(QStringView line)
{
    const auto indent =
        static_cast<int>(std::find_if(line.begin(), line.end(), [](QChar c) { return c != u' '; }) - line.begin());
    const QStringView rest = line.sliced(indent);
    for (const Mark &mark : marks) {
        if (rest.startsWith(mark.text))
            return {mark.kind, indent, indent + static_cast<int>(mark.text.size())};
    }
    return {};
}

LineEdit enterIn(QStringView line, int column)
{
    const LineMark mark = lineMark(line);
    const auto end = static_cast<int>(line.size());
    if (mark.kind == LineKind::Plain || column != end)
        return {column, 0, QStringLiteral("\n")};
    // An item with nothing but blanks after its mark loses the whole line's text, indent included.
    if (line.sliced(mark.length).trimmed().isEmpty())
        return {0, end, {}};
    QString next(QLatin1Char('\n'));
    next += line.first(mark.indent);
    // A bullet goes on with its own character, "- " or "* ".
    next += isBox(mark.kind) ? QStringView(u"[ ] ") : line.sliced(mark.indent, 2);
    return {end, 0, next};
}

std::optional<LineEdit> tickIn(QStringView line)
{
    const LineMark mark = lineMark(line);
    if (!isBox(mark.kind))
        return std::nullopt;
    // Swaps the one character between the brackets, so the line keeps its length: in "  [ ] milk"
    // the indent is 2 and position 3 changes.
    return LineEdit{mark.indent + 1, 1, mark.kind == LineKind::Box ? QStringLiteral("x") : QStringLiteral(" ")};
}

std::optional<Span> boxIn(QStringView line)
{
    const LineMark mark = lineMark(line);
    if (!isBox(mark.kind))
        return std::nullopt;
    return Span{mark.indent, 3};
}

QList<Link> linksIn(QStringView text)
{
    QList<Link> links;
    auto matches = addressPattern().globalMatch(text);
    while (matches.hasNext()) {
        if (auto link = linkOf(matches.next()))
            links.append(*link);
    }
    return links;
}

// Scans the whole text on each call. The position just after a link's last character is outside
// it.
std::optional<Link> linkAt(QStringView text, int position)
{
    for (const Link &link : linksIn(text)) {
        if (position >= link.span.from && position < link.span.from + link.span.length)
            return link;
    }
    return std::nullopt;
}
