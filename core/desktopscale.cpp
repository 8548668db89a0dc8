#include "core/desktopscale.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

constexpr int typeInteger = 0;
constexpr int typeString = 1;
constexpr int typeColor = 2;
constexpr double unscaledDpi = 96.0;

// A reader over the settings' bytes, in the byte order they name; a read past the end
// makes it fail for good.
class Reader
{
public:
    Reader(const QByteArray &data, bool bigEndian)
        : m_data(data)
        , m_big(bigEndian)
    {
    }
    bool failed() const { return m_failed; }
    void skip(qsizetype n) { take(n); }
    quint32 card32()
    {
        const char *p = take(4);
        return !p ? 0 : (m_big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p));
    }
    quint16 card16()
    {
        const char *p = take(2);
        return !p ? 0 : (m_big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p));
    }
    quint8 card8()
    {
        const char *p = take(1);
        return p ? quint8(*p) : 0;
    }
    // A text and the padding that brings it to a multiple of four bytes.
    std::string padded(quint32 length)
    {
        const char *p = take((qsizetype(length) + 3) / 4 * 4);
        return p ? std::string(p, length) : std::string();
    }

private:
    const char *take(qsizetype n)
    {
        if (m_failed || n > m_data.size() - m_at) {
            m_failed = true;
            return nullptr;
        }
        const char *p = m_data.constData() + m_at;
        m_at += n;
        return p;
    }

    const QByteArray &m_data;
    const bool m_big;
    qsizetype m_at = 0;
    bool m_failed = false;
};

// The integer settings, by name; strings and colours are passed over.
std::map<std::string, qint32> integers(const QByteArray &xsettings)
{
    std::map<std::string, qint32> found;
    if (xsettings.isEmpty())
        return found;
    Reader in(xsettings, xsettings.at(0) != 0);
    in.skip(4 + 4); // byte order and padding, serial
    const quint32 count = in.card32();
    for (quint32 i = 0; i < count && !in.failed(); ++i) {
        const int type = in.card8();
        in.skip(1);
        const std::string name = in.padded(in.card16());
        in.skip(4); // the serial of its last change
        if (type == typeInteger)
            found[name] = qint32(in.card32());
        else if (type == typeString)
            in.padded(in.card32());
        else if (type == typeColor)
            in.skip(4 * 2);
        else
            return {};
    }
    return in.failed() ? std::map<std::string, qint32>{} : found;
}

} // namespace

std::optional<double> scaleLeftToToolkit(const QByteArray &xsettings)
{
    const std::map<std::string, qint32> settings = integers(xsettings);
    const auto scale = settings.find("Gdk/WindowScalingFactor");
    if (scale == settings.end() || scale->second <= 1)
        return std::nullopt;
    // The toolkit takes whole steps from the resolution, given in 1024ths of a dot per inch.
    const auto dpi = settings.find("Xft/DPI");
    const double toolkit = dpi == settings.end() ? 1.0 : std::max(1.0, std::round(dpi->second / 1024.0 / unscaledDpi));
    if (scale->second <= toolkit)
        return std::nullopt;
    return scale->second / toolkit;
}
