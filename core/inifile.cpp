#include "core/inifile.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

// ---- Reading ----

namespace {

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isBreak(char c)
{
    return c == '\n' || c == '\r';
}

struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;
};

// The next line the toolkit sees: a quoted part and a backslash before the line break run
// on over the break, a ';' outside quotes ends the line and starts a comment, and comment
// lines are passed over. False at the end of the text.
bool nextLine(QByteArrayView data, qsizetype &pos, Line &line)
{
    qsizetype i = pos;
    while (i < data.size() && isSpace(data[i]))
        ++i;
    line = Line{i, i, -1};
    bool quoted = false;
    while (i < data.size()) {
        const char c = data[i++];
        if (c == '=') {
            if (!quoted && line.equals < 0)
                line.equals = i - 1;
        } else if (isBreak(c)) {
            if (!quoted) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < data.size()) {
                const char next = data[i++];
                if (i < data.size() && isBreak(next) && isBreak(data[i]) && data[i] != next)
                    ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && i == line.start + 1) {
            while (i < data.size() && !isBreak(data[i]))
                ++i;
            while (i < data.size() && isSpace(data[i]))
                ++i;
            line.start = i;
        } else if (c == ';' && !quoted) {
            --i;
            break;
        }
    }
    pos = i;
    line.end = i;
    return line.end > line.start;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isAsciiSpace(QChar c)
{
    return c.unicode() < 0x80 && isSpace(char(c.unicode()));
}

// The code of an escape's digits, read as the toolkit reads a number: spaces around it, a
// '+' and a "0x" allowed, and a NUL ends it; -1 when they are no number.
int escapeCode(QStringView digits)
{
    if (const qsizetype nul = digits.indexOf(QChar(0)); nul >= 0)
        digits = digits.first(nul);
    qsizetype i = 0;
    while (i < digits.size() && isAsciiSpace(digits[i]))
        ++i;
    if (i < digits.size() && digits[i] == u'+')
        ++i;
    if (i + 2 < digits.size() && digits[i] == u'0' && (digits[i + 1] == u'x' || digits[i + 1] == u'X')
        && hexValue(digits[i + 2]) >= 0)
        i += 2;
    int code = -1;
    for (; i < digits.size() && hexValue(digits[i]) >= 0; ++i)
        code = std::max(code, 0) * 16 + hexValue(digits[i]);
    while (i < digits.size() && isAsciiSpace(digits[i]))
        ++i;
    return i == digits.size() ? code : -1;
}

// "%XX" and "%UXXXX" stand for a character, '\' for '/'; a '%' that starts no escape is kept.
QString unescapedKey(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        const bool wide = c == u'%' && i + 1 < text.size() && text[i + 1] == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        const int code =
            c == u'%' && first + digits <= text.size() ? escapeCode(QStringView(text).sliced(first, digits)) : -1;
        if (code < 0) {
            key += c;
            ++i;
        } else {
            key += QChar(char16_t(code));
            i = first + digits;
        }
    }
    return key;
}

QString sectionName(QByteArrayView header)
{
    const QByteArray name = header.toByteArray().trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.mid(1));
    const QString unescaped = unescapedKey(name);
    // "[]" is not [General]: the toolkit files its keys where nobody finds them, under a
    // name of its own that is written back the same.
    return unescaped.isEmpty() ? QStringLiteral("/") : unescaped;
}

// A value as the toolkit reads it: quotes group, backslash escapes as in C, spaces around
// an unquoted value go, and unquoted commas part the items of a list.
class ValueReader
{
public:
    explicit ValueReader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    void read()
    {
        skipSpaces();
        while (m_i < m_bytes.size()) {
            const char c = m_bytes[m_i];
            if (c == '\\')
                escape();
            else if (c == '"')
                quote();
            else if (c == ',' && !m_inQuotes)
                nextItem();
            else
                plain();
        }
        if (!m_quoted)
            chopSpaces();
        if (m_isList)
            m_items.append(m_text);
    }

    bool isList() const { return m_isList; }
    const QString &text() const { return m_text; }
    const QStringList &items() const { return m_items; }

private:
    void skipSpaces()
    {
        while (m_i < m_bytes.size() && (m_bytes[m_i] == ' ' || m_bytes[m_i] == '\t'))
            ++m_i;
        m_keep = m_text.size();
    }

