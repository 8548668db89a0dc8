#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// The text of a store as a value: sections in the order they came, each an ordered list of
// keys and their texts. The section named "" is the one written as [General], whose keys
// older versions saw without a section.
class IniFile
{
public:
    using Entry = std::pair<QString, QString>;
    struct Section {
        QString name;
        QList<Entry> entries;
        friend bool operator==(const Section &, const Section &) = default;
    };

    // In order; a section removed and made again counts from when it was made again.
    QList<Section> sections() const;
    // The names of the sections with keys, in order, without reading the keys.
    QStringList sectionsWithKeys() const;
    const Section *section(const QString &name) const;
    // The text of a section's keys as it stands in the text read, while none of them has
    // been read or changed: alike texts hold alike keys, wherever they stand.
    std::optional<QByteArrayView> unreadText(const QString &name) const;
    const QString *value(const QString &section, const QString &key) const;
    // A new section goes at the end, a new key at the end of its section.
    void set(const QString &section, const QString &key, const QString &value);
    void removeSection(const QString &name);

    friend bool operator==(const IniFile &a, const IniFile &b) { return a.sections() == b.sections(); }

private:
    friend struct IniText parseIni(const QByteArray &bytes);

    // A section's keys are read from the text when first asked for: most of a store is the
    // notes, read once at start-up, and a store read again later for a setting or two would
    // otherwise hold every note's text parsed for the rest of the run.
    struct Slot {
        Section section;
        QList<std::pair<qsizetype, qsizetype>> unread;
        bool hasKeys = false;
    };
    const Section &read(std::size_t slot) const;
    std::size_t slotOf(const QString &name);

    // Removed sections stay as gaps until they outnumber the rest: a save removes and
    // writes every note's section, and closing each gap at once would cost the whole
    // list every time.
    mutable std::vector<std::optional<Slot>> m_sections;
    std::size_t m_gaps = 0;
    QHash<QString, std::size_t> m_index;
    QByteArray m_text;
};

struct IniText {
    IniFile file;
    // Every line a section header, a key=value line, a comment or blank; valid UTF-8 with
    // no NUL byte. A text that is not may be a damaged file, never to be merged as a store.
    bool clean = true;
};

// Reads the text as the toolkit's INI settings read it, giving each key the text its
// settings object gives: a value with unquoted commas, which it reads as a list, is the
// list's items joined with ",".
IniText parseIni(const QByteArray &bytes);
// Writes the text so that the toolkit's INI settings read back every value unchanged.
QByteArray serializeIni(const IniFile &file);
