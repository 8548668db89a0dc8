// Times, in process and without a display, a key typed into a full note (about 2000
// characters) until the box has drawn it: a plain text against one of list lines, boxes
// and addresses, whose marks are drawn on every change. Prints one JSON object; times are
// microseconds per key, the median of many.
#include "core/appstate.h"
#include "note/notetext.h"
#include "support/fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int keys = 400;

QString filled(const QString &line)
{
    QString text;
    while (text.size() + line.size() + 1 < NoteText::maxLength - 20)
        text += line + u'\n';
    return text;
}

// Each key typed at the end and taken back again, drawn before the next.
double microsecondsPerKey(NoteText &box, const QString &text)
{
    box.setCrlfText(text);
    box.moveCursor(QTextCursor::End);
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(&box, i % 2 ? Qt::Key_Backspace : Qt::Key_A);
        box.viewport()->repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1e3);
        if (i == 0 && box.crlfLength() == int(text.size() + text.count(u'\n')))
            return -1; // the key never reached the box: nothing was timed
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestState state;
    NoteText box(state.sound, state.state->settings, nullptr);
    box.resize(300, 400);
    box.show();
    const double plain = microsecondsPerKey(box, filled(QStringLiteral("Buy milk and eggs at the shop on the corner")));
    const double marked =
        microsecondsPerKey(box, filled(QStringLiteral("[ ] Buy milk at https://shop.example.org/milk")));
    std::printf("{\"plain_us\": %.1f, \"marked_us\": %.1f}\n", plain, marked);
    return 0;
}