    void chopSpaces()
    {
        while (m_text.size() > m_keep && (m_text.back() == u' ' || m_text.back() == u'\t'))
            m_text.chop(1);
    }

    void escape()
    {
        // A backslash that ends the value keeps the spaces before it.
        m_keep = m_text.size();
        if (++m_i >= m_bytes.size())
            return;
        const char c = m_bytes[m_i++];
        static const char simple[] = "a\ab\bf\fn\nr\rt\tv\v\"\"?\?''\\\\";
        for (const char *s = simple; *s; s += 2) {
            if (c == s[0]) {
                m_text += QLatin1Char(s[1]);
                m_keep = m_text.size();
                return;
            }
        }
        if (c == 'x' && m_i < m_bytes.size() && hexValue(QLatin1Char(m_bytes[m_i])) >= 0)
            number(16);
        else if (c >= '0' && c <= '7')
            number(8, c - '0');
        else if (isBreak(c) && m_i < m_bytes.size() && isBreak(m_bytes[m_i]) && m_bytes[m_i] != c)
            ++m_i;
        // An unknown escape, or the break of a line run on, stands for nothing.
        m_keep = m_text.size();
    }

    void number(int base, char16_t code = 0)
    {
        for (; m_i < m_bytes.size(); ++m_i) {
            const int digit = hexValue(QLatin1Char(m_bytes[m_i]));
            if (digit < 0 || digit >= base)
                break;
            code = char16_t(code * base + digit);
        }
        m_text += QChar(code);
    }

    void quote()
    {
        ++m_i;
        m_quoted = true;
        m_inQuotes = !m_inQuotes;
        if (!m_inQuotes)
            skipSpaces();
    }

    void nextItem()
    {
        if (!m_quoted)
            chopSpaces();
        m_isList = true;
        m_items.append(m_text);
        m_text.clear();
        m_quoted = false;
        ++m_i;
        skipSpaces();
    }

    void plain()
    {
        qsizetype j = m_i + 1;
        while (j < m_bytes.size() && m_bytes[j] != '\\' && m_bytes[j] != '"' && m_bytes[j] != ',')
            ++j;
        // One decoder for the whole value: a sequence cut by an escape is judged as one.
        m_text += m_decoder(m_bytes.sliced(m_i, j - m_i));
        m_i = j;
    }

    QByteArrayView m_bytes;
    qsizetype m_i = 0;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_text;
    QStringList m_items;
    // Spaces after this many characters are chopped at the end of an unquoted item.
    qsizetype m_keep = 0;
    bool m_inQuotes = false;
    bool m_quoted = false;
    bool m_isList = false;
};

bool wrapped(const QString &text, QLatin1StringView head)
{
    return text.startsWith(head) && text.endsWith(u')');
}

// What the toolkit makes of a text beginning with '@' (a doubled '@' stands for one; other
// forms hold values of other types, and some of them have no text), as the store's reader
// gave it. Nothing means no value.
std::optional<QString> typedText(const QString &text)
{
    if (!text.startsWith(u'@'))
        return text;
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    if (wrapped(text, QLatin1String("@String(")))
        return text.mid(8).chopped(1);
    if (wrapped(text, QLatin1String("@ByteArray(")))
        return QString::fromUtf8(text.mid(11).chopped(1).toLatin1());
    if (text == QLatin1String("@Invalid()") || wrapped(text, QLatin1String("@Variant(")))
        return std::nullopt;
    for (const char *geometry : {"@Rect(", "@Size(", "@Point("})
        if (wrapped(text, QLatin1String(geometry)))
            return QString();
    return text;
}

// A list is its items joined with ","; one with an item that is a value of another type
// has no text at all.
QString listText(QStringList items)
{
    for (QString &item : items) {
        if (item.startsWith(QLatin1String("@@")))
            item.remove(0, 1);
        else if (item.startsWith(u'@'))
            return QString();
    }
    return items.join(u',');
}

std::optional<QString> valueText(QByteArrayView bytes)
{
    ValueReader reader(bytes);
    reader.read();
    return reader.isList() ? listText(reader.items()) : typedText(reader.text());
}

