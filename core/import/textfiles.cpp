#include "core/import/peers.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace ImportRules;

bool isTextFileName(const QString &name)
{
    for (const char *suffix : {".txt", ".md", ".markdown", ".text"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

// Markdown's own check boxes and bullets are written as this program writes them; the rest
// of its markup is kept as it is typed, which reads as plain text.
QString plainLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        const QString bare = line.trimmed();
        for (const char *box : {"- [ ] ", "* [ ] ", "- [x] ", "* [x] ", "- [X] ", "* [X] "})
            if (bare.startsWith(QLatin1String(box)))
                line = (box[3] == ' ' ? QStringLiteral("[ ] ") : QStringLiteral("[x] ")) + bare.mid(6);
        if (bare.startsWith(QLatin1String("* ")) || bare.startsWith(QLatin1String("+ ")))
            line = QStringLiteral("- ") + bare.mid(2);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

Imported readTextFiles(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Imported::refuse(Peer::TextFiles, Refusal::Missing);
    QStringList files;
    if (info.isDir()) {
        const QDir folder(path);
        if (!folder.isReadable())
            return Imported::refuse(Peer::TextFiles, Refusal::Unreadable);
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
            if (isTextFileName(name))
                files << folder.filePath(name);
        if (files.isEmpty())
            return Imported::refuse(Peer::TextFiles, Refusal::Foreign, QStringLiteral("no .txt or .md files"));
    } else {
        files << path;
    }
    Imported imported{.peer = Peer::TextFiles};
    for (const QString &file : files) {
        const std::optional<QByteArray> bytes = readFileBytes(file);
        const std::optional<QString> text = bytes ? utf8Text(*bytes) : std::nullopt;
        if (!text) {
            ++imported.skipped;
            continue;
        }
        NoteRecord record = newRecord();
        record.text = noteLines(plainLines(*text));
        placeInTurn(record, imported.notes.size());
        // A file has no name of its own for its note but its text: renamed, it is the same note.
        addNote(imported, {}, record);
    }
    if (imported.notes.isEmpty())
        return Imported::refuse(Peer::TextFiles, info.isDir() ? Refusal::Damaged : Refusal::Foreign,
                                QStringLiteral("no file of UTF-8 text"));
    return imported;
}
