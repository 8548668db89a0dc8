/*
 * Reads xpad's folder by way of its info-* files: each one names its content file and gives the
 * pad's place, state and colours. readXpad loads the default style once and passes it to readPad
 * for every pad, since a pad may take its colours from there. A pad that fails in either of its
 * files is skipped and counted, and the folder is refused as damaged only when pads were skipped
 * and none could be read.
 */
#include "core/import/peers.h"

#include <QDir>
#include <QHash>

namespace {

using namespace ImportRules;

// The lines "key value" of an info file or of default-style; none when a line is of no
// such form, or the file is no text.
std::optional<QHash<QString, QString>> readKeys(const QString &path)
{
    const std::optional<QByteArray> bytes = readFileBytes(path);
    const std::optional<QString> text = bytes ? utf8Text(*bytes) : std::nullopt;
    if (!text)
        return std::nullopt;
    QHash<QString, QString> keys;
    for (const QString &line : text->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        // A line without a space, or with one at its start, makes the whole file unreadable and
        // not just that line.
        if (blank <= 0)
            return std::nullopt;
        // Only the first space divides, so "key a b" gives "key" and "a b". When a key comes
        // twice, the later line wins.
        keys.insert(line.left(blank), line.mid(blank + 1).trimmed());
    }
    return keys;
}

// xpad marks bold, italic and the like by their names between two U+E000 characters.
QString withoutMarks(const QString &content)
{
    // Splitting at the marks puts text at the even places and names at the odd ones: "a", mark,
    // "bold", mark, "b" gives three parts, of which the first and third are joined to "ab".
    const QStringList parts = content.split(QChar(0xe000));
    QString text;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        text += parts[i];
    return text;
}

double number(const QHash<QString, QString> &keys, const char *key)
{
    // A missing key or a text that is no number gives 0.
    return keys.value(QLatin1String(key)).toDouble();
}

bool flag(const QHash<QString, QString> &keys, const char *key)
{
    return keys.value(QLatin1String(key)) == QLatin1String("1");
}

std::optional<NoteRecord> readPad(const QDir &folder, const QHash<QString, QString> &info,
                                  const QHash<QString, QString> &style)
{
    const QString content = info.value(QStringLiteral("content"));
    // The content file is named by its bare file name, so a slash in it rules the pad out and the
    // read stays in this folder. The x is required as the sign that the file describes a pad.
    if (content.isEmpty() || content.contains(QLatin1Char('/')) || !info.contains(QStringLiteral("x")))
        return std::nullopt;
    const std::optional<QByteArray> bytes = readFileBytes(folder.filePath(content));
    const std::optional<QString> text = bytes ? utf8Text(*bytes) : std::nullopt;
    if (!text)
        return std::nullopt;
    NoteRecord record = newRecord();
    record.text = noteLines(withoutMarks(*text));
    placeInPixels(record, number(info, "x"), number(info, "y"), number(info, "width"), number(info, "height"));
    record.visible = !flag(info, "hidden");
    record.allworkspaces = flag(info, "sticky");
    // A pad that follows the default style shows its colours, whatever its own lines say.
    const QHash<QString, QString> &colors = flag(info, "follow_color") ? style : info;
    // Colours are set only when the background can be read; the text colour may be missing.
    // Otherwise the record keeps those from newRecord.
    if (const std::optional<Rgb> back = parseColor(colors.value(QStringLiteral("back"))))
        setColors(record, *back, parseColor(colors.value(QStringLiteral("text"))));
    return record;
}

} // namespace

Imported readXpad(const QString &path)
{
    const QDir folder(path);
    if (!folder.exists())
        return Imported::refuse(Peer::Xpad, Refusal::Missing);
    if (!folder.isReadable())
        return Imported::refuse(Peer::Xpad, Refusal::Unreadable);
    // Sorting by name keeps the order of the notes the same from one read to the next.
    const QStringList infos = folder.entryList({QStringLiteral("info-*")}, QDir::Files, QDir::Name);
    const bool hasStyle = folder.exists(QStringLiteral("default-style"));
    if (infos.isEmpty() && !hasStyle)
        return Imported::refuse(Peer::Xpad, Refusal::Foreign, QStringLiteral("no info-* files"));
    // A style file that is missing or cannot be read becomes an empty table: the pads that follow
    // it are still read, only without colours of their own.
    const QHash<QString, QString> style =
        hasStyle ? readKeys(folder.filePath(QStringLiteral("default-style"))).value_or(QHash<QString, QString>{})
                 : QHash<QString, QString>{};
    Imported imported{.peer = Peer::Xpad};
    for (const QString &name : infos) {
        const std::optional<QHash<QString, QString>> info = readKeys(folder.filePath(name));
        const std::optional<NoteRecord> record = info ? readPad(folder, *info, style) : std::nullopt;
        // The name of the info file serves as the pad's identity, so it stays the same when the
        // pad's text changes.
        if (record)
            addNote(imported, QStringLiteral("xpad/") + name, *record);
        else
            ++imported.skipped;
    }
    // A folder with only default-style has nothing skipped and passes as a store without notes.
    if (imported.notes.isEmpty() && imported.skipped > 0)
        return Imported::refuse(Peer::Xpad, Refusal::Damaged, QStringLiteral("no pad could be read"));
    return imported;
}
