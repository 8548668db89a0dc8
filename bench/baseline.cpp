// The floor Quillos is measured against: a tray icon and a frameless tool window for each
// shown note in the file given, each a caption strip above a plain text box holding its text,
// at the note's place and size, kept off the task bar as notes are and on top where the note
// is, and nothing else. A note in the file is its place in pixels (left, top, width, height),
// 1 when it is kept on top, a TAB and its text, ended by a NUL. It connects to
// the display first and waits for a line on standard input before it makes a window, so
// that the driver times the windows alone, as it does for Quillos after its splash.
//
// With --service NAME it also takes the commands Quillos takes on the session bus, under
// that name, at the same path and interface: a new note, show all, hide all, and a list
// window of every note. --hidden FILE gives the hidden notes, kept as texts until "show all"
// makes their windows.
#include "platform/windowstates.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int captionHeight = 18;
// Where a new note goes: the size of a note in the stores the benchmarks make.
const QRect newNotePlace(0, 0, 137, 95);

struct Note {
    QRect place;
    bool onTop = false;
    QString text;
    bool shownAtStart = true;
    std::unique_ptr<QWidget> window;
};

std::vector<Note> readNotes(const QString &path, bool shown)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    std::vector<Note> notes;
    for (const QString &entry : QString::fromUtf8(file.readAll()).split(QChar(0), Qt::SkipEmptyParts)) {
        const qsizetype tab = entry.indexOf(QLatin1Char('\t'));
        const QStringList numbers = entry.left(tab).split(QLatin1Char(' '));
        if (tab < 0 || numbers.size() != 5)
            continue;
        notes.push_back({QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt()),
                         numbers[4] == QLatin1String("1"), entry.mid(tab + 1), shown, nullptr});
    }
    return notes;
}

std::unique_ptr<QWidget> makeWindow(int index, const Note &note)
{
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (note.onTop)
        flags |= Qt::WindowStaysOnTopHint;
    auto window = std::make_unique<QWidget>(nullptr, flags);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    auto *caption = new QLabel(QStringLiteral("note %1").arg(index), window.get());
    caption->setFixedHeight(captionHeight);
    caption->setAutoFillBackground(true);
    auto *box = new QPlainTextEdit(note.text, window.get());
    box->setObjectName(QStringLiteral("text"));
    layout->addWidget(caption);
    layout->addWidget(box);
    window->setGeometry(note.place);
    skipTaskbarAndPager(window.get(), Tiling::Float);
    return window;
}

// What the overview shows of a note: its first characters, line breaks as blanks.
QString caption(const QString &text)
{
    constexpr int length = 30;
    const QString start = QString(text.left(length)).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.size() > length ? start + QStringLiteral("...") : start;
}

// A list of every note as the overview shows it at first: each caption under a large icon,
// wrapped, in cells of one size, in a window of the overview's first size.
std::unique_ptr<QListWidget> makeList()
{
    auto list = std::make_unique<QListWidget>();
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setIconSize(QSize(32, 32));
    list->setWordWrap(true);
    const QFontMetrics metrics = list->fontMetrics();
    list->setGridSize(QSize(metrics.averageCharWidth() * 14, 32 + 2 * metrics.lineSpacing() + 8));
    list->resize(185, 130);
    return list;
}

void addItem(QListWidget &list, const QString &caption)
{
    static const QIcon icon = list.style()->standardIcon(QStyle::SP_FileIcon);
    list.addItem(new QListWidgetItem(icon, caption));
}

// The notes: a window for each shown one, the text alone for each hidden one until shown.
class Notes : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillos.Quillos")
    Q_PROPERTY(QStringList Captions READ captions)
public:
    explicit Notes(std::vector<Note> notes)
        : m_notes(std::move(notes))
    {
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
            list << caption(note.text);
        return list;
    }

public slots:
    void NewNote(const QString &text)
    {
        m_notes.push_back({newNotePlace, false, text, true, nullptr});
        show(m_notes.size() - 1);
        if (m_overview)
            addItem(*m_overview, caption(text));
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
            m_overview = makeList();
            for (const Note &note : m_notes)
                addItem(*m_overview, caption(note.text));
        }
        m_overview->setVisible(!m_overview->isVisible());
    }

private:
    void show(std::size_t i)
    {
        Note &note = m_notes[i];
        if (!note.window)
            note.window = makeWindow(static_cast<int>(i), note);
        note.window->show();
    }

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
    const QCommandLineOption hidden(QStringLiteral("hidden"), QStringLiteral("The hidden notes."),
                                    QStringLiteral("file"));
    options.addOptions({service, hidden});
    options.addPositionalArgument(QStringLiteral("notes"), QStringLiteral("The shown notes."));
    options.process(app);

    std::vector<Note> all = readNotes(options.positionalArguments().value(0), true);
    for (Note &note : readNotes(options.value(hidden), false))
        all.push_back(std::move(note));
    Notes notes(std::move(all));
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
