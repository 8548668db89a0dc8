/*
 * Checks how settings travel between the ini file, the store and the program's state, and what
 * guards that file: the lock that admits one running copy, and the message shown when the store
 * cannot be read. The usual path is LoadSettings, a change, SaveSettings and then sync, which
 * writes the file and tells whether that worked. Tests that must see the file's content, not what
 * is still in memory, reopen the store or read the file on their own. Some point XDG variables at
 * temporary folders, which has to happen before the object that looks them up is made.
 */
#include "core/lifecycle.h"
#include "core/notestore.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QProcess>
#include <QtTest>
#include <functional>
#include <map>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

class tst_settings : public QObject
{
    Q_OBJECT
private slots:
    void emptyStoreGivesDefaults();
    void roundTrip();
    void accessorsReadTheStoredText_data();
    void accessorsReadTheStoredText();
    void settersWriteTheirOwnForm_data();
    void settersWriteTheirOwnForm();
    void dialogForm_data();
    void dialogForm();
    void unreadableValueKeepsTheOldOne();
    void everyStoredNoteIsTaken_data();
    void everyStoredNoteIsTaken();
    void totalIsTheLiveCount();
    void untouchedSettingsAreWrittenAsRead();
    void languageIsShownAndWrittenBack_data();
    void languageIsShownAndWrittenBack();
    void userStoreLivesInTheConfigFolder();
    void failedWriteIsReported();
    void whatWasReadGoesAndWhatIsUnwrittenStays();
    void otherReadersLeaveChangesUnwritten();
    void onlyTheUsersStoreIsWrittenThroughALink_data();
    void onlyTheUsersStoreIsWrittenThroughALink();
    void programPathIsRecorded();
    void firstStartTakesTheDesktopsLanguage_data();
    void firstStartTakesTheDesktopsLanguage();
    void oneCopyPerUser();
    void lockTellsWhetherACopyRuns();
    void lockGoesToTheFirstFolderThatCanHoldIt_data();
    void lockGoesToTheFirstFolderThatCanHoldIt();
    void storeThatCannotBeReadIsLeftAlone_data();
    void storeThatCannotBeReadIsLeftAlone();
};

