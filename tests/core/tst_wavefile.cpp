#include "core/wavefile.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

using OptDuration = std::optional<qint64>;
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
    QByteArray c = id + le32(quint32(body.size())) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

// A format chunk's body; a wrong byte rate is a way to make it inconsistent.
QByteArray format(quint16 tag, quint16 channels, quint32 rate, quint16 bits, qint64 byteRateFix = 0)
{
    const quint16 align = quint16(channels * bits / 8);
    return le16(tag) + le16(channels) + le32(rate) + le32(quint32(rate * align + byteRateFix)) + le16(align)
        + le16(bits);
}

QByteArray extensibleFormat(quint16 subTag)
{
    return format(0xFFFE, 2, 44100, 16) + le16(22) + le16(16) + le32(3) + le16(subTag) + QByteArray(14, '\x11');
}

QByteArray riff(const QByteArray &chunks)
{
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
};

void tst_wavefile::headers_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<OptDuration>("duration");
    QTest::newRow("16-bit PCM") << riff(chunk("fmt ", plain) + chunk("data", second)) << OptDuration(1000);
    QTest::newRow("other chunks first, one of odd length")
        << riff(chunk("LIST", "abc") + chunk("fmt ", plain) + chunk("fact", le32(8000)) + chunk("data", second))
        << OptDuration(1000);
    QTest::newRow("stereo float") << riff(chunk("fmt ", format(3, 2, 8000, 32)) + chunk("data", QByteArray(32000, 0)))
                                  << OptDuration(500);
    QTest::newRow("extensible PCM") << riff(chunk("fmt ", extensibleFormat(1)) + chunk("data", QByteArray(17640, 0)))
                                    << OptDuration(100);
    QTest::newRow("extensible, compressed") << riff(chunk("fmt ", extensibleFormat(2)) + chunk("data", second))
                                            << OptDuration();
    QTest::newRow("compressed") << riff(chunk("fmt ", format(2, 1, 8000, 4)) + chunk("data", second)) << OptDuration();
    QTest::newRow("inconsistent byte rate") << riff(chunk("fmt ", format(1, 1, 8000, 16, 1)) + chunk("data", second))
                                            << OptDuration();
    QTest::newRow("data before its format") << riff(chunk("data", second) + chunk("fmt ", plain)) << OptDuration();
    QTest::newRow("no samples") << riff(chunk("fmt ", plain) + chunk("data", {})) << OptDuration();
    QTest::newRow("cut short") << riff(chunk("fmt ", plain) + chunk("data", second)).chopped(2) << OptDuration();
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

QTEST_GUILESS_MAIN(tst_wavefile)
#include "tst_wavefile.moc"
