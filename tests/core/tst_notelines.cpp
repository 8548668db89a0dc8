/*
 * Checks what pressing Enter and ticking a box do to one line of a note, and which addresses in a
 * text are found as links. The line functions hand back an edit instead of a new line, so the
 * table tests put it through applied() and compare the text that results. The link tests compare
 * both the shown text and the URL, and then look the same links up again by position. A last test
 * drops fixed examples: it runs linksIn() over generated texts and checks rules that need no
 * expected result.
 */
#include "core/notelines.h"
#include "support/testmain.h"

#include <QtTest>
#include <rapidcheck.h>

class tst_notelines : public QObject
{
    Q_OBJECT
private slots:
    void enterKey_data();
    void enterKey();
    void tick_data();
    void tick();
    void links_data();
    void links();
    void linksOfAnyText();
};

namespace {

// The line is taken by value, so the caller's own stays as it was; tick() depends on this when it
// compares with the line again after applying an edit to it. An edit of length 0 only inserts.
// From 1, length 1 and text "x" turn "[ ] Milk" into "[x] Milk".
QString applied(QString line, const LineEdit &edit)
{
    return line.replace(edit.from, edit.length, edit.text);
}

// Texts made of the pieces addresses are made of, and of what stands around them.
rc::Gen<QString> addressLikeText()
{
    const std::vector<std::string> pieces{"http://", "HTTPS://", "www.", "@", ".", "a",        "x1", "-", "+",
                                          "(",       ")",        "[",    "]", "{", "}",        ",",  "!", "'",
                                          "\"",      " ",        "\t",   "<", ">", "\xc3\xbc", "org"};
    // The container may come out empty, so an empty text is among the possible inputs.
    return rc::gen::map(rc::gen::container<std::vector<std::string>>(rc::gen::elementOf(pieces)),
                        [](const std::vector<std::string> &parts) {
                            std::string text;
                            for (const std::string &part : parts)
                                text += part;
                            return QString::fromStdString(text);
                        });
}

} // namespace

// The cursor's column is marked "|" in the line; what the line becomes, with its LF.
void tst_notelines::enterKey_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("after");
    QTest::newRow("plain line") << "Milk|"
                                << "Milk\n";
    QTest::newRow("dash bullet") << "- Milk|"
                                 << "- Milk\n- ";
    QTest::newRow("star bullet") << "* Milk|"
                                 << "* Milk\n* ";
    QTest::newRow("indented bullet keeps its spaces") << "   - Milk|"
                                                      << "   - Milk\n   - ";
    QTest::newRow("box") << "[ ] Milk|"
                         << "[ ] Milk\n[ ] ";
    // The indent is copied but the tick is not: the next item starts undone.
    QTest::newRow("ticked box is followed by an empty one") << "  [x] Milk|"
                                                            << "  [x] Milk\n  [ ] ";
    // Here the edit takes the mark away and adds no LF, so the cursor stays on the same, now empty
    // line.
    QTest::newRow("empty bullet ends the list") << "- |"
                                                << "";
    // The indent goes with the box, and the second space after the box does not count as text of
    // the item.
    QTest::newRow("empty indented box ends the list") << "  [ ]  |"
                                                      << "";
    QTest::newRow("empty ticked box ends the list") << "[x] |"
                                                    << "";
    // The cursor is at column 4 with text behind it; "lk" moves down without a mark of its own.
    QTest::newRow("inside an item only breaks") << "- Mi|lk"
                                                << "- Mi\nlk";
    QTest::newRow("before the mark only breaks") << "|- Milk"
                                                 << "\n- Milk";
    QTest::newRow("a dash without a space is no mark") << "-Milk|"
                                                       << "-Milk\n";
    QTest::newRow("a capital X is no tick") << "[X] Milk|"
                                            << "[X] Milk\n";
    QTest::newRow("a mark not at the start") << "Milk - Eggs|"
                                             << "Milk - Eggs\n";
    QTest::newRow("a tab is no indent") << "\t- Milk|"
                                        << "\t- Milk\n";
}

void tst_notelines::enterKey()
{
    QFETCH(QString, line);
    QFETCH(QString, after);
    // The place of "|" is the cursor's column once that character is taken out: "- Mi|lk" gives 4
    // and the line "- Milk". Each row must hold the sign, as indexOf() gives -1 without it.
    const auto column = static_cast<int>(line.indexOf(u'|'));
    line.remove(column, 1);
    QCOMPARE(applied(line, enterIn(line, column)), after);
}

// A tick changes the one character between the brackets, and only on a line with a box;
// ticking twice gives the line back.
void tst_notelines::tick_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("ticked"); // null: the line has no box
    QTest::addColumn<int>("box");        // where the box is drawn from; three characters
    QTest::newRow("box") << "[ ] Milk"
                         << "[x] Milk" << 0;
    QTest::newRow("ticked box") << "[x] Milk"
                                << "[ ] Milk" << 0;
    QTest::newRow("indented") << "    [ ] Milk"
                              << "    [x] Milk" << 4;
    QTest::newRow("empty item") << "[ ] "
                                << "[x] " << 0;
    // Only the box at the start counts, so a second tick finds the same one and not the brackets
    // in the text.
    QTest::newRow("a ticked box's text keeps its own brackets") << "[x] [ ] 1"
                                                                << "[ ] [ ] 1" << 0;
    // The null string, unlike an empty one, tells tick() to expect no edit; it returns before it
    // would read the -1.
    QTest::newRow("no space after the box") << "[ ]Milk" << QString() << -1;
    QTest::newRow("bullet") << "- [ ] Milk" << QString() << -1;
    QTest::newRow("box inside a line") << "Milk [ ] " << QString() << -1;
    QTest::newRow("empty line") << "" << QString() << -1;
}