namespace {

// The lists of defaults and texts below are matched to these keys by position, so a key added here
// needs an entry at the same place in each of them.
const QStringList settingKeys{"font",      "fontsize",      "fontbold",    "fontitalic",  "backcolor",
                              "forecolor", "confirmdelete", "language",    "wave",        "repeatwave",
                              "defwidth",  "defheight",     "captionsize", "showoverview"};

QString shown(bool value)
{
    return value ? "true" : "false";
}

// An optional does not turn into a bool by itself, so an accessor that returns one ends up here
// and not in the overload above. An empty one becomes "none", which keeps "no usable value" apart
// from a value of 0.
template <typename T> QString shown(const std::optional<T> &value)
{
    return value ? QString::number(*value) : "none";
}

// What each accessor reads, as text, so that one table holds them all.
QString readThrough(const Settings &s, const QString &accessor)
{
    // Only the accessor asked for is called. The width is printed with 15 digits, because the six
    // that QString::number uses by default would turn 2999.124 into 2999.12.
    const std::map<QString, std::function<QString()>> read{
        {"font", [&] { return s.font(); }},
        {"fontSize", [&] { return s.fontSize(); }},
        {"fontPointSize", [&] { return shown(s.fontPointSize()); }},
        {"fontBold", [&] { return shown(s.fontBold()); }},
        {"fontItalic", [&] { return shown(s.fontItalic()); }},
        {"backColor", [&] { return shown(s.backColor()); }},
        {"confirmDelete", [&] { return shown(s.confirmDelete()); }},
        {"confirmDeleteBoxChecked", [&] { return shown(s.confirmDeleteBoxChecked()); }},
        {"showOverview", [&] { return shown(s.showOverview()); }},
        {"repeatWave", [&] { return shown(s.repeatWave()); }},
        {"defWidth", [&] { return QString::number(s.defWidth(), 'g', 15); }},
        {"defHeight", [&] { return QString::number(s.defHeight()); }},
        {"captionSize", [&] { return QString::number(s.captionSize()); }},
    };
    // A name that is not in the table throws here, so a misspelt row cannot pass unnoticed.
    return read.at(accessor)();
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check leaves only this helper: the test is marked as failed, but the caller carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

using Change = std::function<void(Settings &)>;
// Lets a Change be a column of test data. The macro specialises a Qt template, so it has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

void tst_settings::emptyStoreGivesDefaults()
{
    // Nothing was saved before the load, so each text compared here is a default. The forms differ
    // from key to key: confirmdelete starts as the word True, repeatwave as the digit 0.
    TestState t;
    LoadSettings(*t.state);
    QCOMPARE(t.state->notes.total(), 0);
    const QStringList defaults{"Arial", "10", "0", "0", "14", "0", "True", "0", "none", "0", "0", "0", "30", "False"};
    for (qsizetype i = 0; i < settingKeys.size(); ++i)
        QCOMPARE(t.state->settings.storedText(qPrintable(settingKeys[i])), defaults[i]);
}

void tst_settings::roundTrip()
{
    TestState t;
    t.state->notes.setTotal(4);
    // Each text differs from its setting's default, so a key that was lost on the way cannot pass
    // by falling back. The comma in the path matters too: unquoted, an ini file would read it as a
    // list of two values.
    const QStringList texts{"Times New Roman",         "12",   "1",    "1",    "9",  "15",  "False", "1",
                            "/home/me/ring, loud.wav", "True", "3000", "2000", "12", "True"};
    for (qsizetype i = 0; i < settingKeys.size(); ++i)
        t.state->settings.setStoredText(qPrintable(settingKeys[i]), texts[i]);
    SaveSettings(*t.state, *t.store);
    QVERIFY(t.store->sync());

    t.reopen();
    // Fresh settings, so that what is compared below can only come from the file.
    t.state->settings = Settings();
    LoadSettings(*t.state);
    QCOMPARE(t.state->notes.total(), 4);
    for (qsizetype i = 0; i < settingKeys.size(); ++i)
        QCOMPARE(t.state->settings.storedText(qPrintable(settingKeys[i])), texts[i]);
}

// A text the program cannot read takes the setting's default where it is used, and goes
// back into the store as it came.
void tst_settings::accessorsReadTheStoredText_data()
{
    // Test data has to arrive in exactly the column's type, hence the conversions to QString. The
    // stored text is a QString from the start because it may be null, which means something other
    // than empty.
    const auto row = [](const char *name, const char *key, const QString &stored, const char *accessor,
                        const char *read, const char *written) {
        QTest::newRow(name) << QString(key) << stored << QString(accessor) << QString(read) << QString(written);
    };
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored"); // null: the key is missing
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("written");
    // A missing key is written with its default, in the form that default has: True here, but 0
    // for repeatwave below.
    row("flag missing", "confirmdelete", QString(), "confirmDelete", "true", "True");
    row("flag as a number", "confirmdelete", "0", "confirmDelete", "false", "0");
    row("flag unreadable", "confirmdelete", "maybe", "confirmDelete", "true", "maybe");
    // Its box is left clear, so that opening the dialog does not write it.
    row("flag unreadable, its box", "confirmdelete", "maybe", "confirmDeleteBoxChecked", "false", "maybe");
    row("flag missing, written as a digit", "repeatwave", QString(), "repeatWave", "false", "0");
    row("flag unreadable, off", "showoverview", "yes", "showOverview", "false", "yes");
    // For the font flags, numbers other than 1 count as set as well, and the number itself is kept
    // in the file.
    row("font flag", "fontbold", "-1", "fontBold", "true", "-1");
    row("font flag as a number", "fontitalic", "2", "fontItalic", "true", "2");
    row("font size missing", "fontsize", QString(), "fontPointSize", "10", "10");
    row("font size", "fontsize", "10.5", "fontPointSize", "10.5", "10.5");
    row("font size unreadable", "fontsize", "abc", "fontPointSize", "none", "abc");
    // The text is a number but no usable size, so the point size is empty, as it is for "abc".
    row("font size not positive", "fontsize", "-3", "fontPointSize", "none", "-3");
    row("font size as typed", "fontsize", "abc", "fontSize", "abc", "abc");
    row("font missing", "font", QString(), "font", "Arial", "Arial");
    row("colour missing", "backcolor", QString(), "backColor", "14", "14");
    // 2.5 gives 2 and not 3, as 12.5 gives 12 for the caption size: a half is not rounded up here.
    // The file keeps the fraction.
    row("colour rounded", "backcolor", "2.5", "backColor", "2", "2.5");
    // Missing and unreadable differ for a colour: the first gives the default 14, the second no
    // colour at all. The caption size gives 30 in both cases.
    row("colour unreadable", "backcolor", "green", "backColor", "none", "green");
    row("caption size missing", "captionsize", QString(), "captionSize", "30", "30");
    row("caption size rounded", "captionsize", "12.5", "captionSize", "12", "12.5");
    row("caption size unreadable", "captionsize", "abc", "captionSize", "30", "abc");
    row("width", "defwidth", "2999.5", "defWidth", "2999.5", "2999.5");
    row("width unreadable", "defwidth", "wide", "defWidth", "0", "wide");
    // A number setting holds a number only: an unreadable one keeps what it held.
    row("height unreadable", "defheight", "tall", "defHeight", "0", "0");
}

void tst_settings::accessorsReadTheStoredText()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, accessor);
    QFETCH(QString, read);
    QFETCH(QString, written);
    TestState t;
    // Only a null text leaves the key out; an empty one would be stored as an empty value.
    if (!stored.isNull())
        t.store->save(settingsSection, key, stored);
    LoadSettings(*t.state);
    QCOMPARE(readThrough(t.state->settings, accessor), read);

