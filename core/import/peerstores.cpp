/*
 * Finds the stores of other note programs and tells what kind of store a path holds, then hands
 * each to its reader. findPeerStores looks in the fixed places derived from UserFolders, while
 * readStoreAt takes one path and sorts it through readFolder or readFile. Both of these go from
 * the most telling signs to the least, ending with plain text files, so the order of their tests
 * decides the result. Refusals from the readers are passed on as results like any other.
 */
#include "core/import/peerstores.h"

#include "core/import/noteexport.h"
#include "core/import/peers.h"
#include "core/inifile.h"
#include "core/uitext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString environmentFolder(const char *name, const QString &fallback)
{
    // An unset, empty or relative value is not an absolute path and gives the fallback.
    const QString set = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(set) ? set : fallback;
}

// KNotes' maildir, beside Akonadi's folder in the user's data folder.
QString maildirBeside(const QString &akonadiDatabase)
{
    // For "/d/akonadi/akonadi.db" this is "/d/akonadi/../notes", the same folder as "/d/notes".
    return QFileInfo(akonadiDatabase).absoluteDir().filePath(QStringLiteral("../notes"));
}

// Where Akonadi's notes resource keeps its maildir: the Path in [General] of its settings
// file (which the INI reader gives as the section without a name), naming the user's data
// folder as $XDG_DATA_HOME; else its default.
QString knotesMaildir(const UserFolders &folders)
{
    const QDir config(folders.config);
    for (const QString &name :
         config.entryList({QStringLiteral("akonadi_akonotes_resource_*rc")}, QDir::Files, QDir::Name)) {
        // A settings file that cannot be read counts as an empty one: it has no Path, and the loop
        // goes on to the next. The first file in name order with a Path that is not empty decides.
        const std::optional<QByteArray> bytes = ImportRules::readFileBytes(config.filePath(name));
        const IniFile settings = parseIni(bytes.value_or(QByteArray())).file;
        // KConfig marks a key whose value holds variables to expand with "[$e]", and that mark is
        // part of the key as the INI reader gives it. The bare key is the second choice.
        const QString *path = settings.value(QString(), QStringLiteral("Path[$e]"));
        if (!path)
            path = settings.value(QString(), QStringLiteral("Path"));
        if (path && !path->isEmpty()) {
            // The pointer leads into settings, which ends with this turn of the loop, so the text
            // is copied before it is changed and returned.
            QString expanded = *path;
            expanded.replace(QLatin1String("$XDG_DATA_HOME"), folders.data)
                .replace(QLatin1String("$HOME"), folders.home);
            return expanded;
        }
    }
    return folders.data + QStringLiteral("/notes");
}

Imported readFolder(const QDir &folder)
{
    // One pad file or the style file alone is enough to take the folder for xpad's. This comes
    // before the text files, which would otherwise claim any folder that nothing else matched.
    if (!folder.entryList({QStringLiteral("info-*"), QStringLiteral("default-style")}, QDir::Files).isEmpty())
        return readXpad(folder.path());
    if (folder.exists(QStringLiteral("akonadi.db")))
        return readAkonadiNotes(folder.filePath(QStringLiteral("akonadi.db")),
                                maildirBeside(folder.filePath(QStringLiteral("akonadi.db"))));
    if (folder.exists(QStringLiteral("cur")) || folder.exists(QStringLiteral("new")))
        return readNotesMaildir(folder.path());
    if (folder.exists(QStringLiteral("notes.ics")))
        return readKNotesCalendar(folder.filePath(QStringLiteral("notes.ics")));
    if (folder.exists(QStringLiteral("notes.json")))
        return readMintSticky(folder.filePath(QStringLiteral("notes.json")));
    return readTextFiles(folder.path());
}

