/*
 * Holds the settings in the form the store keeps them and converts them on the way in and out. One
 * table ties each key to a member and a fallback; read() and write() go through it by way of
 * setStoredText() and storedText(). Many values stay as text and are converted only when a getter
 * asks, so a text that does not convert survives a save unchanged. LoadSettings() also sets the
 * note table's total, and SaveSettings() writes the count of live notes with the settings.
 */
#include "core/settings.h"

#include "core/appstate.h"
#include "core/convert.h"
#include "core/notestore.h"
#include "core/settingsstore.h"

#include <array>
#include <limits>
#include <variant>

namespace {

// The defaults: what a missing key reads as, and what a text that does not convert reads as.
const QString defaultFont = QStringLiteral("Arial");
const QString defaultFontSize = QStringLiteral("10");
constexpr bool defaultFontBold = false;
constexpr bool defaultFontItalic = false;
// An index into the palette: 14 is light yellow, and the text colour below, 0, is black.
constexpr qint16 defaultBackColor = 14;
constexpr qint16 defaultForeColor = 0;
constexpr bool defaultConfirmDelete = true;
// Doubles as the mark for no sound: waveChosen() compares with exactly this text, so changing it
// would make stores that hold the old word count as having a sound.
const QString defaultWave = QStringLiteral("none");
constexpr bool defaultRepeatWave = false;
constexpr double defaultWidth = 0;
constexpr qint16 defaultHeight = 0;
constexpr qint16 defaultCaptionSize = 30;
constexpr bool defaultShowOverview = false;

// The font's flags are written as digits; the others as "True" or "False".
QString digitText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The fallback is used only when the text is no boolean; a missing key has already been given its
// default text by read().
bool flag(const QString &text, bool fallback)
{
    return textToBoolean(text).value_or(fallback);
}

// The store is written in its own order, which differs from the reading order.
constexpr std::array<const char *, 14> writeOrder{
    "font",     "fontsize", "backcolor",  "forecolor", "fontbold",  "fontitalic",  "confirmdelete",
    "language", "wave",     "repeatwave", "defwidth",  "defheight", "captionsize", "showoverview",
};

} // namespace

// The variant tells how a setting is held: as the stored text itself, or as a number that is
// converted on reading. The fallback is text in both cases, since it takes the place of a missing
// stored value.
struct Settings::Field {
    const char *key;
    std::variant<QString Settings::*, qint16 Settings::*> member;
    QString fallback;
};

// In the order they are read; "Total" comes first, it belongs to the note table.
std::span<const Settings::Field> Settings::fields()
{
    // A setting added here must also be added to writeOrder, or it is read but not saved; both
    // arrays state their size, 14, and need it raised.
    static const std::array<Field, 14> table{{
        {"font", &Settings::m_font, defaultFont},
        {"fontsize", &Settings::m_fontsize, defaultFontSize},
        {"fontbold", &Settings::m_fontbold, digitText(defaultFontBold)},
        {"fontitalic", &Settings::m_fontitalic, digitText(defaultFontItalic)},
        {"backcolor", &Settings::m_backcolor, QString::number(defaultBackColor)},
        {"forecolor", &Settings::m_forecolor, QString::number(defaultForeColor)},
        {"confirmdelete", &Settings::m_confirmdelete, booleanText(defaultConfirmDelete)},
        {"language", &Settings::m_language, QString::number(storedLanguage(Language::English))},
        {"wave", &Settings::m_wave, defaultWave},
        // Missing, it is written as earlier versions wrote it; the dialog writes a word.
        {"repeatwave", &Settings::m_repeatwave, digitText(defaultRepeatWave)},
        {"defwidth", &Settings::m_defwidth, singleText(defaultWidth)},
        {"defheight", &Settings::m_defheight, QString::number(defaultHeight)},
        {"captionsize", &Settings::m_captionsize, QString::number(defaultCaptionSize)},
        {"showoverview", &Settings::m_showoverview, booleanText(defaultShowOverview)},
    }};
    return table;
}

const Settings::Field &Settings::field(const char *key)
{
    for (const Field &f : fields())
        if (qstrcmp(f.key, key) == 0)
            return f;
    // A key outside the table is a mistake in the program, not in the store, so it ends the
    // program instead of returning a reference to nothing.
    qFatal("no setting is stored under the key %s", key);
}

void Settings::read(const SettingsStore &store)
{
    for (const Field &f : fields())
        setStoredText(f.key, store.get(settingsSection, QLatin1String(f.key), f.fallback));
}

void Settings::write(SettingsStore &store) const
{
    // Goes by writeOrder rather than the table, so the keys reach the store in the order listed
    // there.
    for (const char *key : writeOrder)
        store.save(settingsSection, QLatin1String(key), storedText(key));
}

QString Settings::storedText(const char *key) const
{
    const Field &f = field(key);
    if (const auto *text = std::get_if<QString Settings::*>(&f.member))
        return this->*(*text);
    return QString::number(this->*std::get<qint16 Settings::*>(f.member));
}