void tst_notelines::tick()
{
    QFETCH(QString, line);
    QFETCH(QString, ticked);
    QFETCH(int, box);
    const std::optional<LineEdit> edit = tickIn(line);
    // Both functions must agree on which lines have a box, or one would be drawn that cannot be
    // ticked.
    QCOMPARE(edit.has_value(), !ticked.isNull());
    QCOMPARE(boxIn(line).has_value(), !ticked.isNull());
    if (!edit)
        return;
    QCOMPARE(applied(line, *edit), ticked);
    // The second tick starts from the expected text, so each row with a box tests both directions.
    QCOMPARE(applied(ticked, *tickIn(ticked)), line);
    QCOMPARE(*boxIn(line), (Span{box, 3}));
}

// Each link as the text shows it, then the address it opens.
void tst_notelines::links_data()
{
    // The list is flat: two entries for each link, in the order of the text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("links");
    QTest::newRow("none") << "Call Tom at five." << QStringList{};
    QTest::newRow("https") << "see https://example.org/a?b=1#c now"
                           << QStringList{"https://example.org/a?b=1#c", "https://example.org/a?b=1#c"};
    // The shown text keeps its capitals, while QUrl puts scheme and host in lower case.
    QTest::newRow("http, in capitals") << "HTTP://Example.org"
                                       << QStringList{"HTTP://Example.org", "http://example.org"};
    QTest::newRow("www opens over https")
        << "www.example.org/x" << QStringList{"www.example.org/x", "https://www.example.org/x"};
    QTest::newRow("sentence punctuation is left out")
        << "Look: https://example.org/x. Or (www.example.org)!"
        << QStringList{"https://example.org/x", "https://example.org/x", "www.example.org", "https://www.example.org"};
    // The closing bracket has its partner inside the address; in the row before, the bracket was
    // opened outside and is left out.
    QTest::newRow("a bracket the address opened stays")
        << "https://example.org/a_(b)" << QStringList{"https://example.org/a_(b)", "https://example.org/a_(b)"};
    QTest::newRow("mail") << "Write to tom.b+notes@mail.example.de, please"
                          << QStringList{"tom.b+notes@mail.example.de", "mailto:tom.b+notes@mail.example.de"};
    QTest::newRow("two on a line") << "a@b.org https://c.org"
                                   << QStringList{"a@b.org", "mailto:a@b.org", "https://c.org", "https://c.org"};
    QTest::newRow("a mail in an address is the address")
        << "https://u@example.org/" << QStringList{"https://u@example.org/", "https://u@example.org/"};
    QTest::newRow("a bare start is no address") << "http:// and www. and x@y" << QStringList{};
    QTest::newRow("no address inside a word") << "xwww.example.org" << QStringList{};
    QTest::newRow("a mail without a top level") << "tom@localhost" << QStringList{};
}

void tst_notelines::links()
{
    QFETCH(QString, text);
    QFETCH(QStringList, links);
    QStringList found;
    for (const Link &link : linksIn(text)) {
        found << text.mid(link.span.from, link.span.length) << link.url.toString();
        QCOMPARE(linkAt(text, link.span.from), link);
        QCOMPARE(linkAt(text, link.span.from + link.span.length - 1), link);
        QVERIFY(linkAt(text, link.span.from + link.span.length) != link);
    }
    QCOMPARE(found, links);
}

// Whatever a text holds, its links lie in it in order, apart and without a space, a web
// address never ends in a sentence's punctuation, and a mail address opens itself.
void tst_notelines::linksOfAnyText()
{
    // RC_ASSERT reports to rapidcheck, which can then shrink the failing text; the outcome reaches
    // QtTest only through the QVERIFY after the run.
    const bool held = rc::check("links of any text", [] {
        const QString text = *addressLikeText();
        int end = 0;
        for (const Link &link : linksIn(text)) {
            // Equality is allowed: a link may begin right where the one before ended.
            RC_ASSERT(link.span.from >= end);
            RC_ASSERT(link.span.length > 0);
            end = link.span.from + link.span.length;
            // With the length above 0 and the end inside the text, the shown part is not empty,
            // which back() needs further down.
            RC_ASSERT(end <= text.size());
            const QString shown = text.mid(link.span.from, link.span.length);
            RC_ASSERT(!shown.contains(u' ') && !shown.contains(u'\t'));
            RC_ASSERT(link.url.isValid());
            if (link.url.scheme() == QLatin1String("mailto"))
                RC_ASSERT(link.url.toString() == "mailto:" + shown);
            else
                RC_ASSERT(!QStringView(u".,;:!?'\"<>").contains(shown.back()));
        }
    });
    QVERIFY(held);
}

QUILLOS_TEST_GUILESS_MAIN(tst_notelines)
#include "tst_notelines.moc"
