/*
 * Tests which part of the desktop's scale the toolkit leaves undone, worked out from raw XSETTINGS
 * bytes. A small builder collects settings in either byte order and puts the header before them
 * when the bytes are asked for. Each row pairs such bytes with a factor, or with an empty optional
 * where nothing is left to scale or the bytes cannot be read.
 */
#include "core/desktopscale.h"
#include "support/testmain.h"

#include <QtEndian>
#include <QtTest>
#include <optional>

namespace {

// XSETTINGS as a settings daemon writes them, in either byte order.
class Settings
{
public:
    explicit Settings(bool bigEndian = false)
        : m_big(bigEndian)
    {
    }
    Settings &integer(const QByteArray &name, qint32 value)
    {
        head(0, name);
        card32(quint32(value));
        return *this;
    }
    Settings &string(const QByteArray &name, const QByteArray &value)
    {
        head(1, name);
        card32(quint32(value.size()));
        padded(value);
        return *this;
    }
    Settings &color(const QByteArray &name)
    {
        head(2, name);
        // A colour has a fixed size of eight bytes, which the reader must step over to reach the
        // next setting.
        m_body.append(8, '\x7f');
        return *this;
    }
    // The header comes last because it holds the count of settings; it puts twelve bytes before
    // the first one.
    QByteArray bytes() const
    {
        QByteArray out(1, m_big ? '\1' : '\0');
        out.append(3, '\0');
        out.append(word(7)).append(word(m_count)).append(m_body);
        return out;
    }

private:
    void head(char type, const QByteArray &name)
    {
        ++m_count;
        m_body.append(type).append('\0');
        const quint16 length = quint16(name.size());
        char raw[2];
        m_big ? qToBigEndian(length, raw) : qToLittleEndian(length, raw);
        m_body.append(raw, 2);
        padded(name);
        card32(1);
    }
    QByteArray word(quint32 value) const
    {
        char raw[4];
        m_big ? qToBigEndian(value, raw) : qToLittleEndian(value, raw);
        return {raw, 4};
    }
    void card32(quint32 value) { m_body.append(word(value)); }
    // Fills up to a multiple of four. The outer remainder is for lengths that already are one: 8
    // gives (4 - 0) % 4 = 0 and not 4, while the 9 of Gtk/Color gives 3.
    void padded(const QByteArray &text) { m_body.append(text).append((4 - text.size() % 4) % 4, '\0'); }

    const bool m_big;
    quint32 m_count = 0;
    QByteArray m_body;
};

constexpr qint32 dpi96 = 96 * 1024;

} // namespace

using Scale = std::optional<double>;
Q_DECLARE_METATYPE(Scale)

class tst_desktopscale : public QObject
{
    Q_OBJECT
private slots:
    void scale_data();
    void scale();
};

void tst_desktopscale::scale_data()
{
    QTest::addColumn<QByteArray>("xsettings");
    QTest::addColumn<Scale>("expected");
    // A string and a colour come first, so the numbers are found only if both are skipped by their
    // right sizes.
    const Settings xfce = Settings().string("Net/ThemeName", "Greybird").color("Gtk/Color").integer("Xft/DPI", dpi96);
    QTest::newRow("Xfce at 2x") << Settings(xfce).integer("Gdk/WindowScalingFactor", 2).bytes() << Scale(2.0);
    QTest::newRow("big-endian, 3x") << Settings(true).integer("Gdk/WindowScalingFactor", 3).bytes() << Scale(3.0);
    QTest::newRow("1x") << Settings(xfce).integer("Gdk/WindowScalingFactor", 1).bytes() << Scale();
    QTest::newRow("no scale") << xfce.bytes() << Scale();
    // GNOME raises the resolution with the scale: the toolkit scales by itself.
    QTest::newRow("resolution scaled too")
        << Settings().integer("Gdk/WindowScalingFactor", 2).integer("Xft/DPI", 2 * dpi96).bytes() << Scale();
    // The doubled resolution already covers a factor of 2, so 4 / 2 = 2 is left. In the row above
    // 2 / 2 = 1 leaves nothing.
    QTest::newRow("4x at twice the resolution")
        << Settings().integer("Xft/DPI", 2 * dpi96).integer("Gdk/WindowScalingFactor", 4).bytes() << Scale(2.0);
    const QByteArray whole = Settings(xfce).integer("Gdk/WindowScalingFactor", 2).bytes();
    QTest::newRow("cut short") << whole.left(whole.size() - 2) << Scale();
    QTest::newRow("empty") << QByteArray() << Scale();
    QByteArray unknownType = whole;
    // Byte 12 is the type of the first setting. The size of an unknown type cannot be told, so the
    // intact scale behind it is out of reach.
    unknownType[12] = '\x09';
    QTest::newRow("a type of setting it does not know") << unknownType << Scale();
}

void tst_desktopscale::scale()
{
    QFETCH(QByteArray, xsettings);
    QFETCH(Scale, expected);
    QCOMPARE(scaleLeftToToolkit(xsettings), expected);
}

QUILLOS_TEST_GUILESS_MAIN(tst_desktopscale)

#include "tst_desktopscale.moc"
