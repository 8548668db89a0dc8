#pragma once

#include <QtGlobal>
#include <optional>

class QIODevice;

// What a wave file holds, read from its header: enough to tell whether the sound device
// can play it and how long it lasts. Sound devices take a broken file without a word and
// never finish it, so the program looks for itself.
struct WaveInfo {
    qint64 durationMs;
};

// The file's sound, or nothing when it is no RIFF wave of PCM or float samples, when a
// chunk the sound needs is missing or cut short, or when it holds no samples at all.
std::optional<WaveInfo> readWaveInfo(QIODevice &file);