Imported readFile(const QString &file)
{
    const QFileInfo info(file);
    const QByteArray start = ImportRules::fileStart(file, 4096);
    // The length of 16 is given because the SQLite header ends in a NUL, which a plain C string
    // would leave out of the comparison. The name is a second way in, so that a database with a
    // broken start still goes to its reader and is not read as text.
    if (start.startsWith(QByteArray("SQLite format 3\0", 16)) || info.fileName() == QLatin1String("akonadi.db"))
        return readAkonadiNotes(file, maildirBeside(file));
    // A pad is a pair of files and may borrow the default style, so picking one of them reads the
    // whole folder.
    if (info.fileName().startsWith(QLatin1String("info-")) || info.fileName() == QLatin1String("default-style"))
        return readXpad(info.absolutePath());
    if (start.startsWith("BEGIN:VCALENDAR"))
        return readKNotesCalendar(file);
    // This has to come before the test for '{', which an export passes as well.
    if (looksLikeQuillosExport(start))
        return readQuillosExport(file);
    if (start.trimmed().startsWith('{')) {
        // indicator-stickynotes writes one object with "notes" and "categories"; Sticky an
        // object of groups.
        const Imported indicator = readIndicatorStickynotes(file);
        // Foreign alone means "not mine" and lets Sticky's reader try. A damaged file that begins
        // with '{' is therefore reported under indicator-stickynotes.
        if (indicator.refused != Refusal::Foreign)
            return indicator;
        return readMintSticky(file);
    }
    return readTextFiles(file);
}

} // namespace

UserFolders UserFolders::fromEnvironment()
{
    const QString home = QDir::homePath();
    return {home, environmentFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config")),
            environmentFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"))};
}

QList<FoundStore> findPeerStores(const UserFolders &folders)
{
    const QString akonadi = folders.data + QStringLiteral("/akonadi/akonadi.db");
    // Here the maildir comes from the resource's settings, not from the place beside the database
    // as in readStoreAt, since the user's folders are known.
    const QString maildir = knotesMaildir(folders);
    // Stores whose reader needs nothing but a path share this table; Akonadi's reader also needs
    // the maildir and is called apart from it.
    const struct {
        QString path;
        Imported (*read)(const QString &);
    } places[] = {
        {folders.config + QStringLiteral("/xpad"), readXpad},
        {folders.home + QStringLiteral("/.kde/share/apps/knotes/notes.ics"), readKNotesCalendar},
        {folders.home + QStringLiteral("/.kde4/share/apps/knotes/notes.ics"), readKNotesCalendar},
        {folders.config + QStringLiteral("/sticky/notes.json"), readMintSticky},
        // It keeps its file in ~/.config whatever XDG_CONFIG_HOME says.
        {folders.home + QStringLiteral("/.config/indicator-stickynotes"), readIndicatorStickynotes},
    };
    QList<FoundStore> found;
    // KNotes of today keeps its notes' mails in the maildir and all else in Akonadi: with
    // the database there, the maildir is read through it.
    if (QFileInfo::exists(akonadi))
        found.append({akonadi, readAkonadiNotes(akonadi, maildir)});
    else if (QFileInfo::exists(maildir + QStringLiteral("/cur")) || QFileInfo::exists(maildir + QStringLiteral("/new")))
        found.append({maildir, readNotesMaildir(maildir)});
    // Places that do not exist are left out, so they do not show up as missing stores. One that
    // exists but is refused stays in the list with its refusal.
    for (const auto &place : places)
        if (QFileInfo::exists(place.path))
            found.append({place.path, place.read(place.path)});
    return found;
}

Imported readStoreAt(const QString &path)
{
    const QFileInfo info(path);
    // With nothing at the path there is no kind to tell, so the refusal is filed under text files.
    if (!info.exists())
        return Imported::refuse(Peer::TextFiles, Refusal::Missing);
    if (info.isDir())
        return readFolder(QDir(path));
    return readFile(path);
}

QString peerName(Peer peer, Language language)
{
    // There is no default case, which lets a compiler warn when a Peer is added without a name.
    // The empty string below is left for values outside the enumeration.
    switch (peer) {
    case Peer::Xpad:
        return QStringLiteral("xpad");
    case Peer::KNotes:
        return QStringLiteral("KNotes");
    case Peer::KNotesCalendar:
        return UiText("KNotes (older version)", "KNotes (ältere Version)").in(language);
    case Peer::MintSticky:
        return QStringLiteral("Sticky (Linux Mint)");
    case Peer::IndicatorStickynotes:
        return QStringLiteral("indicator-stickynotes");
    case Peer::TextFiles:
        return UiText("text files", "Textdateien").in(language);
    case Peer::Quillos:
        return UiText("Quillos export", "Quillos-Export").in(language);
    }
    return {};
}
