/*
 * Checks that readWaveInfo and readWaveFile give a duration for sound waves and nothing for the
 * broken, compressed or unsuitable input in their rows. The builders nest: format makes a body,
 * chunk wraps it and riff wraps the chunks, so a row can spoil one detail at a time. The header
 * test reads such bytes from memory, while the file test sets up a real file, folder, link or pipe
 * in a temporary folder and reads it by path.
 */
#include "core/wavefile.h"
#include "support/testmain.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using OptDuration = std::optional<qint64>;
// addColumn and QFETCH need the type as a metatype. An empty value in a row means the reader must
// give nothing.
Q_DECLARE_METATYPE(OptDuration)

namespace {

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    // The size leaves out the padding: "abc" is stored with size 3 but takes 12 bytes, 8 of
    // header, 3 letters and a zero that keeps the next chunk at an even offset.
    QByteArray c = id + le32(quint32(body.size())) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

// A format chunk's body; a wrong byte rate is a way to make it inconsistent.
QByteArray format(quint16 tag, quint16 channels, quint32 rate, quint16 bits, qint64 byteRateFix = 0)
{
    // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes, so 44100 Hz gives a byte rate of 176400. One
    // channel of 4 bits is rounded down to 0.
    const quint16 align = quint16(channels * bits / 8);
    return le16(tag) + le16(channels) + le32(rate) + le32(quint32(rate * align + byteRateFix)) + le16(align)
           + le16(bits);
}

QByteArray extensibleFormat(quint16 subTag)
{
    // The 22 is the number of bytes after it: 2 + 4 + 2 + 14. The outer tag is the same for every
    // sub tag, so only the sub tag tells PCM from compressed sound.
    return format(0xFFFE, 2, 44100, 16) + le16(22) + le16(16) + le32(3) + le16(subTag) + QByteArray(14, '\x11');
}

QByteArray riff(const QByteArray &chunks)
{
    // The size covers "WAVE" and the chunks, but not the 8 bytes up to and including itself.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// One second of 8 kHz mono 16-bit silence.
const QByteArray second(16000, '\0');
const QByteArray plain = format(1, 1, 8000, 16);

} // namespace

class tst_wavefile : public QObject
{
    Q_OBJECT
private slots:
    void headers_data();
    void headers();
    void onlyPlainFilesOfASoundsSizeAreRead_data();
    void onlyPlainFilesOfASoundsSizeAreRead();
};

void tst_wavefile::headers_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<OptDuration>("duration");
    QTest::newRow("16-bit PCM") << riff(chunk("fmt ", plain) + chunk("data", second)) << OptDuration(1000);
    QTest::newRow("other chunks first, one of odd length")
        << riff(chunk("LIST", "abc") + chunk("fmt ", plain) + chunk("fact", le32(8000)) + chunk("data", second))
        << OptDuration(1000);
    // Two channels of 4 bytes at 8000 Hz make 64000 bytes a second, so 32000 bytes last 500 ms.
    QTest::newRow("stereo float") << riff(chunk("fmt ", format(3, 2, 8000, 32)) + chunk("data", QByteArray(32000, 0)))
                                  << OptDuration(500);
    QTest::newRow("extensible PCM") << riff(chunk("fmt ", extensibleFormat(1)) + chunk("data", QByteArray(17640, 0)))
                                    << OptDuration(100);
    QTest::newRow("extensible, compressed")
        << riff(chunk("fmt ", extensibleFormat(2)) + chunk("data", second)) << OptDuration();
    QTest::newRow("compressed") << riff(chunk("fmt ", format(2, 1, 8000, 4)) + chunk("data", second)) << OptDuration();
    QTest::newRow("inconsistent byte rate")
        << riff(chunk("fmt ", format(1, 1, 8000, 16, 1)) + chunk("data", second)) << OptDuration();
    QTest::newRow("data before its format") << riff(chunk("data", second) + chunk("fmt ", plain)) << OptDuration();
    QTest::newRow("no samples") << riff(chunk("fmt ", plain) + chunk("data", {})) << OptDuration();
    // The size fields still promise the two bytes cut off.
    QTest::newRow("cut short") << riff(chunk("fmt ", plain) + chunk("data", second)).chopped(2) << OptDuration();
    // Of 36 bytes 30 stay, so the format body stops after 10 of its 16.
    QTest::newRow("cut in the header") << riff(chunk("fmt ", plain)).left(30) << OptDuration();
    QTest::newRow("not a wave") << QByteArray("ID3\x03 some other sound file") << OptDuration();
    QTest::newRow("empty") << QByteArray() << OptDuration();
}

void tst_wavefile::headers()
{
    QFETCH(QByteArray, file);
    QFETCH(OptDuration, duration);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    const auto info = readWaveInfo(buffer);
    QCOMPARE(info ? OptDuration(info->durationMs) : OptDuration(), duration);
}

void tst_wavefile::onlyPlainFilesOfASoundsSizeAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<OptDuration>("duration");
    QTest::newRow("a wave") << "wave" << OptDuration(1000);
    // The header takes 44 bytes: 12 of RIFF, 24 of format chunk and 8 before the samples. The rest
    // plays at 16 bytes a millisecond, rounded down.
    QTest::newRow("a wave as big as a sound may be") << "largest" << OptDuration((maxWaveFileSize - 44) / 16);
    QTest::newRow("a wave one byte bigger") << "too big" << OptDuration();
    QTest::newRow("a wave of two gigabytes") << "huge" << OptDuration();
    QTest::newRow("a link to a wave") << "link" << OptDuration(1000);
    QTest::newRow("a folder") << "folder" << OptDuration();
    QTest::newRow("missing") << "missing" << OptDuration();
    QTest::newRow("no name") << "" << OptDuration();
#ifdef Q_OS_UNIX
    // Opening a pipe for reading waits for a writer that never comes.
    QTest::newRow("a pipe") << "pipe" << OptDuration();
    QTest::newRow("a link to a pipe") << "link to pipe" << OptDuration();
#endif
}

void tst_wavefile::onlyPlainFilesOfASoundsSizeAreRead()
{
    QFETCH(QString, kind);
    QFETCH(OptDuration, duration);
    QTemporaryDir dir;
    // filePath would resolve an empty name against the temporary folder, so that row passes a null
    // path instead.
    const QString path = kind.isEmpty() ? QString() : dir.filePath(kind);
    // A sparse file: the header promises samples up to the file's end.
    const auto writeWave = [](const QString &name, qint64 size) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(riff(chunk("fmt ", plain)) + "data" + le32(quint32(qMax<qint64>(size, 44) - 44)));
        QVERIFY(file.resize(size));
    };
    if (kind == "wave")
        writeWave(path, 44 + second.size());
    else if (kind == "largest")
        writeWave(path, maxWaveFileSize);
    else if (kind == "too big")
        writeWave(path, maxWaveFileSize + 1);
    else if (kind == "huge")
        writeWave(path, qint64(2) << 30);
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "link") {
        writeWave(dir.filePath("target"), 44 + second.size());
        QVERIFY(QFile::link(dir.filePath("target"), path));
    }
#ifdef Q_OS_UNIX
    else if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "link to pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
        QVERIFY(QFile::link(dir.filePath("pipe"), path));
    }
#endif
    // The "missing" and empty kinds match no branch above, so nothing has been made for them.
    const auto info = readWaveFile(path);
    QCOMPARE(info ? OptDuration(info->durationMs) : OptDuration(), duration);
}

QUILLOS_TEST_GUILESS_MAIN(tst_wavefile)
#include "tst_wavefile.moc"
