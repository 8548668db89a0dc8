/*
 * Writes notes out as one text file each plus a JSON file of all their values, and reads that JSON
 * back into records. exportNotes draws every file name from freeName and passes it the same set of
 * taken names, so that the names of one run stay apart. readQuillosExport goes through existence,
 * readability, JSON syntax, format name and version in that order before it takes a note.
 * looksLikeQuillosExport is the cheap test on a file's first bytes that comes before such a full
 * read.
 */
#include "core/import/noteexport.h"

#include "core/inifile.h"
#include "core/notestore.h"
#include "core/savetext.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

namespace {

const QLatin1String formatName("Quillos notes");
constexpr int formatVersion = 1;

// A name in the folder that no file has, nor any name taken before in this export.
QString freeName(const QString &wanted, QSet<QString> &taken)
{
    // Only the last suffix is split off, so the number goes before it: a taken "a.b.txt" becomes
    // "a.b (2).txt", then "a.b (3).txt".
    const QFileInfo info(wanted);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString name = wanted;
    // The disk alone is not enough: a name whose write failed has no file, yet it stays taken and
    // is not handed out again.
    for (int n = 2; QFileInfo::exists(name) || taken.contains(name); ++n)
        name = info.dir().filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix));
    taken.insert(name);
    return name;
}

bool writeBytes(const QString &fileName, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place on commit. A failed open or a
    // short write stops the chain before commit, so no half-written file appears under the name.
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

QByteArray notesJson(const QList<NoteRecord> &notes)
{
    QJsonArray list;
    for (const NoteRecord &note : notes) {
        QJsonObject values;
        for (const auto &[key, text] : noteValues(note))
            values.insert(key, text);
        list.append(values);
    }
    const QJsonObject document{{QLatin1String("format"), formatName},
                               {QLatin1String("version"), formatVersion},
                               {QLatin1String("notes"), list}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

bool looksLikeQuillosExport(const QByteArray &head)
{
    // The head may break off in mid-document, so it is searched and not parsed. QJsonObject keeps
    // its keys sorted, which puts "format" ahead of "notes" and "version" and so within the first
    // bytes.
    return head.trimmed().startsWith('{') && head.contains("\"format\"") && head.contains(formatName.data());
}

Imported readQuillosExport(const QString &file)
{
    if (!QFileInfo::exists(file))
        return Imported::refuse(Peer::Quillos, Refusal::Missing);
    const std::optional<QByteArray> bytes = ImportRules::readFileBytes(file);
    if (!bytes)
        return Imported::refuse(Peer::Quillos, Refusal::Unreadable);
    QJsonParseError error;
    // A document that is an array gives an empty object here, which then fails the format test
    // below and is refused as foreign.
    const QJsonObject document = QJsonDocument::fromJson(*bytes, &error).object();
    if (error.error != QJsonParseError::NoError)
        return Imported::refuse(Peer::Quillos, Refusal::Damaged,
                                QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset));
    if (document.value(QLatin1String("format")).toString() != formatName)
        return Imported::refuse(Peer::Quillos, Refusal::Foreign, QStringLiteral("no \"format\": \"Quillos notes\""));
    // Only a higher number is refused; a missing version reads as 0 and passes.
    if (document.value(QLatin1String("version")).toInt() > formatVersion)
        return Imported::refuse(Peer::Quillos, Refusal::Foreign, QStringLiteral("a later version of the format"));
    Imported imported{.peer = Peer::Quillos};
    for (const QJsonValue &value : document.value(QLatin1String("notes")).toArray()) {
        const QJsonObject values = value.toObject();
        if (!value.isObject() || !values.value(QLatin1String("text")).isString()) {
            ++imported.skipped;
            continue;
        }
        QList<IniFile::Entry> section;
        // Values that are not strings are passed over singly; the note itself is kept.
        for (auto it = values.begin(); it != values.end(); ++it)
            if (it->isString())
                section.append({it.key(), it->toString()});
        // The program's own notes need no identity: their text and values tell them.
        imported.notes.append({{}, readNote(section)});
    }
    return imported;
}

ExportResult exportNotes(const QString &folder, const QList<ExportedNote> &notes, const QString &untitledText)
{
    ExportResult result;
    QSet<QString> taken;
    QList<NoteRecord> records;
    for (const ExportedNote &note : notes) {
        // The record is kept before its text file is tried, so a note whose text could not be
        // written still reaches the JSON file.
        records << note.record;
        const QString name = freeName(savePreset(folder, note.captstr, untitledText), taken);
        if (writeTextFile(name, note.record.text))
            ++result.written;
        else
            result.failed << name;
    }
    const QString json = freeName(QDir(folder).filePath(QLatin1String(exportJsonName)), taken);
    if (writeBytes(json, notesJson(records)))
        ++result.written;
    else
        result.failed << json;
    return result;
}