bool validText(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = decoder(bytes);
    return !decoder.hasError();
}

// A header without its closing bracket, or with more than a comment after it.
bool cleanHeader(QByteArrayView line)
{
    const qsizetype close = line.indexOf(']');
    return close >= 0 && line.sliced(close + 1).trimmed().isEmpty();
}

// A byte order mark is passed over before a first section header; a first key keeps it,
// and loses it as every name does on decoding.
qsizetype startAfterMark(QByteArrayView data)
{
    qsizetype pos = 3;
    Line first;
    return data.startsWith("\xef\xbb\xbf") && nextLine(data, pos, first) && data[first.start] == '[' ? 3 : 0;
}

void setIn(IniFile::Section &section, const QString &key, const QString &value)
{
    for (IniFile::Entry &entry : section.entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    section.entries.append({key, value});
}

// The keys of the lines from start to the end of the data, which holds no header.
void readKeys(QByteArrayView data, qsizetype start, IniFile::Section &section)
{
    Line line;
    for (qsizetype pos = start; nextLine(data, pos, line);) {
        if (line.equals < 0)
            continue;
        qsizetype keyEnd = line.equals;
        while (keyEnd > line.start && isSpace(data[keyEnd - 1]))
            --keyEnd;
        const QString key = unescapedKey(data.sliced(line.start, keyEnd - line.start));
        if (const std::optional<QString> value = valueText(data.sliced(line.equals + 1, line.end - line.equals - 1)))
            setIn(section, key, *value);
    }
}

} // namespace

IniText parseIni(const QByteArray &bytes)
{
    IniText result{IniFile(), validText(bytes)};
    IniFile &file = result.file;
    file.m_text = bytes;
    const QByteArrayView data(bytes);
    std::optional<std::size_t> slot;
    qsizetype bodyStart = startAfterMark(data);
    const auto endBody = [&](qsizetype end) {
        if (slot && end > bodyStart)
            file.m_sections[*slot]->unread.append({bodyStart, end});
    };
    Line line;
    for (qsizetype pos = bodyStart; nextLine(data, pos, line);) {
        const QByteArrayView text = data.sliced(line.start, line.end - line.start);
        if (text.front() == '[') {
            endBody(line.start);
            const qsizetype close = text.indexOf(']');
            slot = file.slotOf(sectionName(close < 0 ? text.sliced(1) : text.sliced(1, close - 1)));
            bodyStart = pos;
            result.clean = result.clean && cleanHeader(text);
        } else if (line.equals < 0) {
            // '#' starts no comment for the toolkit, but a line of it alone is one for people.
            result.clean = result.clean && text.front() == '#';
        } else {
            if (!slot)
                slot = file.slotOf(QString());
            file.m_sections[*slot]->hasKeys = true;
        }
    }
    endBody(data.size());
    return result;
}

// ---- The value ----

const IniFile::Section &IniFile::read(std::size_t slot) const
{
    Slot &stored = *m_sections[slot];
    for (const auto &[start, end] : std::exchange(stored.unread, {}))
        readKeys(QByteArrayView(m_text).first(end), start, stored.section);
    return stored.section;
}

QList<IniFile::Section> IniFile::sections() const
{
    QList<Section> live;
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i])
            live.append(read(i));
    return live;
}

QStringList IniFile::sectionsWithKeys() const
{
    QStringList names;
    for (const std::optional<Slot> &slot : m_sections)
        if (slot && (slot->hasKeys || !slot->section.entries.isEmpty()))
            names.append(slot->section.name);
    return names;
}

const IniFile::Section *IniFile::section(const QString &name) const
{
    const auto it = m_index.constFind(name);
    return it == m_index.cend() ? nullptr : &read(*it);
}

std::optional<QByteArrayView> IniFile::unreadText(const QString &name) const
{
    const auto it = m_index.constFind(name);
    if (it == m_index.cend())
        return std::nullopt;
    const Slot &stored = *m_sections[*it];
    // A section written twice in the text reads as one: its texts alone do not tell it.
    if (stored.unread.size() != 1 || !stored.section.entries.isEmpty())
        return std::nullopt;
    const auto [start, end] = stored.unread.first();
    return QByteArrayView(m_text).sliced(start, end - start);
}