    SaveSettings(*t.state, *t.store);
    QVERIFY(t.store->sync());
    // Looks the value up in the file by its own QSettings, not through the store that wrote it.
    QSettings file(t.iniPath, QSettings::IniFormat);
    QCOMPARE(file.value(settingsSection + "/" + key).toString(), written);
}

// What the program sets is written in its own form, and reads back as it was set.
void tst_settings::settersWriteTheirOwnForm_data()
{
    // The change comes last among the parameters, so that a lambda can close the row, but goes
    // first into the data, where the order is that of the columns below.
    const auto row = [](const char *name, const char *key, const char *written, const char *accessor, const char *read,
                        const Change &change) {
        QTest::newRow(name) << change << QString(key) << QString(written) << QString(accessor) << QString(read);
    };
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QString>("read");
    // These flags are written as words, the font flags further down as digits. Both forms are read
    // back by the same kind of accessor.
    row("flag", "confirmdelete", "False", "confirmDelete", "false", [](Settings &s) { s.setConfirmDelete(false); });
    row("repeat", "repeatwave", "True", "repeatWave", "true", [](Settings &s) { s.setRepeatWave(true); });
    row("bold", "fontbold", "1", "fontBold", "true", [](Settings &s) { s.setFontBold(true); });
    row("italic", "fontitalic", "1", "fontItalic", "true", [](Settings &s) { s.setFontItalic(true); });
    row("colour", "backcolor", "9", "backColor", "9", [](Settings &s) { s.setBackColor(9); });
    // The setter keeps the fraction in the text; it is the accessor that makes 2 of it.
    row("caption size", "captionsize", "2.5", "captionSize", "2", [](Settings &s) { s.setCaptionSize(2.5); });
    // Zero stands for no size and is replaced by the default before it is written.
    row("no caption size", "captionsize", "30", "captionSize", "30", [](Settings &s) { s.setCaptionSize(0); });
    // The width as single precision holds it.
    row("default size", "defwidth", "2999.124", "defWidth", "2999.124",
        [](Settings &s) { s.setDefaultSize(2999.123456, 1800); });
}

void tst_settings::settersWriteTheirOwnForm()
{
    QFETCH(Change, change);
    QFETCH(QString, key);
    QFETCH(QString, written);
    QFETCH(QString, accessor);
    QFETCH(QString, read);
    TestState t;
    LoadSettings(*t.state);
    change(t.state->settings);
    SaveSettings(*t.state, *t.store);
    QVERIFY(t.store->sync());
    QCOMPARE(t.store->get(settingsSection, key, ""), written);

    t.reopen();
    // Without fresh settings the accessor could answer from the value that the change left in
    // memory, even if nothing could be read back.
    t.state->settings = Settings();
    LoadSettings(*t.state);
    QCOMPARE(readThrough(t.state->settings, accessor), read);
}

