/*
 * Finds how long a RIFF/WAVE file plays from its headers alone, without reading the samples. A
 * path is checked before the open, on Unix the opened file is checked again, and then the chunk
 * walk runs on the device, which must be able to seek. The format chunk has to come before the
 * data chunk, because the length is the data's size over the format's byte rate. A malformed,
 * cut-off or unsupported file gives an empty result.
 */
#include "core/wavefile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr quint16 pcm = 1;
constexpr quint16 ieeeFloat = 3;
constexpr quint16 extensible = 0xFFFE;
constexpr qsizetype plainFormatSize = 16;
constexpr qsizetype extensibleFormatSize = 40;

struct Format {
    quint16 tag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
};

// Does not check bounds: the caller makes sure that two bytes follow `at`.
quint16 word(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 dword(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

std::optional<Format> readFormat(const QByteArray &chunk)
{
    if (chunk.size() < plainFormatSize)
        return std::nullopt;
    Format f{word(chunk, 0), word(chunk, 2), dword(chunk, 4), dword(chunk, 8), word(chunk, 12), word(chunk, 14)};
    if (f.tag == extensible) {
        if (chunk.size() < extensibleFormatSize)
            return std::nullopt;
        f.tag = word(chunk, 24); // the sub-format's first two bytes are the plain tag
    }
    return f;
}

// The derived fields must agree with the basic ones: 16-bit stereo at 44100 Hz needs a blockAlign
// of 4 and a byteRate of 176400.
bool playable(const Format &f)
{
    const bool samples = (f.tag == pcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32))
                         || (f.tag == ieeeFloat && f.bits == 32);
    return samples && f.channels > 0 && f.sampleRate > 0 && f.blockAlign == f.channels * f.bits / 8
           && f.byteRate == f.sampleRate * f.blockAlign;
}

// Opens the file for reading without waiting, and only when what was opened is still a
// readable sound file: the look before the open and the open itself are not one step.
bool openWithoutWaiting(QFile &file)
{
#ifdef Q_OS_UNIX
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened = {};
    // Asks the descriptor, not the path, which may name another file by now. Once QFile has taken
    // the descriptor it closes it; until then that is done here.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > maxWaveFileSize
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    return file.open(QIODevice::ReadOnly);
#endif
}

} // namespace

bool isReadableSoundFile(const QFileInfo &file)
{
    return file.isFile() && file.size() <= maxWaveFileSize;
}

std::optional<WaveInfo> readWaveFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !isReadableSoundFile(QFileInfo(path)) || !openWithoutWaiting(file))
        return std::nullopt;
    return readWaveInfo(file);
}

std::optional<WaveInfo> readWaveInfo(QIODevice &file)
{
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<Format> format;
    // Every chunk moves on by at least its header, so the walk ends at the file's end.
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return std::nullopt;
        const QByteArray id = header.left(4);
        const quint32 size = dword(header, 4);
        const qint64 body = file.pos();
        // The sum is 64-bit, so a size near 4 GiB cannot wrap past this check.
        if (body + size > file.size())
            return std::nullopt;
        if (id == "fmt ") {
            // A longer chunk is read only in part; the seek below counts from `body`, so the rest
            // is skipped.
            format = readFormat(file.read(qMin<qint64>(size, extensibleFormatSize)));
            if (!format || !playable(*format))
                return std::nullopt;
        } else if (id == "data") {
            if (!format || size == 0)
                return std::nullopt;
            // In milliseconds: 352800 bytes at 176400 a second give 2000. The cast keeps the
            // product from overflowing 32 bits.
            return WaveInfo{static_cast<qint64>(size) * 1000 / format->byteRate};
        }
        // Chunks are padded to an even length.
        if (!file.seek(body + size + (size & 1)))
            return std::nullopt;
    }
}
