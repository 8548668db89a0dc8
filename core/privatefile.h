#pragma once

#include <QByteArray>
#include <QString>

// Whether a symbolic link at the path is written through to its target, or replaced by the
// file. A name of the program's own is replaced: a link planted there must not carry the
// user's notes to a place of somebody else's choosing.
enum class FollowLink { No, Yes };

// Writes the file whole or not at all: a temporary file in the same folder, for the user
// alone (0600 whatever the umask), flushed to the disk and renamed over the path. Something
// other than a file standing there (a folder, a pipe) is never written over. A missing
// folder is made with makePrivateFolder.
bool writePrivateFile(const QString &path, const QByteArray &bytes, FollowLink follow);

// Adds the bytes at the end of a file of the program's own, made as writePrivateFile makes
// it when there is none; a link or anything but a file at the path is never written through.
// Not whole or not at all: for a file whose reader knows a part cut short.
bool appendPrivateFile(const QString &path, const QByteArray &bytes);

// Makes the folder and any missing folders above it, each for the user alone (0700 whatever
// the umask); an existing last folder of the user's that grants others anything is narrowed.
// False when no folder stands at the path afterwards, a symbolic link being none.
bool makePrivateFolder(const QString &path);
