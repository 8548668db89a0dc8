// The floor Quillos is measured against: a tray icon and a frameless tool window for each
// text in the file given (texts ended by NUL), each a caption strip above a plain text box
// holding its text, kept off the task bar as notes are, and nothing else. It connects to the display first and waits
// for a line on standard input before it makes a window, so that the driver times the
// windows alone, as it does for Quillos after its splash.
#include "platform/windowstates.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int noteWidth = 137;
constexpr int noteHeight = 95;
constexpr int captionHeight = 18;

std::unique_ptr<QWidget> makeWindow(int index, const QString &text, const QSize &screen)
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    auto *caption = new QLabel(QStringLiteral("note %1").arg(index), window.get());
    caption->setFixedHeight(captionHeight);
    caption->setAutoFillBackground(true);
    auto *box = new QPlainTextEdit(text, window.get());
    layout->addWidget(caption);
    layout->addWidget(box);
    window->resize(noteWidth, noteHeight);
    const int columns = std::max(1, screen.width() / noteWidth);
    skipTaskbarAndPager(window.get(), Tiling::Float);
    window->move(index % columns * noteWidth, index / columns % std::max(1, screen.height() / noteHeight) * noteHeight);
    return window;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList texts;
    if (QFile file(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString()); file.open(QIODevice::ReadOnly))
        texts = QString::fromUtf8(file.readAll()).split(QChar(0), Qt::SkipEmptyParts);
    std::puts("up");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);

    QSystemTrayIcon tray(app.style()->standardIcon(QStyle::SP_FileIcon));
    tray.show();
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.reserve(static_cast<std::size_t>(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        windows.push_back(makeWindow(i, texts[i], screen));
        windows.back()->show();
    }
    return QApplication::exec();
}