const QString *IniFile::value(const QString &section, const QString &key) const
{
    const Section *found = this->section(section);
    if (!found)
        return nullptr;
    for (const Entry &entry : found->entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

std::size_t IniFile::slotOf(const QString &name)
{
    const auto it = m_index.constFind(name);
    if (it != m_index.cend())
        return *it;
    m_index.insert(name, m_sections.size());
    m_sections.emplace_back(Slot{Section{name, {}}, {}, false});
    return m_sections.size() - 1;
}

void IniFile::set(const QString &section, const QString &key, const QString &value)
{
    const std::size_t slot = slotOf(section);
    read(slot);
    setIn(m_sections[slot]->section, key, value);
}

void IniFile::removeSection(const QString &name)
{
    const auto it = m_index.constFind(name);
    if (it == m_index.cend())
        return;
    m_sections[*it].reset();
    m_index.erase(it);
    if (++m_gaps <= std::size_t(m_index.size()))
        return;
    std::erase(m_sections, std::nullopt);
    m_gaps = 0;
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        m_index.insert(m_sections[i]->section.name, i);
}

// ---- Writing ----

namespace {

const char hexDigits[] = "0123456789ABCDEF";

// Letters, digits, '_', '-' and '.' stand for themselves; '/' is written '\', but for a last
// one, whose backslash would take the '=' after it.
void escapeKey(const QString &key, QByteArray &out)
{
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t u = key[i].unicode();
        if (u == '/' && i + 1 < key.size()) {
            out += '\\';
        } else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'
                   || u == '.') {
            out += char(u);
        } else if (u <= 0xff) {
            out += '%';
            out += hexDigits[u >> 4];
            out += hexDigits[u & 0xf];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hexDigits[(u >> shift) & 0xf];
        }
    }
}

QByteArray header(const QString &name)
{
    QByteArray escaped;
    escapeKey(name, escaped);
    if (escaped.isEmpty())
        return "[General]";
    if (escaped.compare("general", Qt::CaseInsensitive) == 0)
        return "[%" + escaped + ']';
    return '[' + escaped + ']';
}

bool isHexDigit(char16_t u)
{
    return hexValue(QChar(u)) >= 0;
}

// Quoted when it holds what would end or part it (';', ',', '=') or begins or ends with a
// space; control characters escaped, and a hex digit after a numeric escape too, which
// would run on into it.
void escapeValue(const QString &value, QByteArray &out)
{
    // A leading '@' marks a value of another type; doubled, it is one of its own.
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    const qsizetype start = out.size();
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    bool quote = false;
    bool afterNumber = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        quote = quote || u == ';' || u == ',' || u == '=';
        // Half of a pair of surrogates, alone, has no UTF-8 of its own.
        const bool lone = (c.isHighSurrogate() && !(i + 1 < text.size() && text[i + 1].isLowSurrogate()))
                          || (c.isLowSurrogate() && !(i > 0 && text[i - 1].isHighSurrogate()));
        // A byte order mark first in a stretch of plain text is dropped when read.
        const bool numeric = lone || u == 0xfeff || (u < 0x20 && !QByteArrayView("\a\b\f\n\r\t\v").contains(char(u)));
        if (numeric || (afterNumber && isHexDigit(u))) {
            out += "\\x" + QByteArray::number(u, 16);
            afterNumber = true;
            continue;
        }
        afterNumber = false;
        static const char named[] = "\aa\bb\ff\nn\rr\tt\vv";
        if (const char *at = u < 0x20 ? std::strchr(named, char(u)) : nullptr) {
            out += '\\';
            out += at[1];
        } else if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += toUtf8(QStringView(&c, 1));
        }
    }
    if (quote || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

QByteArray serializeIni(const IniFile &file)
{
    QByteArray out;
    for (const IniFile::Section &section : file.sections()) {
        if (!out.isEmpty())
            out += '\n';
        out += header(section.name) + '\n';
        for (const auto &[key, value] : section.entries) {
            escapeKey(key, out);
            out += '=';
            escapeValue(value, out);
            out += '\n';
        }
    }
    return out;
}
