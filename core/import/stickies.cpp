// The two programs that keep their notes in one JSON file.

#include "core/import/peers.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

using namespace ImportRules;

// The file as a JSON object; a refusal for anything else.
std::variant<QJsonObject, Imported> readObject(Peer peer, const QString &file)
{
    // An empty result from readFileBytes carries no reason, so a missing file is told apart from
    // an unreadable one beforehand.
    if (!QFileInfo::exists(file))
        return Imported::refuse(peer, Refusal::Missing);
    const std::optional<QByteArray> bytes = readFileBytes(file);
    if (!bytes)
        return Imported::refuse(peer, Refusal::Unreadable);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    // For example, "{"a": 1" breaks off and is damaged, while "hello" is foreign.
    if (error.error != QJsonParseError::NoError) {
        // Bytes that begin as JSON and break off are a damaged store, any others a foreign file.
        const bool begunAsJson = bytes->trimmed().startsWith('{');
        return Imported::refuse(peer, begunAsJson ? Refusal::Damaged : Refusal::Foreign,
                                QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset));
    }
    if (!document.isObject())
        return Imported::refuse(peer, Refusal::Foreign, QStringLiteral("no JSON object"));
    return document.object();
}

// Sticky's markup: "#tag:NAME:" opens and closes a format, "##" is "#", "#check:0" and
// "#check:1" an open and a ticked box, "#bullet:" a bullet.
QString stickyText(const QString &marked)
{
    QString text;
    // Each branch moves "at" past what it has used. The doubled "#" is tested first, so "##tag:b:"
    // gives "#" and then "tag:b:" as ordinary text, not a format mark.
    for (qsizetype at = 0; at < marked.size();) {
        const QStringView rest = QStringView(marked).mid(at);
        if (rest.startsWith(u"##")) {
            text += QLatin1Char('#');
            at += 2;
        } else if (rest.startsWith(u"#tag:") && rest.indexOf(u':', 5) > 0) {
            // The search starts behind "#tag:", at index 5. In "#tag:bold:" the closing colon is
            // at 9, so 10 characters are dropped. Without a closing colon the branch is not taken
            // and the "#" is kept as text.
            at += rest.indexOf(u':', 5) + 1;
        } else if (rest.startsWith(u"#check:0") || rest.startsWith(u"#check:1")) {
            // "#check:" fills the indexes 0 to 6, which leaves the digit at 7.
            text += rest.at(7) == u'1' ? QLatin1String("[x] ") : QLatin1String("[ ] ");
            at += 8;
        } else if (rest.startsWith(u"#bullet:")) {
            text += QLatin1String("- ");
            at += 8;
        } else {
            // A "#" that starts none of the known marks ends up here too and stays in the text.
            text += marked.at(at++);
        }
    }
    return text;
}

// Sticky's eight colours are pale tints of their hues; each takes the palette's colour of
// its hue. The palette has no orange or purple: they take the dark red and magenta.
std::optional<qint16> stickyColor(const QString &name)
{
    static const struct {
        const char *name;
        qint16 index;
    } colors[] = {{"red", 12},   {"green", 10}, {"blue", 9},   {"yellow", 14},
                  {"purple", 5}, {"teal", 3},   {"orange", 4}, {"magenta", 13}};
    // The comparison is exact, with case. A name outside the table gives none, and the caller then
    // leaves the new record's colour alone.
    for (const auto &color : colors)
        if (name == QLatin1String(color.name))
            return color.index;
    return std::nullopt;
}

// The text and a numeric x are what make a value a note here. The other fields may be missing:
// their numbers then read as 0 and their strings as empty.
bool isStickyNote(const QJsonValue &value)
{
    const QJsonObject note = value.toObject();
    return value.isObject() && note.value(QLatin1String("text")).isString()
           && note.value(QLatin1String("x")).isDouble();
}

