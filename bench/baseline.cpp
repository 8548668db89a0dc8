// The floor Quillos is measured against: a tray icon and a frameless tool window for each
// shown text in the file given (texts ended by NUL), each a caption strip above a plain text
// box holding its text, kept off the task bar as notes are, and nothing else. It connects to
// the display first and waits for a line on standard input before it makes a window, so
// that the driver times the windows alone, as it does for Quillos after its splash.
//
// With --service NAME it also takes the commands Quillos takes on the session bus, under
// that name, at the same path and interface: a new note, show all, hide all, and a list
// window of every note. --hidden FILE gives the texts of hidden notes, kept as texts until
// "show all" makes their windows.
#include "platform/windowstates.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QFile>
#include <QLabel>
#include <QListWidget>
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

QStringList readTexts(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QChar(0), Qt::SkipEmptyParts);
}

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
    box->setObjectName(QStringLiteral("text"));
    layout->addWidget(caption);
    layout->addWidget(box);
    window->resize(noteWidth, noteHeight);
    const int columns = std::max(1, screen.width() / noteWidth);
    skipTaskbarAndPager(window.get(), Tiling::Float);
    window->move(index % columns * noteWidth, index / columns % std::max(1, screen.height() / noteHeight) * noteHeight);
    return window;
}

// The notes: a window for each shown one, the text alone for each hidden one until shown.
class Notes : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillos.Quillos")
    Q_PROPERTY(QStringList Captions READ captions)
public:
    Notes(const QStringList &shown, const QStringList &hidden)
        : m_screen(QApplication::primaryScreen()->availableGeometry().size())
    {
        for (const QString &text : shown)
            m_notes.push_back({text, nullptr});
        for (const QString &text : hidden)
            m_notes.push_back({text, nullptr, false});
    }

    void showStarting()
    {
        for (std::size_t i = 0; i < m_notes.size(); ++i)
            if (m_notes[i].shownAtStart)
                show(i);
    }

    QStringList captions() const
    {
        QStringList list;
        for (const Note &note : m_notes)
            list << note.text.section(QLatin1Char('\n'), 0, 0).left(30);
        return list;
    }

public slots:
    void NewNote(const QString &text)
    {
        m_notes.push_back({text, nullptr});
        show(m_notes.size() - 1);
        if (m_overview)
            m_overview->addItem(captions().constLast());
    }
    void ShowAll()
    {
        for (std::size_t i = 0; i < m_notes.size(); ++i)
            show(i);
    }
    void HideAll()
    {
        for (Note &note : m_notes)
            if (note.window)
                note.window->hide();
    }
    void ToggleOverview()
    {
        if (!m_overview) {
            m_overview = std::make_unique<QListWidget>();
            m_overview->addItems(captions());
            m_overview->resize(300, 400);
        }
        m_overview->setVisible(!m_overview->isVisible());
    }

private:
    struct Note {
        QString text;
        std::unique_ptr<QWidget> window;
        bool shownAtStart = true;
    };

    void show(std::size_t i)
    {
        Note &note = m_notes[i];
        if (!note.window)
            note.window = makeWindow(static_cast<int>(i), note.text, m_screen);
        note.window->show();
    }

    QSize m_screen;
    std::vector<Note> m_notes;
    std::unique_ptr<QListWidget> m_overview;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption service(QStringLiteral("service"), QStringLiteral("Session bus name to take commands on."),
                                     QStringLiteral("name"));
    const QCommandLineOption hidden(QStringLiteral("hidden"), QStringLiteral("Texts of hidden notes."),
                                    QStringLiteral("file"));
    options.addOptions({service, hidden});
    options.addPositionalArgument(QStringLiteral("texts"), QStringLiteral("Texts of the shown notes."));
    options.process(app);

    Notes notes(readTexts(options.positionalArguments().value(0)), readTexts(options.value(hidden)));
    if (options.isSet(service)) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject(QStringLiteral("/org/quillos/Quillos"), &notes,
                                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
            || !bus.registerService(options.value(service))) {
            std::fputs("cannot take the service name\n", stderr);
            return 1;
        }
    }
    std::puts("up");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);

    QSystemTrayIcon tray(app.style()->standardIcon(QStyle::SP_FileIcon));
    tray.show();
    notes.showStarting();
    return QApplication::exec();
}

#include "baseline.moc"