// Cancel in the settings dialog puts these back in the form the dialog holds them in.
void tst_settings::dialogForm_data()
{
    const auto row = [](const char *name, const char *key, const char *stored, const char *held) {
        QTest::newRow(name) << QString(key) << QString(stored) << QString(held);
    };
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("held");
    row("flag", "confirmdelete", "1", "True");
    row("flag off", "showoverview", "0", "False");
    row("unreadable flag", "confirmdelete", "maybe", "maybe");
    // This flag keeps its digit, while confirmdelete with the same 1 becomes True: only what the
    // dialog holds is put into its form.
    row("flag the dialog does not hold", "repeatwave", "1", "1");
    row("caption size", "captionsize", "12.5", "12");
    // The 0 stays a 0 here. The replacement by 30 belongs to setCaptionSize, not to this
    // conversion.
    row("caption size of none", "captionsize", "0", "0");
    row("unreadable caption size", "captionsize", "abc", "abc");
}

void tst_settings::dialogForm()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, held);
    // No store takes part: the text is set and converted in memory alone.
    Settings settings;
    settings.setStoredText(qPrintable(key), stored);
    QCOMPARE(settings.inDialogForm().storedText(qPrintable(key)), held);
}

void tst_settings::unreadableValueKeepsTheOldOne()
{
    TestState t;
    t.store->save(settingsSection, "language", "Deutsch");
    // The text is a number, but not one this setting takes, so it is treated like a word. The
    // values set below all differ from the defaults, which shows that a failed read leaves the old
    // value and does not reset it: 1425 stays, where a reset would give 0.
    t.store->save(settingsSection, "fontitalic", "1.5e9");
    t.store->save(settingsSection, "defheight", "");
    t.state->settings.setLanguage(Language::German);
    t.state->settings.setFontItalic(true);
    t.state->settings.setDefaultSize(0, 1425);
    LoadSettings(*t.state);
    QCOMPARE(t.state->settings.language(), Language::German);
    QCOMPARE(t.state->settings.storedText("fontitalic"), "1");
    QCOMPARE(t.state->settings.defHeight(), 1425);
    // The settings after them are still read.
    QCOMPARE(t.state->settings.storedText("captionsize"), "30");
}

void tst_settings::everyStoredNoteIsTaken_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("total");
    // Notes 1, 2 and 7 are stored: the note loader keeps only the sections that exist.
    QTest::newRow("count") << "3" << 7;
    // The total is the larger of the stored count and the highest position found: 9 wins over 7
    // here, while 3 gives way to 7 above.
    QTest::newRow("more than stored") << "9" << 9;
    QTest::newRow("rounded") << "2.5" << 7;
    QTest::newRow("none") << "0" << 7;
    QTest::newRow("negative") << "-4" << 7;
    QTest::newRow("word") << "many" << 7;
    // A count out of range is dropped and not cut down to some limit, so only the stored sections
    // decide.
    QTest::newRow("too large") << "99999" << 7;
    QTest::newRow("empty") << "" << 7;
    QTest::newRow("missing") << QString() << 7;
}

void tst_settings::everyStoredNoteIsTaken()
{
    QFETCH(QString, stored);
    QFETCH(int, total);
    TestState t;
    if (!stored.isNull())
        t.store->save(settingsSection, "Total", stored);
    // The positions have a gap on purpose. Three notes are stored, but a loader that stopped at
    // position 3 would miss the one at 7.
    for (int position : {1, 2, 7})
        t.store->save(noteSection(position), "text", "kept");
    LoadSettings(*t.state);
    QCOMPARE(t.state->notes.total(), total);
}

void tst_settings::totalIsTheLiveCount()
{
    TestState t;
    // Five notes are made and three removed, so 2 is written. The count follows the notes that are
    // left, not the highest slot that was used.
    for (int slot = 1; slot <= 5; ++slot)
        makeNote(t.state->notes, fakeRecord("note"));
    for (int slot = 1; slot <= 3; ++slot)
        t.state->notes.remove(slot);
    SaveSettings(*t.state, *t.store);
    QCOMPARE(t.store->get(settingsSection, "Total", ""), "2");
}

