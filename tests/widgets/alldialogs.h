/*
 * Builds a running program in the given language and keeps a table from names to functions, each
 * of which constructs one window on demand. The constructor first starts the main window, makes a
 * note and fills a temporary directory, because the windows are built over that state. A caller
 * takes the names from names() and passes them to make(), which hands over a new window each time.
 * Windows built on the program state or the note have to be destroyed before this object.
 */
#pragma once

#include "about/frmabout.h"
#include "about/frmwelcome.h"
#include "alarm/alarmmsg.h"
#include "alarm/frmalarm.h"
#include "alarm/frmcal.h"
#include "core/alarm.h"
#include "core/questiontexts.h"
#include "fixture.h"
#include "import/frmimport.h"
#include "overview/frmrestore.h"
#include "platform/messagebox.h"
#include "settings/frmfont.h"
#include "settings/frmset.h"
#include "settings/frmwave.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <memory>

// Every dialog of the program as its window opens it, over a fresh program state in one
// language, filled with content of a usual length: for the layout test and the
// screenshots of every dialog.
class AllDialogs : public Fixture
{
public:
    explicit AllDialogs(Language language)
        : Fixture(language, Start::Later)
    {
        // Start::Later kept the base from starting the main window, so it happens here, before
        // newNote(), which calls into main.
        startMain();
        note = newNote(QStringLiteral("Buy milk and bread\r\nand call the plumber"));
        // The 5 is the minutes of warning; the final true marks the alarm as already rung, so it
        // does not go off while the windows are looked at.
        note->setAlarm({dateValue(QDate(2026, 12, 24)), timeValue(QTime(18, 0)), 5, 0, true});
        for (const char *file : {"bell.wav", "gong.wav", "wake up.wav"})
            QFile(waves.filePath(QLatin1String(file))).open(QIODevice::WriteOnly);
        QDir::setCurrent(waves.path());

        // The lambdas outlive this local reference, but capturing it by reference binds them to
        // the AppState itself, which lives in the base class and is destroyed after the table.
        AppState &state = *t.state;
        makers = {
            {"frmset", [this] { return std::make_unique<frmset>(*t.state, *main); }},
            {"frmfont", [&state] { return std::make_unique<frmfont>(state); }},
            {"frmwave", [&state] { return std::make_unique<frmwave>(state); }},
            {"frmalarm", [this] { return std::make_unique<frmalarm>(*t.state, *note); }},
            {"frmcal",
             [&state] {
                 return std::make_unique<frmcal>(state, shortDateText(dateValue(QDate(2026, 12, 24)), QLocale()));
             }},
            {"alarmmsg",
             [&state, language] {
                 auto window = std::make_unique<alarmmsg>(state);
                 // The line is asked for as of 25 December, one day after the alarm's own date.
                 window->setDateLine(alarmLine(dateValue(QDate(2026, 12, 24)), timeValue(QTime(18, 0)),
                                               QDate(2026, 12, 25), language, QLocale()));
                 window->setCaptionLine(QStringLiteral("Buy milk and bread"));
                 return window;
             }},
            {"frmabout", [&state] { return std::make_unique<frmabout>(state); }},
            {"frmimport", [&state] { return std::make_unique<frmimport>(state, foundStores()); }},
            {"frmwelcome", [&state] { return std::make_unique<frmwelcome>(state); }},
            {"frmrestore",
             [language] {
                 auto window = std::make_unique<frmrestore>("frmdeleted",
                                                            UiText("recently deleted", "zuletzt gelöscht"), language);
                 window->setEntries({{QStringLiteral("Buy milk and bread and call the... (deleted 12/24/26 6:00 PM)"),
                                      QStringLiteral("id")}});
                 return window;
             }},
            {"question-delete",
             [language] { return questionBox(deleteQuestion(language, QStringLiteral("Buy milk"))); }},
            {"question-alarm",
             [language] {
                 return questionBox(
                     deleteAlarmQuestion(language, QStringLiteral("24.12.2026"), QStringLiteral("18:00:00")));
             }},
            {"question-minutes", [language] { return questionBox(tooManyMinutesMessage(language)); }},
            {"question-running", [language] { return questionBox(alreadyRunningMessage(language)); }},
        };
    }

    // Runs before the members are destroyed, so the process has left the temporary directory by
    // the time that directory is removed.
    ~AllDialogs() { QDir::setCurrent(m_previous); }

    // Two stores as the import finds them in a user's home.
    static QList<FoundStore> foundStores()
    {
        // The notes are default-made; only their numbers, 3 and 12, differ between the stores.
        Imported xpad{.peer = Peer::Xpad};
        Imported knotes{.peer = Peer::KNotes};
        xpad.notes.resize(3);
        knotes.notes.resize(12);
        return {{QStringLiteral("/home/user/.config/xpad"), xpad},
                {QStringLiteral("/home/user/.local/share/akonadi/akonadi.db"), knotes}};
    }

    QStringList names() const
    {
        // The map keeps its keys sorted, so the names come out alphabetically, not in the order of
        // the table above.
        QStringList all;
        for (const auto &[name, make] : makers)
            all << name;
        return all;
    }

    // An unknown name makes at() throw std::out_of_range.
    std::unique_ptr<QWidget> make(const QString &name) const { return makers.at(name)(); }

    quillo *note;

private:
    // Initialised before the constructor's body runs, so it still holds the directory from before
    // the change.
    QString m_previous = QDir::currentPath();
    QTemporaryDir waves;
    std::map<QString, std::function<std::unique_ptr<QWidget>()>> makers;
};
