#include "core/import/knotesmail.h"
#include "core/import/peers.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace {

using namespace ImportRules;

// What Akonadi keeps of one note: its parts by their names.
struct AkonadiItem {
    QString remoteId;
    QMap<QString, QByteArray> parts;
    QMap<QString, int> storage;
};

// Where Akonadi keeps a part: in the database, in a file of its own beside it, or in a
// file elsewhere named by its full path.
enum Storage { Internal = 0, External = 1, Foreign = 2 };

// KNotes' NoteDisplayAttribute, as it streams it (Qt 5.11 data stream): the text's font,
// the title's font, background and foreground colour, size, place, tab size, desktop and
// seven flags. Fonts and the tab size are of no use here and are read past.
struct Display {
    Rgb background, foreground;
    qint32 width = 0, height = 0, x = 0, y = 0;
    qint32 desktop = 0;
    bool hide = false, keepAbove = false;
};

void skipFont(QDataStream &in)
{
    QString family, styleName;
    double pointSize = 0;
    qint32 pixelSize = 0, letterSpacing = 0, wordSpacing = 0;
    quint8 styleHint = 0, charSet = 0, weight = 0, bits = 0, extendedBits = 0, hinting = 0, capital = 0;
    quint16 styleStrategy = 0, stretch = 0;
    in >> family >> styleName >> pointSize >> pixelSize >> styleHint >> styleStrategy >> charSet >> weight >> bits
        >> stretch >> extendedBits >> letterSpacing >> wordSpacing >> hinting >> capital;
}

// A colour as the toolkit streams it: its kind (1, red green blue), alpha, then 16 bits a
// channel and a padding word.
Rgb readColor(QDataStream &in)
{
    qint8 kind = 0;
    quint16 alpha = 0, red = 0, green = 0, blue = 0, pad = 0;
    in >> kind >> alpha >> red >> green >> blue >> pad;
    if (kind != 1)
        in.setStatus(QDataStream::ReadCorruptData);
    return {red >> 8, green >> 8, blue >> 8};
}

std::optional<Display> readDisplay(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_11);
    skipFont(in);
    skipFont(in);
    Display display;
    display.background = readColor(in);
    display.foreground = readColor(in);
    qint32 tabSize = 0;
    bool rememberDesktop = false, autoIndent = false, showInTaskbar = false, keepBelove = false, keepBelow = false;
    in >> display.width >> display.height >> display.x >> display.y >> tabSize >> display.desktop >> rememberDesktop
        >> autoIndent >> display.hide >> showInTaskbar >> display.keepAbove >> keepBelove >> keepBelow;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return display;
}

// NoteAlarmAttribute: one date and time.
std::optional<QDateTime> readAlarm(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_11);
    QDateTime at;
    in >> at;
    if (in.status() != QDataStream::Ok || !at.isValid())
        return std::nullopt;
    return at;
}

// A mail that Akonadi keeps in a file: beside the database (in a folder by the part, in
// newer versions), or in the notes' maildir under the item's remote identity.
std::optional<QByteArray> outsideMail(const AkonadiItem &item, const QDir &akonadiFolder, const QString &maildir)
{
    const int storage = item.storage.value(QStringLiteral("RFC822"));
    const QString name = QString::fromUtf8(item.parts.value(QStringLiteral("RFC822")));
    if (storage == Foreign)
        return readFileBytes(name);
    if (storage == External && !name.contains(QLatin1Char('/'))) {
        const QDir files(akonadiFolder.filePath(QStringLiteral("file_db_data")));
        if (auto bytes = readFileBytes(files.filePath(name)))
            return bytes;
        for (const QString &sub : files.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (auto bytes = readFileBytes(files.filePath(sub + QLatin1Char('/') + name)))
                return bytes;
    }
    if (item.remoteId.isEmpty() || item.remoteId.contains(QLatin1Char('/')) || maildir.isEmpty())
        return std::nullopt;
    for (const char *sub : {"cur", "new"})
        for (const QString &file : QDir(maildir + QLatin1Char('/') + QLatin1String(sub))
                                       .entryList({item.remoteId + QLatin1Char('*')}, QDir::Files))
            if (auto bytes = readFileBytes(maildir + QLatin1Char('/') + QLatin1String(sub) + QLatin1Char('/') + file))
                return bytes;
    return std::nullopt;
}

std::optional<NoteRecord> readItem(const AkonadiItem &item, const QDir &akonadiFolder, const QString &maildir,
                                   int &skipped)
{
    const std::optional<QByteArray> mailBytes = item.storage.value(QStringLiteral("RFC822")) == Internal
                                                    ? std::optional(item.parts.value(QStringLiteral("RFC822")))
                                                    : outsideMail(item, akonadiFolder, maildir);
    const std::optional<NoteMail> mail = mailBytes ? readNoteMail(*mailBytes) : std::nullopt;
    if (!mail)
        return std::nullopt;
    NoteRecord record = newRecord();
    record.text = withTitle(mail->title, mail->text);
    if (item.parts.contains(QStringLiteral("NoteDisplayAttribute"))) {
        if (const std::optional<Display> display =
                readDisplay(item.parts.value(QStringLiteral("NoteDisplayAttribute")))) {
            placeInPixels(record, display->x, display->y, display->width, display->height);
            setColors(record, display->background, display->foreground);
            record.visible = !display->hide;
            record.ontop = display->keepAbove;
            // NET::OnAllDesktops.
            record.allworkspaces = display->desktop == -1;
        } else {
            ++skipped;
        }
    }
    if (item.parts.contains(QStringLiteral("NoteAlarmAttribute"))) {
        if (const std::optional<QDateTime> at = readAlarm(item.parts.value(QStringLiteral("NoteAlarmAttribute"))))
            setAlarm(record, *at);
        else
            ++skipped;
    }
    return record;
}

// The notes' items with their parts, in the order they were made; none when the database
// has no such tables.
std::optional<QMap<qint64, AkonadiItem>> readItems(QSqlDatabase &db, QString &error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool ran =
        query.exec(QStringLiteral("SELECT i.id, i.remoteId, t.name, p.data, p.storage FROM PimItemTable i"
                                  " JOIN MimeTypeTable m ON m.id = i.mimeTypeId"
                                  " JOIN PartTable p ON p.pimItemId = i.id JOIN PartTypeTable t ON t.id = p.partTypeId"
                                  " WHERE m.name = 'text/x-vnd.akonadi.note' ORDER BY i.id"));
    if (!ran) {
        error = query.lastError().text();
        return std::nullopt;
    }
    QMap<qint64, AkonadiItem> items;
    while (query.next()) {
        AkonadiItem &item = items[query.value(0).toLongLong()];
        item.remoteId = query.value(1).toString();
        const QString part = query.value(2).toString();
        item.parts.insert(part, query.value(3).toByteArray());
        item.storage.insert(part, query.value(4).toInt());
    }
    return items;
}

// The database is read from a copy: SQLite takes locks on a file it reads, and Akonadi
// may be running. The copy takes the write-ahead log with it, which holds the latest
// changes. Both are regular files (checked), so that copying them cannot wait.
bool copyDatabase(const QString &databaseFile, const QString &copy)
{
    for (const char *suffix : {"", "-wal"}) {
        const QString from = databaseFile + QLatin1String(suffix);
        if (*suffix && !QFileInfo::exists(from))
            continue;
        if (!QFileInfo(from).isFile() || !QFile::copy(from, copy + QLatin1String(suffix)))
            return false;
    }
    return true;
}

} // namespace