void tst_settings::untouchedSettingsAreWrittenAsRead()
{
    TestState t;
    LoadSettings(*t.state);
    SaveSettings(*t.state, *t.store);
    QVERIFY(t.store->sync());

    QSettings file(t.iniPath, QSettings::IniFormat);
    file.beginGroup(settingsSection);
    // The whole list is compared, so an extra key fails as much as a missing one. Total comes
    // first because capitals sort before small letters. The path is not among them:
    // writeProgramPath adds it, not SaveSettings.
    const QStringList expected{"Total",     "backcolor", "captionsize", "confirmdelete", "defheight",
                               "defwidth",  "font",      "fontbold",    "fontitalic",    "fontsize",
                               "forecolor", "language",  "repeatwave",  "showoverview",  "wave"};
    QCOMPARE(file.childKeys(), expected);
    QCOMPARE(file.value("repeatwave").toString(), "0");
    QCOMPARE(file.value("confirmdelete").toString(), "True");
    QCOMPARE(file.value("showoverview").toString(), "False");
    QCOMPARE(file.value("defheight").toString(), "0");
}

void tst_settings::languageIsShownAndWrittenBack_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("written");
    QTest::newRow("English") << "0" << false << "0";
    QTest::newRow("German") << "1" << true << "1";
    // A language this version lacks shows English and stays the user's choice.
    QTest::newRow("unknown language") << "2" << false << "2";
    // Here the text is not kept, unlike an unreadable flag: the language stays at its default and
    // is written back as 0.
    QTest::newRow("no number") << "Deutsch" << false << "0";
}

void tst_settings::languageIsShownAndWrittenBack()
{
    QFETCH(QString, stored);
    QFETCH(bool, german);
    QFETCH(QString, written);
    TestState t;
    t.store->save(settingsSection, "language", stored);
    LoadSettings(*t.state);
    // The row only says whether it is German, since a stored 2 is shown as English without being
    // stored as 0.
    QCOMPARE(t.state->settings.language() == Language::German, german);
    SaveSettings(*t.state, *t.store);
    QCOMPARE(t.store->get(settingsSection, "language", QString()), written);
}

void tst_settings::userStoreLivesInTheConfigFolder()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    SettingsStore store;
    QCOMPARE(store.fileName(), config.filePath("quillo32.ini"));
}

void tst_settings::failedWriteIsReported()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("not-a-folder"));
    // A plain file stands where the store would need a folder. That makes the write fail for the
    // superuser too, which taking away rights would not.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    SettingsStore store(dir.filePath("not-a-folder/quillo32.ini"));
    store.save(settingsSection, "font", "Arial");
    QVERIFY(!store.sync());
    // The next write is judged on its own, and fails for the same reason.
    store.save(settingsSection, "font", "Arial");
    QVERIFY(!store.sync());
}

// The store lets go of what it read and reads the file again; a change not yet written, or
// whose write failed, is never let go.
void tst_settings::whatWasReadGoesAndWhatIsUnwrittenStays()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("quillo32.ini");
    SettingsStore store(path);
    store.save(settingsSection, "font", "Arial");
    // The font is not in the file yet. Were it dropped here, the next line would find nothing and
    // get the empty fallback.
    store.forgetRead();
    QCOMPARE(store.get(settingsSection, "font", ""), "Arial");
    QVERIFY(store.sync());

    QFile outside(path);
    QVERIFY(outside.open(QIODevice::WriteOnly | QIODevice::Truncate));
    outside.write("[Settings]\nfont=Courier\n");
    outside.close();
    // Arial has been written by now, so it may go, and the store picks up what was put into the
    // file behind its back.
    store.forgetRead();
    QCOMPARE(store.get(settingsSection, "font", ""), "Courier");

    QVERIFY(QFile::remove(path));
    // A folder in the file's place makes the next write fail. The font size then exists only in
    // the store's memory and has to survive forgetRead.
    QVERIFY(QDir().mkdir(path));
    store.save(settingsSection, "fontsize", "12");
    QVERIFY(!store.sync());
    store.forgetRead();
    QCOMPARE(store.get(settingsSection, "fontsize", ""), "12");
}

