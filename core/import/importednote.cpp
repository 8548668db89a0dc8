#include "core/import/importednote.h"

#include "core/alarm.h"
#include "core/datevalue.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cmath>

namespace ImportRules {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Palette indexes by what they look like.
constexpr qint16 black = 0, gray = 8, white = 7, brightWhite = 15;
// The six hues of the palette, 60 degrees apart from red, each dark and light.
struct Hue {
    qint16 dark, light;
};
constexpr Hue hues[] = {{4, 12}, {6, 14}, {2, 10}, {3, 11}, {1, 9}, {5, 13}};

} // namespace

std::optional<QByteArray> readFileBytes(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > largestFile)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // As large as the file was: a buffer of the largest size for every file would cost a
    // store of a thousand small files a gigabyte of allocations. A file that grew meanwhile
    // (its program writing it) is read on, up to the limit.
    QByteArray bytes = file.read(info.size() + 1);
    if (bytes.size() > info.size())
        bytes += file.read(largestFile + 1 - bytes.size());
    if (bytes.size() > largestFile || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QByteArray fileStart(const QString &path, qint64 size)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(size);
}

std::optional<QString> utf8Text(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decode(QStringDecoder::Utf8);
    QString text = decode(bytes);
    if (decode.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

QString noteLines(const QString &text)
{
    QString lines = text;
    lines.replace(crlf, QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    while (lines.startsWith(QLatin1Char('\n')))
        lines.remove(0, 1);
    lines.replace(QLatin1Char('\n'), crlf);
    return lines;
}

QString withTitle(const QString &title, const QString &text)
{
    const QString head = noteLines(title);
    const QString body = noteLines(text);
    if (head.isEmpty())
        return body;
    return body.isEmpty() ? head : head + crlf + body;
}

namespace {

// Where the first piece of a text too long for one note ends: after the last line break
// that fits, else after the last blank, else at the limit, moved back off a character's
// second half.
qsizetype pieceEnd(const QString &text)
{
    const qsizetype limit = noteLength;
    const qsizetype lineBreak = text.lastIndexOf(crlf, limit - crlf.size());
    if (lineBreak > 0)
        return lineBreak + crlf.size();
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), limit - 1);
    if (blank > 0)
        return blank + 1;
    return text.at(limit).isLowSurrogate() ? limit - 1 : limit;
}

} // namespace

QStringList notePieces(const QString &text)
{
    QStringList pieces;
    QString rest = text;
    while (rest.size() > noteLength) {
        const qsizetype end = pieceEnd(rest);
        QString piece = rest.left(end);
        if (piece.endsWith(crlf))
            piece.chop(crlf.size());
        pieces << piece;
        rest.remove(0, end);
    }
    pieces << rest;
    return pieces;
}

// By hue first: the other programs' colours are mostly pale tints, which the plain
// distance of red, green and blue would give the palette's grey or white, and the user
// chose a colour. Pale greys and dark colours are taken by their lightness.
qint16 nearestPaletteIndex(const Rgb &color)
{
    const int high = std::max({color.red, color.green, color.blue});
    const int low = std::min({color.red, color.green, color.blue});
    const double saturation = high == 0 ? 0 : double(high - low) / high;
    if (saturation < 0.2 || high < 64) {
        const struct {
            int level;
            qint16 index;
        } greys[] = {{0, black}, {128, gray}, {192, white}, {255, brightWhite}};
        const auto nearest = std::min_element(std::begin(greys), std::end(greys), [high](const auto &a, const auto &b) {
            return std::abs(a.level - high) < std::abs(b.level - high);
        });
        return nearest->index;
    }
    const double r = color.red, g = color.green, b = color.blue, span = high - low;
    double hue = 0;
    if (high == color.red)
        hue = std::fmod((g - b) / span + 6, 6);
    else if (high == color.green)
        hue = (b - r) / span + 2;
    else
        hue = (r - g) / span + 4;
    const Hue &nearest = hues[static_cast<int>(std::lround(hue)) % 6];
    return high < 192 ? nearest.dark : nearest.light;
}

// Read by hand: a store of a thousand notes has two colours in each.
std::optional<Rgb> parseColor(const QString &text)
{
    QString t = text.trimmed();
    QStringList channels;
    int base = 10;
    if (t.startsWith(QLatin1Char('#')) && t.size() == 7) {
        channels = {t.mid(1, 2), t.mid(3, 2), t.mid(5, 2)};
        base = 16;
    } else {
        if (t.startsWith(QLatin1String("rgb(")) && t.endsWith(QLatin1Char(')')))
            t = t.mid(4, t.size() - 5);
        channels = t.split(QLatin1Char(','));
    }
    if (channels.size() != 3)
        return std::nullopt;
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        const QString digits = channels[i].trimmed();
        bool ok =
            !digits.isEmpty() && digits.size() <= (base == 16 ? 2 : 3)
            && std::all_of(digits.begin(), digits.end(), [base](QChar c) {
                   return base == 16 ? isxdigit(c.unicode()) && c.unicode() < 128 : c.isDigit() && c.unicode() < 128;
               });
        channel[i] = ok ? digits.toInt(&ok, base) : 0;
        if (!ok || channel[i] > 255)
            return std::nullopt;
    }
    return Rgb{channel[0], channel[1], channel[2]};
}