Imported readAkonadiNotes(const QString &databaseFile, const QString &notesMaildir)
{
    if (!QFile::exists(databaseFile))
        return Imported::refuse(Peer::KNotes, Refusal::Missing);
    const QFileInfo info(databaseFile);
    if (!info.isFile() || !info.isReadable())
        return Imported::refuse(Peer::KNotes, Refusal::Unreadable);
    const QByteArray head = fileStart(databaseFile, 16);
    if (head != QByteArray("SQLite format 3\0", 16))
        return Imported::refuse(Peer::KNotes, Refusal::Foreign, QStringLiteral("not an SQLite database"));
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("akonadi.db"));
    if (!scratch.isValid() || !copyDatabase(databaseFile, copy))
        return Imported::refuse(Peer::KNotes, Refusal::Unreadable);

    const QString connection = QStringLiteral("quillos-import-") + QUuid::createUuid().toString(QUuid::Id128);
    Imported imported{.peer = Peer::KNotes};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(copy);
        QString error;
        std::optional<QMap<qint64, AkonadiItem>> items;
        if (db.open())
            items = readItems(db, error);
        else
            error = db.lastError().text();
        if (!items) {
            imported = Imported::refuse(Peer::KNotes, Refusal::Damaged, error);
        } else {
            const QDir akonadiFolder = QFileInfo(databaseFile).absoluteDir();
            for (auto it = items->cbegin(); it != items->cend(); ++it) {
                const std::optional<NoteRecord> record = readItem(*it, akonadiFolder, notesMaildir, imported.skipped);
                if (!record) {
                    ++imported.skipped;
                    continue;
                }
                // The maildir's name of the note where Akonadi has written it there: the
                // same note read from the maildir alone is then known as the same.
                const QString identity = it->remoteId.isEmpty() ? QStringLiteral("akonadi/%1").arg(it.key())
                                                                : QStringLiteral("maildir/") + it->remoteId;
                addNote(imported, QStringLiteral("knotes/") + identity, *record);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return imported;
}

Imported readNotesMaildir(const QString &folder)
{
    const QDir maildir(folder);
    if (!maildir.exists())
        return Imported::refuse(Peer::KNotes, Refusal::Missing);
    if (!maildir.exists(QStringLiteral("cur")) && !maildir.exists(QStringLiteral("new")))
        return Imported::refuse(Peer::KNotes, Refusal::Foreign, QStringLiteral("no cur or new folder"));
    Imported imported{.peer = Peer::KNotes};
    for (const char *sub : {"cur", "new"}) {
        const QDir files(maildir.filePath(QLatin1String(sub)));
        for (const QString &name : files.entryList(QDir::Files, QDir::Name)) {
            const std::optional<QByteArray> bytes = readFileBytes(files.filePath(name));
            const std::optional<NoteMail> mail = bytes ? readNoteMail(*bytes) : std::nullopt;
            if (!mail) {
                ++imported.skipped;
                continue;
            }
            NoteRecord record = newRecord();
            record.text = withTitle(mail->title, mail->text);
            placeInTurn(record, imported.notes.size());
            // A maildir file's flags follow a colon, and change as the mail is read.
            addNote(imported, QStringLiteral("knotes/maildir/") + name.section(QLatin1Char(':'), 0, 0), record);
        }
    }
    if (imported.notes.isEmpty() && imported.skipped > 0)
        return Imported::refuse(Peer::KNotes, Refusal::Damaged, QStringLiteral("no mail could be read"));
    return imported;
}