// The store sync and the recovery copy read the store's file while the user's changes wait
// for "save all": the file stays as it was until then.
void tst_settings::otherReadersLeaveChangesUnwritten()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString path = config.filePath("quillo32.ini");
    writeFile(path, "[Settings]\nfont=Courier\n");
    SettingsStore store;
    store.save(settingsSection, "font", "Arial");
    // Each round makes a reader, lets the event loop run and destroys the reader again. A write
    // put off until one of these moments would show in the file checked after the loop.
    for (int i = 0; i < 3; ++i) {
        const SettingsStore other(path);
        QVERIFY(other.readable());
        QCOMPARE(other.get(settingsSection, "font", ""), "Courier");
        QCoreApplication::processEvents();
    }
    QCOMPARE(contents(path), "[Settings]\nfont=Courier\n");
    QVERIFY(store.sync());
    // A store made after the sync sees Arial, where the readers above still got Courier.
    QCOMPARE(SettingsStore(path).get(settingsSection, "font", ""), "Arial");
}

void tst_settings::onlyTheUsersStoreIsWrittenThroughALink_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("followed");
    // The user's link into a sync tool's folder, which may not be there yet.
    QTest::newRow("the user's store") << "quillo32.ini" << true;
    // A link planted where the program writes a copy of its own.
    QTest::newRow("the recovery copy") << "quillo32.ini.recovery" << false;
}

void tst_settings::onlyTheUsersStoreIsWrittenThroughALink()
{
    QFETCH(QString, name);
    QFETCH(bool, followed);
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    const QString link = dir.filePath(name);
    const QString target = dir.filePath("synced/quillo32.ini");
    // The link leads into a folder that does not exist, so writing through it has to make that
    // folder as well.
    QVERIFY(QFile::link(target, link));
    // How the store is made decides what happens to a link: without a path it is the user's own
    // store and follows it, with a path it puts a file in the link's place. Either way fileName()
    // gives the path of the link.
    SettingsStore store = followed ? SettingsStore() : SettingsStore(link);
    QCOMPARE(store.fileName(), link);
    store.save(settingsSection, "font", "Arial");
    QVERIFY(store.sync());

    QCOMPARE(QFileInfo(link).isSymLink(), followed);
    QCOMPARE(QFile::exists(target), followed);
    QCOMPARE(SettingsStore(link).get(settingsSection, "font", ""), "Arial");
#ifdef Q_OS_UNIX
    // stat follows links, so in both rows this is the mode of the file that holds the settings:
    // readable and writable by its owner alone.
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(link).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
#endif
}

void tst_settings::programPathIsRecorded()
{
    TestState t;
    writeProgramPath(*t.state);
    // There is no SaveSettings or sync in between: writeProgramPath has to bring the path into the
    // file by itself.
    t.reopen();
    QCOMPARE(t.store->get(settingsSection, "path", ""), QCoreApplication::applicationDirPath());

    // Recorded already, the store is not written again: not even in the toolkit's own form.
    QFile file(t.iniPath);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // QSettings does not keep comments when it writes a file anew, so a comment that is still
    // there afterwards proves that nothing was written.
    file.write("[Settings]\n; by hand\npath=" + QCoreApplication::applicationDirPath().toUtf8() + "\n");
    file.close();
    t.reopen();
    writeProgramPath(*t.state);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("; by hand"));
}

void tst_settings::firstStartTakesTheDesktopsLanguage_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("stored");
    QTest::newRow("German") << "de_DE"
                            << "1";
    QTest::newRow("Austrian German") << "de_AT"
                                     << "1";
    QTest::newRow("English") << "en_US"
                             << "0";
    QTest::newRow("a language the program lacks") << "fr_FR"
                                                  << "0";
    QTest::newRow("no locale") << "C"
                               << "0";
}

void tst_settings::firstStartTakesTheDesktopsLanguage()
{
    QFETCH(QString, desktop);
    QFETCH(QString, stored);
    TestState t;
    // Starts from the language that is not expected, so the row fails if the desktop's language is
    // never taken.
    t.state->settings.setLanguage(stored == "1" ? Language::English : Language::German);
    // The locale is handed in, which keeps the result independent of the machine the test runs on.
    takeDesktopLanguage(*t.state, QLocale(desktop));
    writeProgramPath(*t.state);
    QCOMPARE(t.state->settings.storedText("language"), stored);
    t.reopen();
    QCOMPARE(t.store->get(settingsSection, "language", ""), stored);
}

