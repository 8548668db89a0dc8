/*
 * Checks the INI reader and writer against QSettings, which serves as the reference in place of
 * hand-written expected values. Fixed texts come from a data table. Random stores and lines are
 * joined from a small alphabet of awkward pieces. Both sides are brought to one form, a map from
 * "section/key" to text: valuesOf() does it for an IniFile, toolkitReads() for bytes that
 * QSettings loads from a new temporary file. Two tests do without QSettings: one pins the order of
 * sections and keys, the other reads the writer's own output back.
 */
#include "core/inifile.h"
#include "support/testmain.h"

#include <QSettings>
#include <QtTest>
#include <map>
#include <optional>
#include <rapidcheck.h>

namespace {

// section, key, value as UTF-8; a value of several items is given to the toolkit as a list.
using Entry = std::tuple<std::string, std::string, std::vector<std::string>>;

// What the text form treats specially, and some of what it only passes on.
std::vector<std::string> makePieces()
{
    // Pieces longer than one character stay whole when joined, so "\r\n" or "@String(" turns up
    // far more often than random characters would give it.
    std::vector<std::string> pieces{" ", ",", ";", "#", "=", "\"", "\\", "/", "%", "@", "[", "]", "\n", "\r\n", "\r"};
    // The NUL needs the counted constructor: as a plain literal it would become an empty string.
    pieces.insert(pieces.end(),
                  {"\t", std::string(1, '\0'), "\x01", "\x7f", "%20", "%U00e9", "\\x41", "@String(", ")"});
    // Letters and digits can complete an escape begun by another piece: "\\", "x" and "7" join to
    // \x7.
    pieces.insert(pieces.end(), {"a", "Z", "0", "7", "f", "x", "U", "General", "Quillo 1"});
    // Whole UTF-8 sequences of two, three and four bytes, so that any joining of pieces is still
    // valid UTF-8.
    pieces.insert(pieces.end(), {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xef\xbb\xbf"});
    return pieces;
}
const std::vector<std::string> pieces = makePieces();

QString qstring(const std::string &utf8)
{
    // The size is passed because a text may hold a NUL, where a bare pointer would end it.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

rc::Gen<std::string> textOf(std::vector<std::string> from)
{
    // Generating a list of pieces and joining it lets a failing case shrink by whole pieces. An
    // empty list gives an empty text.
    return rc::gen::map(rc::gen::container<std::vector<std::string>>(rc::gen::elementOf(std::move(from))),
                        [](const std::vector<std::string> &parts) {
                            std::string text;
                            for (const std::string &part : parts)
                                text += part;
                            return text;
                        });
}

std::vector<std::string> without(const std::string &piece)
{
    std::vector<std::string> rest = pieces;
    // Only pieces equal to the argument go. No other piece contains a '/', so without("/") yields
    // texts free of it.
    std::erase(rest, piece);
    return rest;
}

// Nothing but byte order marks.
bool onlyMarks(const std::string &text)
{
    const std::string mark = "\xef\xbb\xbf";
    // An empty text skips the loop and counts as marks only. A tail shorter than a mark compares
    // unequal and ends the loop with false.
    for (std::size_t at = 0; at < text.size(); at += mark.size())
        if (text.compare(at, mark.size(), mark) != 0)
            return false;
    return true;
}

// The program's section names hold no '/'; a key's '/' stands between two of its parts,
// and one of [General] would read as a section of its own. A key of byte order marks alone
// is none to the toolkit, which writes nothing for it.
bool usableKey(const std::string &section, const std::string &key)
{
    // This must come first: it also turns away the empty key, on which front() and back() below
    // would be undefined.
    if (onlyMarks(key))
        return false;
    if (section.empty())
        return key.find('/') == std::string::npos;
    // Single slashes inside a key are allowed: "a/b" passes, while "/a", "a/" and "a//b" do not.
    return key.front() != '/' && key.back() != '/' && key.find("//") == std::string::npos;
}

rc::Gen<std::vector<Entry>> storeGen()
{
    // The section is empty in at least about half the draws, so keys outside any section are well
    // covered. The resize keeps the lists short, and the texts in them too. An entry without items
    // is drawn again.
    const auto entry = rc::gen::suchThat(
        rc::gen::tuple(rc::gen::oneOf(textOf(without("/")), rc::gen::just(std::string())), textOf(pieces),
                       rc::gen::resize(4, rc::gen::container<std::vector<std::string>>(textOf(pieces)))),
        [](const Entry &e) { return usableKey(std::get<0>(e), std::get<1>(e)) && !std::get<2>(e).empty(); });
    return rc::gen::container<std::vector<Entry>>(entry);
}

QString fullKey(const QString &section, const QString &key)
{
    return section.isEmpty() ? key : section + u'/' + key;
}

QStringList itemsOf(const std::vector<std::string> &items)
{
    QStringList texts;
    for (const std::string &item : items)
        texts.append(qstring(item));
    return texts;
}

QString valueText(const std::vector<std::string> &items)
{
    // The items "a" and "b" become "a,b", the same text as one item "a,b"; toolkitReads() joins
    // lists alike, so the two sides can be compared.
    return itemsOf(items).join(u',');
}

IniFile fileOf(const std::vector<Entry> &store)
{
    IniFile file;
    for (const auto &[section, key, items] : store)
        file.set(qstring(section), qstring(key), valueText(items));
    return file;
}

// Each read in a file of its own: the toolkit shares what it read of a file between
// its objects, and would not read a file again that looks unchanged.
QString freshFile(const QByteArray &bytes)
{
    // One folder serves the whole run and is removed at exit; the counter keeps names from being
    // used twice. The file is closed on return, before QSettings opens it.
    static QTemporaryDir dir;
    static int count = 0;
    const QString path = dir.filePath(QString::number(++count) + QStringLiteral(".ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

using Values = std::map<QString, QString>;

// Keys the toolkit would never find by their own name ("a//b", "s/") are left out.
bool findable(const QString &key)
{
    return !key.isEmpty() && !key.startsWith(u'/') && !key.endsWith(u'/') && !key.contains(QLatin1String("//"));
}

// What the store's reader of older versions made of every key.
Values toolkitReads(const QByteArray &bytes)
{
    QSettings settings(freshFile(bytes), QSettings::IniFormat);
    Values values;
    for (const QString &key : settings.allKeys()) {
        const QVariant value = findable(key) ? settings.value(key) : QVariant();
        // Drops keys that findable() refuses as well as stored values that QSettings reads as an
        // invalid QVariant.
        if (!value.isValid())
            continue;
        // A type with no text form, such as a rectangle, gives an empty text, and its key stays in
        // the map.
        values[key] = value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
    }
    return values;
}

Values valuesOf(const IniFile &file)
{
    Values values;
    for (const IniFile::Section &section : file.sections())
        for (const auto &[key, value] : section.entries)
            if (findable(fullKey(section.name, key)))
                values[fullKey(section.name, key)] = value;
    return values;
}

// RapidCheck reports a failure through its return value, so the callers wrap this in QVERIFY to
// make the Qt test fail.
bool check(const char *property, const auto &test)
{
    const bool held = rc::check(property, test);
    if (!held)
        qWarning("does not hold: %s", property);
    return held;
}

} // namespace

class tst_inifile : public QObject
{
    Q_OBJECT
private slots:
    void readsAsTheToolkit_data();
    void readsAsTheToolkit();
    void keepsOrder();
    void toolkitReadsWhatIsWritten();
    void readsWhatTheToolkitWrote();
    void readsAnyLinesAsTheToolkit();
    void readsItsOwnTextBack();
};

void tst_inifile::readsAsTheToolkit_data()
{
    QTest::addColumn<QByteArray>("text");
    // What parseIni() must report in its clean flag. The values need no column, since QSettings
    // supplies them.
    QTest::addColumn<bool>("clean");
    QTest::newRow("escaped names") << QByteArray("[Quillo%201]\ntext=a\n[%U00e9t%E9]\nk%2Fx\\y=1\n") << true;
    QTest::newRow("commas make a list") << QByteArray("[S]\nl=a, b ,\"c,d\" , e\nq=\"a,b\"\n") << true;
    QTest::newRow("an item of another type") << QByteArray("[S]\nl=a,@b\nm=@@a,@@b\n") << true;
    QTest::newRow("quotes and spaces") << QByteArray("[S]\nq=  \"a\"b\"c\" d \nr= x  \ns=\" x \"\n") << true;
    // Both \x41 (hexadecimal) and \101 (octal) spell "A"; \q is no known escape, and the last \x
    // has no digits. The value of g ends in a backslash before the final line break.
    QTest::newRow("escapes") << QByteArray("[S]\ne=\\a\\b\\f\\n\\r\\t\\v\\\"\\?\\'\\\\\\q\\x41\\101\\x\ng=a  \\\n")
                             << true;
    // A backslash before LF and before CR LF, then a bare line break inside quotes.
    QTest::newRow("a line run on") << QByteArray("[S]\nc=one\\\n  two\\\r\nthree\nd=\"x\ny\"\n") << true;
    QTest::newRow("CR LF breaks") << QByteArray("[S]\r\ntext=a\\r\\nb\r\nz=1\r\n") << true;
    QTest::newRow("comments") << QByteArray("; top\n[S]\na=1;2\nb=\"1;2\"\n  ; indented\n#c=3\n# alone\n") << true;
    QTest::newRow("typed values") << QByteArray("[S]\na=@@x\nb=@String(a\\0\\x62)\nc=@ByteArray(xy)\nd=@Invalid()\n"
                                                "e=@Rect(1 2 3 4)\nf=@Foo(x)\ng=@String(open\nh=@Variant(x)\n")
                                  << true;
    QTest::newRow("the General section") << QByteArray("a=0\n[General]\nb=1\n[%General]\nc=2\n[general]\nd=3\n")
                                         << true;
    QTest::newRow("a section twice, a key twice") << QByteArray("[S]\na=1\n[T]\nb=2\n[S]\na=3\nc=4\n") << true;
    QTest::newRow("a byte order mark") << QByteArray("\xef\xbb\xbf[S]\na=\xc3\xa9\n") << true;
    // From here on the rows expect clean to be false, yet their values must still match: damage is
    // reported without changing what is read.
    QTest::newRow("no closing bracket") << QByteArray("[S\na=1\n") << false;
    QTest::newRow("words after the header") << QByteArray("[S] junk\na=1\n") << false;
    QTest::newRow("a line without '='") << QByteArray("[S]\na=1\njunk\nb=2\n") << false;
    QTest::newRow("not UTF-8") << QByteArray("[S]\na=\xff\xfe\n") << false;
    QTest::newRow("a NUL byte") << QByteArray("[S]\na=1\0b=2\n", 13) << false;
}

// Every value the older versions found in a file, and the same text.
void tst_inifile::readsAsTheToolkit()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, clean);
    const IniText parsed = parseIni(text);
    QCOMPARE(valuesOf(parsed.file), toolkitReads(text));
    QCOMPARE(parsed.clean, clean);
}

void tst_inifile::keepsOrder()
{
    IniText parsed = parseIni("[B]\nz=1\ny=2\n[A]\nx=3\n[C]\nw=4\n");
    parsed.file.set("A", "a", "5");
    parsed.file.removeSection("B");
    parsed.file.set("D", "v", "6");
    parsed.file.set("B", "u", "7");
    // The sections start as B, A, C. The new key a goes behind x, and D goes to the end. B,
    // removed and set again, comes last instead of regaining its old place.
    QCOMPARE(serializeIni(parsed.file), "[A]\nx=3\na=5\n\n[C]\nw=4\n\n[D]\nv=6\n\n[B]\nu=7\n");
}

void tst_inifile::toolkitReadsWhatIsWritten()
{
    QVERIFY(check("the toolkit reads back every value written", [] {
        // The star draws a random value, which works only inside a running property.
        const IniFile file = fileOf(*storeGen());
        RC_ASSERT(toolkitReads(serializeIni(file)) == valuesOf(file));
    }));
}

void tst_inifile::readsWhatTheToolkitWrote()
{
    QVERIFY(check("every value the toolkit writes reads as it read it", [] {
        const std::vector<Entry> store = *storeGen();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w.ini"));
        {
            // The inner scope is needed: QSettings writes its file at the latest when destroyed,
            // and the file is read right after.
            QSettings writer(path, QSettings::IniFormat);
            for (const auto &[section, key, items] : store) {
                const QString name = fullKey(qstring(section), qstring(key));
                if (items.size() == 1)
                    writer.setValue(name, qstring(items.front()));
                else
                    writer.setValue(name, itemsOf(items));
            }
        }
        // Nothing to write, the toolkit writes no file.
        QFile file(path);
        const bool written = file.open(QIODevice::ReadOnly);
        RC_ASSERT(written || store.empty());
        const QByteArray bytes = written ? file.readAll() : QByteArray();
        const IniText parsed = parseIni(bytes);
        RC_ASSERT(parsed.clean);
        // Both readers get the same bytes, so this compares readings and not what went into the
        // writer.
        RC_ASSERT(valuesOf(parsed.file) == toolkitReads(bytes));
    }));
}

// Hand-made and damaged files too: the older versions' reading of any text stays.
void tst_inifile::readsAnyLinesAsTheToolkit()
{
    QVERIFY(check("any text of such lines reads as the toolkit read it", [] {
        // A header, a key with a value, or loose text. Pieces can hold line breaks and brackets,
        // so one such line may turn into several or break off. The clean flag is left unchecked,
        // as damage is expected here.
        const auto line =
            rc::gen::oneOf(rc::gen::map(textOf(pieces), [](std::string name) { return '[' + name + ']'; }),
                           rc::gen::map(rc::gen::pair(textOf(pieces), textOf(pieces)),
                                        [](const auto &kv) { return kv.first + '=' + kv.second; }),
                           textOf(pieces));
        std::string text;
        for (const std::string &one : *rc::gen::container<std::vector<std::string>>(line))
            text += one + '\n';
        const QByteArray bytes(text.data(), qsizetype(text.size()));
        RC_ASSERT(valuesOf(parseIni(bytes).file) == toolkitReads(bytes));
    }));
}

void tst_inifile::readsItsOwnTextBack()
{
    QVERIFY(check("a value read back from its own text is the same", [] {
        const IniFile file = fileOf(*storeGen());
        const IniText parsed = parseIni(serializeIni(file));
        RC_ASSERT(parsed.clean);
        // Compares the files themselves and not their valuesOf() maps, so nothing that findable()
        // filters is passed over.
        RC_ASSERT(parsed.file == file);
    }));
}

QUILLOS_TEST_GUILESS_MAIN(tst_inifile)
#include "tst_inifile.moc"
