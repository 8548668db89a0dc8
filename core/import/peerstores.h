#pragma once

#include "core/import/importednote.h"
#include "core/language.h"

#include <QList>
#include <QString>

// Where the other programs keep their notes, and what kind of store a path holds.

// The user's folders, as the environment names them ($HOME, $XDG_CONFIG_HOME, $XDG_DATA_HOME).
struct UserFolders {
    QString home;
    QString config;
    QString data;
    static UserFolders fromEnvironment();
};

struct FoundStore {
    QString path;
    Imported read;
};
// Every store of another program in the places it keeps them, read.
QList<FoundStore> findPeerStores(const UserFolders &folders);

// Reads whatever store is at the path, a file or a folder, as the kind it turns out to be:
// one of the other programs', this program's export, or text files.
Imported readStoreAt(const QString &path);

// The program's name, as the import shows it.
QString peerName(Peer peer, Language language);