void tst_settings::oneCopyPerUser()
{
    QTemporaryDir runtime;
    // Rights for the owner only: a folder that others can enter is passed over for the lock, as
    // lockGoesToTheFirstFolderThatCanHoldIt shows.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // Held by a pointer so that it can be destroyed in the middle of the test, which gives the
    // lock back. The second one then gets it on another try with the same object.
    auto first = std::make_unique<SingleInstance>();
    QVERIFY(first->acquire());
    SingleInstance second;
    QVERIFY(!second.acquire());
    first.reset();
    QVERIFY(second.acquire());
}

// A command given on the command line waits for a copy that holds the lock to start, and
// only for one that still runs.
void tst_settings::lockTellsWhetherACopyRuns()
{
    QTemporaryDir runtime;
    const QStringList folders{runtime.path()};
    auto copy = std::make_unique<SingleInstance>(folders);
    // Making a SingleInstance takes nothing yet; only acquire() does. Asking does not take the
    // lock either, or the acquire() below would fail.
    QVERIFY(!SingleInstance(folders).takenByAnyone());
    QVERIFY(copy->acquire());
    QVERIFY(SingleInstance(folders).takenByAnyone());
    copy.reset();
    QVERIFY(!SingleInstance(folders).takenByAnyone());

    QProcess gone;
    gone.start("true", {});
    QVERIFY(gone.waitForStarted());
    // Read while the process is still known, since QProcess gives 0 once it has finished. After
    // the wait the number belongs to a process that has ended.
    const qint64 goneId = gone.processId();
    QVERIFY(gone.waitForFinished());
    QProcess other;
    // Supplies the number of a process that surely runs but is not this program. It has to outlast
    // the loop below, and is killed after it.
    other.start("sleep", {"30"});
    QVERIFY(other.waitForStarted());
    const QByteArray self = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    // A lock file as a copy leaves it: the process it names, and the program's name.
    const auto leaveLock = [&runtime](qint64 owner, const QByteArray &program) {
        QFile lock(runtime.filePath("quillos.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(QByteArray::number(owner) + "\n" + program + "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    };
    // The lock counts only if the process runs and both its real name and the name in the file are
    // this program's. The third row fails on the real name, which is sleep; the fourth names sleep
    // correctly, but that is no copy of this program.
    const struct {
        qint64 owner;
        QByteArray program;
        bool copy;
    } locks[] = {
        {QCoreApplication::applicationPid(), self, true}, // a copy that runs
        {goneId, self, false},                            // one that crashed
        {other.processId(), self, false},                 // its number given to another program since
        {other.processId(), "sleep", false},              // another program's
    };
    for (const auto &lock : locks) {
        leaveLock(lock.owner, lock.program);
        QCOMPARE(SingleInstance(folders).takenByAnyone(), lock.copy);
        // Asking and starting have to agree: where no copy runs, the left lock is taken over. This
        // object gives it back at the end of the round, and the next round writes a new file.
        SingleInstance starting(folders);
        QCOMPARE(starting.acquire(), !lock.copy);
    }
    other.kill();
    other.waitForFinished();
}

void tst_settings::lockGoesToTheFirstFolderThatCanHoldIt_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<int>("holder"); // the folder that gets the lock; -1 for none
    QTest::newRow("the first") << QStringList{"private", "private"} << 0;
    QTest::newRow("a missing one is made") << QStringList{"missing"} << 0;
    // A read-only runtime folder is what a folder that cannot be made stands for here: no
    // file mode keeps the superuser out.
    QTest::newRow("the first cannot hold it") << QStringList{"cannot be made", "private"} << 1;
    QTest::newRow("the first is open to others") << QStringList{"open", "private"} << 1;
    QTest::newRow("none can hold it") << QStringList{"cannot be made", "open"} << -1;
}

void tst_settings::lockGoesToTheFirstFolderThatCanHoldIt()
{
    QFETCH(QStringList, folders);
    QFETCH(int, holder);
    QTemporaryDir dir;
    QStringList paths;
    for (const QString &kind : std::as_const(folders)) {
        // Named by number and not by kind, because a row may list the same kind twice. A "missing"
        // folder gets a path but is not made.
        const QString path = dir.filePath(QString::number(paths.size()));
        if (kind == "private")
            QVERIFY(QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        else if (kind == "open")
            QVERIFY(QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadOther | QFileDevice::ExeOther));
        // The path lies below a plain file, so no folder can ever be made there.
        if (kind == "cannot be made") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            paths << path + "/runtime";
        } else {
            paths << path;
        }
    }
    SingleInstance first(paths);
    // This succeeds even when no folder can hold the lock, and lockFile() is then empty: a start
    // is not refused for want of a place.
    QVERIFY(first.acquire());
    QCOMPARE(first.lockFile(), holder < 0 ? QString() : paths.at(holder) + "/quillos.lock");
    // Only a lock that is really held stands for another copy.
    SingleInstance second(paths);
    // Without a lock file the second one cannot know of the first, so it starts too.
    QCOMPARE(second.acquire(), holder < 0);
}