NoteRecord newRecord()
{
    NoteRecord record;
    record.left = 0;
    record.top = 0;
    record.width = designWidth;
    record.height = designHeight;
    record.oldheight = static_cast<qint16>(designHeight);
    record.visible = true;
    record.hasrung = true;
    return record;
}

void placeInPixels(NoteRecord &record, double x, double y, double width, double height)
{
    record.left = x * twipsPerPixel;
    record.top = y * twipsPerPixel;
    if (width > 0)
        record.width = width * twipsPerPixel;
    if (height > 0) {
        record.height = height * twipsPerPixel;
        record.oldheight = static_cast<qint16>(std::min(*record.height, 32767.0));
    }
}

void placeInTurn(NoteRecord &record, qsizetype index)
{
    constexpr double step = 330;
    const double offset = step * static_cast<double>(index % 10 + 1);
    record.left = offset;
    record.top = offset;
}

void setAlarm(NoteRecord &record, const QDateTime &at)
{
    const QDateTime local = at.toLocalTime();
    record.date = dateValue(local.date());
    record.time = timeValue(local.time());
    record.reoccur = OneTime;
    record.ringearly = 0;
    record.hasrung = false;
}

void setColors(NoteRecord &record, const Rgb &back, std::optional<Rgb> text)
{
    setBackColor(record, nearestPaletteIndex(back), text);
}

void setBackColor(NoteRecord &record, qint16 index, std::optional<Rgb> text)
{
    record.backcolor = index;
    const Rgb backShown = *paletteColor(index);
    // Two of the palette's colours that stood apart in the other program may not here.
    constexpr double readable = 3;
    if (text) {
        const qint16 nearest = nearestPaletteIndex(*text);
        if (contrastRatio(backShown, *paletteColor(nearest)) >= readable) {
            record.forecolor = nearest;
            return;
        }
    }
    record.forecolor = textColorOn(backShown) == Rgb{0, 0, 0} ? black : brightWhite;
}

void addNote(Imported &imported, const QString &identity, const NoteRecord &record)
{
    // A further note stands a caption bar below the one before.
    constexpr double step = 330;
    const QStringList pieces = notePieces(record.text);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        NoteRecord piece = record;
        piece.text = pieces[i];
        piece.top = record.top.value_or(0) + step * static_cast<double>(i);
        const QString part = i == 0 || identity.isEmpty() ? identity : identity + QStringLiteral("#%1").arg(i + 1);
        imported.notes.append({part, piece});
    }
}

} // namespace ImportRules
