#pragma once

#include <QtGlobal>
#include <optional>

class QFileInfo;
class QIODevice;
class QString;

// What a wave file holds, read from its header: enough to tell whether the sound device
// can play it and how long it lasts. Sound devices take a broken file without a word and
// never finish it, so the program looks for itself.
struct WaveInfo {
    qint64 durationMs;
};

// The file's sound, or nothing when it is no RIFF wave of PCM or float samples, when a
// chunk the sound needs is missing or cut short, or when it holds no samples at all.
std::optional<WaveInfo> readWaveInfo(QIODevice &file);

// The largest sound file the program reads. Alarm sounds last seconds, and the sound device
// takes a file into memory whole: a file much bigger than that is no alarm sound.
constexpr qint64 maxWaveFileSize = 8 * 1024 * 1024;

// Whether a file may be read as a sound: a regular file, not a pipe or a device whose open
// or read could wait for ever, of at most maxWaveFileSize.
bool isReadableSoundFile(const QFileInfo &file);

// The sound of a wave file on disk, or nothing when it is no readable sound file or holds
// no sound. Nothing here waits: a file that turns into a pipe while it is opened is refused
// as well.
std::optional<WaveInfo> readWaveFile(const QString &path);