void Settings::setStoredText(const char *key, const QString &text)
{
    const Field &f = field(key);
    if (const auto *textMember = std::get_if<QString Settings::*>(&f.member)) {
        // Text is taken unchecked, whatever it says; the getters deal with what does not convert.
        this->*(*textMember) = text;
    } else if (const auto number = toInt16(text)) {
        // A text that is no 16-bit number leaves the member as it was; the table's fallback is not
        // applied here.
        this->*std::get<qint16 Settings::*>(f.member) = *number;
    }
}

std::optional<double> Settings::fontPointSize() const
{
    const auto size = toNumber(m_fontsize);
    // Zero and negative sizes count as no size, so the caller gets either a positive number or
    // nothing.
    return size && *size > 0 ? size : std::nullopt;
}

bool Settings::fontBold() const
{
    return flag(m_fontbold, defaultFontBold);
}

void Settings::setFontBold(bool bold)
{
    m_fontbold = digitText(bold);
}

std::optional<qint16> Settings::backColor() const
{
    return toInt16(m_backcolor);
}

void Settings::setBackColor(int index)
{
    m_backcolor = QString::number(index);
}

std::optional<qint16> Settings::foreColor() const
{
    return toInt16(m_forecolor);
}

void Settings::setForeColor(int index)
{
    m_forecolor = QString::number(index);
}

bool Settings::confirmDelete() const
{
    // An unreadable text means asking before a delete, the more careful choice.
    // confirmDeleteBoxChecked() reads the same text but shows the box unchecked in that case.
    return flag(m_confirmdelete, defaultConfirmDelete);
}

bool Settings::confirmDeleteBoxChecked() const
{
    return flag(m_confirmdelete, false);
}

void Settings::setConfirmDelete(bool confirm)
{
    m_confirmdelete = booleanText(confirm);
}

bool Settings::showOverview() const
{
    return flag(m_showoverview, defaultShowOverview);
}

void Settings::setShowOverview(bool shown)
{
    m_showoverview = booleanText(shown);
}

bool Settings::waveChosen() const
{
    return m_wave != defaultWave;
}

bool Settings::repeatWave() const
{
    return flag(m_repeatwave, defaultRepeatWave);
}

void Settings::setRepeatWave(bool repeat)
{
    // Writes the word form, unlike the digit that stands in for a missing key; repeatWave() reads
    // either through flag().
    m_repeatwave = booleanText(repeat);
}

double Settings::defWidth() const
{
    return toNumber(m_defwidth).value_or(defaultWidth);
}

void Settings::setDefaultSize(double width, qint16 height)
{
    // The width is kept as text and converted again by defWidth(), while the height is held as a
    // number.
    m_defwidth = singleText(width);
    m_defheight = height;
}

qint16 Settings::captionSize() const
{
    return toInt16(m_captionsize).value_or(defaultCaptionSize);
}

void Settings::setCaptionSize(double size)
{
    // Zero, negative sizes and NaN all fail the test and store 30. The 'g' format drops needless
    // zeros, so 24.0 is stored as "24", while 22.5 keeps its fraction.
    m_captionsize = QString::number(size > 0 ? size : double(defaultCaptionSize), 'g', 15);
}

Settings Settings::inDialogForm() const
{
    // Works on a copy, so the settings in use keep their stored wording. Only values that convert
    // are rewritten: a confirmdelete of "1" becomes "True", while an unreadable text stays as it
    // is.
    Settings held = *this;
    if (const auto confirm = textToBoolean(m_confirmdelete))
        held.setConfirmDelete(*confirm);
    if (const auto shown = textToBoolean(m_showoverview))
        held.setShowOverview(*shown);
    if (const auto size = toInt16(m_captionsize))
        held.m_captionsize = QString::number(*size);
    return held;
}

void LoadSettings(AppState &state)
{
    // Every note that is stored is taken, also those past a count that is wrong or no
    // count (a hand-edited store), rather than hidden until a save overwrites them. The
    // loader keeps only the sections that exist.
    const int total = std::max(toInt16(state.store.get(settingsSection, totalKey, QString())).value_or(0), qint16(0));
    // The limit is the largest count a 16-bit total can hold.
    const QList<int> stored = storedNotePositions(state.store, std::numeric_limits<qint16>::max());
    // The larger of the two wins: with a stored count of 3 and a last position of 5 the total is
    // 5; with no readable count and no stored notes it is 0.
    state.notes.setTotal(std::max(total, stored.isEmpty() ? 0 : stored.last()));
    state.settings.read(state.store);
}

void SaveSettings(const AppState &state, SettingsStore &store)
{
    // Writes the number of live notes, not the total set on loading, which may include gaps.
    // RecoverySnapshot::restore() refuses a file where this key is missing or empty.
    store.save(settingsSection, totalKey, QString::number(state.notes.liveCount()));
    state.settings.write(store);
}