// HSV with every part 0..1, as indicator-stickynotes keeps a category's background.
Rgb fromHsv(double hue, double saturation, double value)
{
    // The hue circle is cut into six sectors, the whole part of h being the sector and the rest
    // the place in it. A hue of exactly 1 wraps round to 0, the same red.
    const double h = std::fmod(hue * 6, 6);
    // c is the distance between the strongest and the weakest channel, x the share of the middle
    // one. For hue 0.5, saturation 0.5 and value 0.8, h is 3 and both c and x are 0.4, so green
    // and blue get 0.4 each and red stays 0.
    const double c = value * saturation;
    const double x = c * (1 - std::abs(std::fmod(h, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    // The last sector, with h from 5 up to 6.
    default:
        r = c, b = x;
        break;
    }
    // m lifts all three channels so that the strongest reaches value. In the example above m is
    // 0.4, which gives 0.4, 0.8 and 0.8, or 102, 204 and 204.
    const double m = value - c;
    // The clamp keeps parts outside 0..1 in the file from giving a channel outside 0..255.
    const auto channel = [m](double v) { return static_cast<int>(std::lround(std::clamp(v + m, 0.0, 1.0) * 255)); };
    return {channel(r), channel(g), channel(b)};
}

std::optional<Rgb> fromFractions(const QJsonValue &value)
{
    // A missing value or one that is no array becomes an empty array and so gives none. Otherwise
    // each part is scaled to 0..255, for example 0.2 to 51.
    const QJsonArray parts = value.toArray();
    if (parts.size() != 3)
        return std::nullopt;
    const auto channel = [&parts](int i) {
        return static_cast<int>(std::lround(std::clamp(parts[i].toDouble(), 0.0, 1.0) * 255));
    };
    return Rgb{channel(0), channel(1), channel(2)};
}

} // namespace

Imported readMintSticky(const QString &file)
{
    auto read = readObject(Peer::MintSticky, file);
    // The variant holds either the object or a finished refusal, which is passed on as it is.
    if (auto *refused = std::get_if<Imported>(&read))
        return *refused;
    const QJsonObject groups = std::get<QJsonObject>(read);
    // One array under any key is enough, even an empty one: a store without notes is read as such
    // and not refused as foreign.
    bool anyGroup = false;
    for (const QJsonValue &group : groups)
        anyGroup = anyGroup || group.isArray();
    if (!anyGroup)
        return Imported::refuse(Peer::MintSticky, Refusal::Foreign, QStringLiteral("no group of notes"));
    Imported imported{.peer = Peer::MintSticky};
    for (const QJsonValue &group : groups) {
        // A value that is no array gives an empty one here, so other settings in the object are
        // neither read as notes nor counted as skipped.
        for (const QJsonValue &value : group.toArray()) {
            if (!isStickyNote(value)) {
                ++imported.skipped;
                continue;
            }
            const QJsonObject note = value.toObject();
            NoteRecord record = newRecord();
            // Only the text goes through stickyText; the title is taken as it stands.
            record.text = withTitle(note.value(QLatin1String("title")).toString(),
                                    stickyText(note.value(QLatin1String("text")).toString()));
            placeInPixels(record, note.value(QLatin1String("x")).toDouble(), note.value(QLatin1String("y")).toDouble(),
                          note.value(QLatin1String("width")).toDouble(),
                          note.value(QLatin1String("height")).toDouble());
            if (const std::optional<qint16> color = stickyColor(note.value(QLatin1String("color")).toString()))
                setBackColor(record, *color);
            // Sticky gives its notes no names: they are known by their text.
            addNote(imported, {}, record);
        }
    }
    return imported;
}

Imported readIndicatorStickynotes(const QString &file)
{
    auto read = readObject(Peer::IndicatorStickynotes, file);
    if (auto *refused = std::get_if<Imported>(&read))
        return *refused;
    const QJsonObject store = std::get<QJsonObject>(read);
    // readFile relies on this refusal being Foreign: it is what sends a file with "{" at its start
    // on to Sticky's reader.
    if (!store.value(QLatin1String("notes")).isArray())
        return Imported::refuse(Peer::IndicatorStickynotes, Refusal::Foreign, QStringLiteral("no list \"notes\""));
    const QJsonObject properties = store.value(QLatin1String("properties")).toObject();
    const QJsonObject categories = store.value(QLatin1String("categories")).toObject();
    // The program shows or hides all its notes together.
    const bool visible = properties.value(QLatin1String("all_visible")).toBool(true);
    Imported imported{.peer = Peer::IndicatorStickynotes};
    for (const QJsonValue &value : store.value(QLatin1String("notes")).toArray()) {
        const QJsonObject note = value.toObject();
        const QString uuid = note.value(QLatin1String("uuid")).toString();
        // The uuid becomes the note's identity below, so a note without one is skipped, as is one
        // whose body is not a string.
        if (!note.value(QLatin1String("body")).isString() || uuid.isEmpty()) {
            ++imported.skipped;
            continue;
        }
        NoteRecord record = newRecord();
        record.text = noteLines(note.value(QLatin1String("body")).toString());
        const QJsonObject noteProperties = note.value(QLatin1String("properties")).toObject();
        const QJsonArray position = noteProperties.value(QLatin1String("position")).toArray();
        const QJsonArray size = noteProperties.value(QLatin1String("size")).toArray();
        // A position counts only as a pair. A missing size does not matter for this choice: its
        // two parts then read as 0. Without a position, the number of notes taken so far gives the
        // place, so skipped ones leave no gap.
        if (position.size() == 2)
            placeInPixels(record, position[0].toDouble(), position[1].toDouble(), size.at(0).toDouble(),
                          size.at(1).toDouble());
        else
            placeInTurn(record, imported.notes.size());
        record.visible = visible;
        // A note in no known category looks like the default one. If that is missing too, look is
        // empty, hsv has no parts and the record keeps the colours it was made with.
        QString category = note.value(QLatin1String("cat")).toString();
        if (!categories.contains(category))
            category = properties.value(QLatin1String("default_cat")).toString();
        const QJsonObject look = categories.value(category).toObject();
        const QJsonArray hsv = look.value(QLatin1String("bgcolor_hsv")).toArray();
        // The background decides whether colours are set at all; a text colour that cannot be read
        // is passed as none beside it.
        if (hsv.size() == 3)
            setColors(record, fromHsv(hsv[0].toDouble(), hsv[1].toDouble(), hsv[2].toDouble()),
                      fromFractions(look.value(QLatin1String("textcolor"))));
        // The prefix keeps these identities apart from those of other programs' stores.
        addNote(imported, QStringLiteral("indicator-stickynotes/") + uuid, record);
    }
    return imported;
}
