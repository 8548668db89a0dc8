/*
 * Turns the bytes of one mail into a note's title and text. The head is split from the body and
 * read into headers, which then decide how the body is decoded: transfer encoding first, on bytes,
 * then the charset, then markup if it is HTML. The subject goes its own way through the encoded
 * words of mail headers. A mail that is malformed or of another content type gives no note, while
 * damage inside an encoding is mostly passed through as text. The conversion of rich text also
 * serves callers whose text comes from elsewhere.
 */
#include "core/import/knotesmail.h"

#include "core/import/importednote.h"

#include <QDir>
#include <QList>
#include <QStringDecoder>

namespace {

struct Header {
    QByteArray name; // lower case
    QByteArray value;
};

// The header lines, folded lines joined; none when a line before the blank one is no
// header, which no mail has.
std::optional<QList<Header>> readHeaders(const QByteArray &head)
{
    QList<Header> headers;
    for (QByteArray line : head.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if ((line.at(0) == ' ' || line.at(0) == '\t') && !headers.isEmpty()) {
            // A fold becomes a single blank here, whatever blanks the line began with.
            headers.last().value += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // A blank before the colon shows that this is prose, as in "see this: list", and the whole
        // mail is then refused.
        if (colon <= 0 || line.left(colon).contains(' '))
            return std::nullopt;
        headers.append({line.left(colon).toLower(), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

QByteArray headerValue(const QList<Header> &headers, const char *name)
{
    // The first header of that name wins. Names are stored in lower case, so the one asked for
    // must be in lower case too.
    for (const Header &header : headers)
        if (header.name == name)
            return header.value;
    return {};
}

// A parameter of a header such as Content-Type: charset="utf-8".
QByteArray parameter(const QByteArray &value, const char *name)
{
    for (const QByteArray &part : value.split(';')) {
        const QByteArray item = part.trimmed();
        const qsizetype equals = item.indexOf('=');
        if (equals > 0 && item.left(equals).trimmed().toLower() == name) {
            QByteArray found = item.mid(equals + 1).trimmed();
            // The size check keeps a single quote mark from counting as both the opening and the
            // closing one.
            if (found.size() >= 2 && found.startsWith('"') && found.endsWith('"'))
                found = found.mid(1, found.size() - 2);
            return found;
        }
    }
    return {};
}

// Underscores stand for blanks only in header words; in a body they are ordinary characters, hence
// the flag.
QByteArray fromQuotedPrintable(const QByteArray &bytes, bool underscoreIsBlank)
{
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '_' && underscoreIsBlank) {
            decoded += ' ';
        } else if (c == '=' && i + 1 < bytes.size() && (bytes.at(i + 1) == '\n' || bytes.at(i + 1) == '\r')) {
            // A soft line break.
            i += bytes.at(i + 1) == '\r' && i + 2 < bytes.size() && bytes.at(i + 2) == '\n' ? 2 : 1;
        } else if (c == '=' && i + 2 < bytes.size()) {
            bool ok = false;
            const int code = bytes.mid(i + 1, 2).toInt(&ok, 16);
            // "=41" gives the byte 0x41, "A", and both digits are passed over. When no hex number
            // follows, as in "=zz", the equals sign is kept and reading goes on right behind it.
            decoded += ok ? char(code) : c;
            i += ok ? 2 : 0;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

QString decodeText(const QByteArray &bytes, const QByteArray &charset)
{
    const QByteArray name = charset.isEmpty() ? QByteArray("utf-8") : charset;
    QStringDecoder decode(name.constData());
    // Latin-1 has a character for every byte, so text in an unknown charset still comes out, if
    // perhaps with wrong letters.
    if (!decode.isValid())
        decode = QStringDecoder(QStringDecoder::Latin1);
    return decode(bytes);
}

// A header's words as RFC 2047 writes those outside ASCII: =?charset?Q?…?= or ?B?.
QString decodeWords(const QByteArray &value)
{
    QString text;
    qsizetype at = 0;
    while (at < value.size()) {
        const qsizetype start = value.indexOf("=?", at);
        const qsizetype first = start < 0 ? -1 : value.indexOf('?', start + 2);
        const qsizetype second = first < 0 ? -1 : value.indexOf('?', first + 1);
        // The search starts behind the third question mark. In "=?utf-8?Q?=41?=" that mark and the
        // "=" of "=41" would otherwise be taken for the end of the word.
        const qsizetype end = second < 0 ? -1 : value.indexOf("?=", second + 1);
        // Any missing mark leaves end at -1, and the rest of the value is then taken as plain
        // text.
        if (end < 0) {
            text += decodeText(value.mid(at), "utf-8");
            break;
        }
        const QByteArray between = value.mid(at, start - at);
        // Blanks between two encoded words belong to neither.
        if (at == 0 || !between.trimmed().isEmpty())
            text += decodeText(between, "utf-8");
        const QByteArray charset = value.mid(start + 2, first - start - 2);
        const char encoding = char(QChar::toUpper(uint(value.at(first + 1))));
        const QByteArray word = value.mid(second + 1, end - second - 1);
        // Each word names its own charset and is decoded by itself. Any encoding other than B is
        // read as Q.
        text += decodeText(encoding == 'B' ? QByteArray::fromBase64(word) : fromQuotedPrintable(word, true), charset);
        at = end + 2;
    }
    return text;
}

QString entity(const QString &name)
{
    static const struct {
        const char *name;
        char16_t character;
    } named[] = {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u' '}};
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                    : name.mid(1).toUInt(&ok);
        // "#65" and "#x41" both give "A". Zero, numbers beyond the last Unicode code point and
        // unreadable ones give nothing.
        return ok && code > 0 && code <= 0x10ffff ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1)
                                                  : QString();
    }
    for (const auto &e : named)
        if (name == QLatin1String(e.name))
            return QString(QChar(e.character));
    // An unknown name goes back as it was written, so no text is lost.
    return QLatin1Char('&') + name + QLatin1Char(';');
}

// Expects what stands between the angle brackets, already in lower case: "/p" gives "p", "br/"
// gives "br", and "li class=x" gives "li". A comment or doctype gives an empty name, which matches
// no element.
QString tagName(const QString &tag)
{
    qsizetype at = tag.startsWith(QLatin1Char('/')) ? 1 : 0;
    const qsizetype start = at;
    while (at < tag.size() && tag.at(at).isLetterOrNumber())
        ++at;
    return tag.mid(start, at - start);
}

// The elements whose end ends a line of the text.
bool endsLine(const QString &name)
{
    static const char *const blocks[] = {"p",  "div", "li", "tr", "h1",  "h2",
                                         "h3", "h4",  "h5", "h6", "pre", "blockquote"};
    for (const char *block : blocks)
        if (name == QLatin1String(block))
            return true;
    return false;
}

} // namespace

QString richTextToPlain(const QString &html)
{
    QString text;
    qsizetype at = 0;
    bool skipping = false; // inside <head>, <style> or <script>
    while (at < html.size()) {
        const QChar c = html.at(at);
        if (c == QLatin1Char('<')) {
            // A tag that never closes ends the text; what follows it is dropped.
            const qsizetype close = html.indexOf(QLatin1Char('>'), at);
            if (close < 0)
                break;
            const QString tag = html.mid(at + 1, close - at - 1).trimmed().toLower();
            const bool closing = tag.startsWith(QLatin1Char('/'));
            const QString name = tagName(tag);
            if (name == QLatin1String("head") || name == QLatin1String("style") || name == QLatin1String("script"))
                skipping = !closing;
            else if (!skipping && (name == QLatin1String("br") || (closing && endsLine(name))))
                text += QLatin1Char('\n');
            else if (!skipping && !closing && name == QLatin1String("li"))
                text += QLatin1String("- ");
            at = close + 1;
        } else if (skipping) {
            ++at;
        } else if (c == QLatin1Char('&')) {
            const qsizetype semicolon = html.indexOf(QLatin1Char(';'), at);
            // A semicolon more than 10 characters away is taken to belong to the sentence, and the
            // ampersand stands for itself. The longest numeric form needed, "&#x10ffff;", has its
            // semicolon 9 characters on.
            if (semicolon < 0 || semicolon - at > 10) {
                text += c;
                ++at;
            } else {
                text += entity(html.mid(at + 1, semicolon - at - 1));
                at = semicolon + 1;
            }
        } else {
            // Line breaks in the markup are no line breaks of the text.
            text += c == QLatin1Char('\n') || c == QLatin1Char('\r') ? QChar(u' ') : c;
            ++at;
        }
    }
    // Trimming each line removes the blanks that line breaks and indentation in the markup left at
    // its ends. Indentation inside a pre element goes with them.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    return lines.join(QLatin1Char('\n'));
}

std::optional<NoteMail> readNoteMail(const QByteArray &bytes)
{
    qsizetype split = bytes.indexOf("\n\n");
    qsizetype bodyAt = split + 2;
    // Either kind of blank line may end the head, and the earlier one counts: a later one of the
    // other kind is part of the body. If neither is found, split stays negative and bodyAt is
    // never used.
    if (const qsizetype crlfSplit = bytes.indexOf("\r\n\r\n"); crlfSplit >= 0 && (split < 0 || crlfSplit < split)) {
        split = crlfSplit;
        bodyAt = crlfSplit + 4;
    }
    if (split < 0 || bytes.contains('\0'))
        return std::nullopt;
    const std::optional<QList<Header>> headers = readHeaders(bytes.left(split));
    if (!headers || headers->isEmpty())
        return std::nullopt;
    const QByteArray type = headerValue(*headers, "content-type");
    // A mail without a Content-Type counts as plain text. "Text/HTML; charset=utf-8" is cut down
    // to "text/html" for the comparison; multipart mails are not read.
    const QByteArray mime = type.isEmpty() ? QByteArray("text/plain") : type.split(';').first().trimmed().toLower();
    if (mime != "text/plain" && mime != "text/html")
        return std::nullopt;
    const QByteArray encoding = headerValue(*headers, "content-transfer-encoding").toLower();
    QByteArray body = bytes.mid(bodyAt);
    // The encoding must be undone before the charset is applied: "=C3=A4" is two bytes that make a
    // single character in UTF-8. With other encodings, such as 7bit or 8bit, the body is taken as
    // it is.
    if (encoding == "quoted-printable")
        body = fromQuotedPrintable(body, false);
    else if (encoding == "base64")
        body = QByteArray::fromBase64(body);
    QString text = decodeText(body, parameter(type, "charset"));
    // Done after decoding, since an encoded body can hold line ends that the raw bytes do not
    // show.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (mime == "text/html")
        text = richTextToPlain(text);
    // An encoding may hide a NUL that the raw mail does not hold; a note holds none.
    const auto withoutNul = [](QString words) { return words.remove(QChar(0)); };
    return NoteMail{withoutNul(decodeWords(headerValue(*headers, "subject"))), withoutNul(text).trimmed()};
}