void tst_settings::storeThatCannotBeReadIsLeftAlone_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("copyLanguage"); // of a recovery copy beside it; none when empty
    QTest::addColumn<QString>("title");        // of the message; none when the store can be read
    QTest::newRow("no store yet") << "missing"
                                  << ""
                                  << "";
    // The copy beside it changes nothing as long as the store itself can be read: no message is
    // expected.
    QTest::newRow("a store") << "file"
                             << "1"
                             << "";
    QTest::newRow("a folder in its place") << "folder"
                                           << ""
                                           << "Attention";
    // The language is in the store that cannot be read, so the recovery copy has to supply it: its
    // 1 makes the title German.
    QTest::newRow("a folder, the last run German") << "folder"
                                                   << "1"
                                                   << "Aufgepasst";
    QTest::newRow("not to be read by the user") << "mode 000"
                                                << ""
                                                << "Attention";
#ifdef Q_OS_UNIX
    QTest::newRow("a pipe in its place, that nobody writes") << "pipe"
                                                             << ""
                                                             << "Attention";
#endif
}

void tst_settings::storeThatCannotBeReadIsLeftAlone()
{
    QFETCH(QString, store);
    QFETCH(QString, copyLanguage);
    QFETCH(QString, title);
#ifdef Q_OS_UNIX
    if (store == "mode 000" && ::geteuid() == 0)
        QSKIP("file modes do not keep the superuser out");
#endif
    TestState t;
    if (store == "folder")
        QVERIFY(QDir().mkdir(t.iniPath));
#ifdef Q_OS_UNIX
    // Opening a pipe to read waits until somebody opens it to write, and here nobody does. A plain
    // open would hang the test, not just fail it.
    if (store == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(t.iniPath).constData(), 0600), 0);
#endif
    if (store == "file" || store == "mode 000") {
        QFile file(t.iniPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nTotal=0\n");
    }
    // The rights go last, since the file could not be written without them.
    if (store == "mode 000")
        QVERIFY(QFile::setPermissions(t.iniPath, {}));
    if (!copyLanguage.isEmpty()) {
        SettingsStore copy(t.iniPath + ".recovery");
        copy.save(settingsSection, "language", copyLanguage);
        QVERIFY(copy.sync());
    }
    // The store was made before these files were, so it has to be opened again to meet them.
    t.reopen();
    LoadSettings(*t.state);
    // Listed after loading, so that the comparison at the end covers only storeReadableOrTell: it
    // may neither add a file nor take one away, whether it tells the user or not.
    const QStringList before = QDir(t.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QCOMPARE(storeReadableOrTell(*t.state), title.isEmpty());
    QCOMPARE(t.questions.asked.size(), title.isEmpty() ? 0 : 1);
    if (!title.isEmpty()) {
        QCOMPARE(t.questions.asked[0].title, title);
        // The message has to name the file, so that the user knows which one to look at.
        QVERIFY(t.questions.asked[0].text.contains(t.iniPath));
    }
    QCOMPARE(QDir(t.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

QUILLOS_TEST_GUILESS_MAIN(tst_settings)
#include "tst_settings.moc"
