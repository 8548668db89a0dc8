/*
 * Builds the message boxes as plain Question values: each function joins a kind, a title and a
 * text in the language passed in, and shows nothing itself. Plain complaints go through warning(),
 * which gives them the shared title; the two delete questions and the first start's message set
 * their own kind and title. File names, captions and dates are put into the text as they come,
 * without shortening or checking.
 */
#include "core/questiontexts.h"

#include "core/texts.h"

namespace {

// Shared by warning() and deleteQuestion(), so a change of wording here reaches both.
// deleteAlarmQuestion() has its own title and does not follow.
constexpr UiText attention("Attention", "Aufgepasst");

// The text must already be in the same language as the one passed here, since only the title is
// chosen in this function.
Question warning(Language language, const QString &text)
{
    return {Question::Kind::Warning, attention.in(language), text};
}

} // namespace

Question deleteQuestion(Language language, const QString &captstr)
{
    // YesNo makes No the default button, so confirming without reading deletes nothing. The
    // caption is appended rather than filled in with arg(), so a "%1" in it stays as typed.
    return {Question::Kind::YesNo, attention.in(language),
            Texts::deleteWord.in(language) + QLatin1String("Quillo: ") + captstr + QLatin1String(" ?")};
}

// This one question of the alarm editor spells its German title the old way.
Question deleteAlarmQuestion(Language language, const QString &date, const QString &time)
{
    // Date and time are joined as the strings passed in, with one space between them; nothing is
    // parsed, so an empty box simply leaves its part blank.
    return {Question::Kind::YesNo, UiText("Attention", "Aufgepaßt").in(language),
            UiText("Delete alarm: ", "Alarm entfernen: ").in(language) + date + QLatin1Char(' ') + time
                + QLatin1String(" ?")};
}

Question saveFailedMessage(Language language, const QString &fileName)
{
    // The file name stands on a line of its own after the line break, so a long path does not run
    // into the sentence.
    return warning(
        language,
        UiText("The file could not be written:\n", "Die Datei konnte nicht geschrieben werden:\n").in(language)
            + fileName);
}

Question storeNotWrittenMessage(Language language, const QString &fileName)
{
    return warning(
        language,
        UiText("The Quillos could not be saved:\n", "Die Quillos konnten nicht gespeichert werden:\n").in(language)
            + fileName);
}

Question storeUnreadableMessage(Language language, const QString &fileName)
{
    // The name is filled in after the language is chosen, so both wordings must keep their %1; a
    // wording without it would lose the file name.
    return warning(language,
                   UiText("The Quillos cannot be read:\n%1\nQuillos ends and leaves the file as it is. "
                          "Once it can be read, start Quillos again.",
                          "Die Quillos können nicht gelesen werden:\n%1\nQuillos endet und lässt die Datei, wie "
                          "sie ist. Sobald sie lesbar ist, Quillos wieder starten.")
                       .in(language)
                       .arg(fileName));
}

Question noTrayMessage(Language language)
{
    return warning(language,
                   UiText("There is no system tray for the Quillos icon. The overview stands in for it: it shows "
                          "every Quillo, and its \"Quillos\" button opens the menu.",
                          "Es gibt keinen Infobereich für das Symbol von Quillos. Die Übersicht steht dafür ein: Sie "
                          "zeigt alle Quillos, und ihr Knopf \"Quillos\" öffnet das Menü.")
                       .in(language));
}

namespace {

// How the mouse reaches a new note and the menu, as the desktop's tray takes a click.
QString byMouse(Language language, IconClick click)
{
    // The quoted menu entry is taken from Texts::newNote, so the hint follows when that label is
    // reworded. Only this wording has a %1 to fill.
    if (click == IconClick::OpensMenu)
        return UiText("Quillos lives here in the tray. A click on its icon opens the menu, where \"%1\" makes a new "
                      "Quillo; a double click on it makes one at once.",
                      "Quillos wohnt hier im Infobereich. Ein Klick auf sein Symbol öffnet das Menü, in dem \"%1\" "
                      "ein neues Quillo macht; ein Doppelklick darauf macht gleich eines.")
            .in(language)
            .arg(Texts::newNote.in(language));
    // Reached for any click behaviour other than OpensMenu, so a value added to IconClick would
    // get this wording until it has a branch of its own.
    return UiText("Quillos lives here in the tray. Click its icon to make a new Quillo; the right mouse button on "
                  "it opens the menu.",
                  "Quillos wohnt hier im Infobereich. Ein Klick auf sein Symbol macht ein neues Quillo; die rechte "
                  "Maustaste darauf öffnet das Menü.")
        .in(language);
}

} // namespace

Question firstStartMessage(Language language, IconClick click)
{
    // The mouse part depends on the click, the keyboard part is the same for both. The commands
    // named in the text are spelled out here in both languages, so renaming an option means
    // changing both wordings.
    return {Question::Kind::Information, QStringLiteral("Quillos"),
            byMouse(language, click) + QStringLiteral("\n\n")
                + UiText("By keyboard: the command quillos --overview (bound to a key of your desktop) opens the "
                         "overview. Tab reaches its \"Quillos\" button, which opens the same menu with Space; Return "
                         "on a Quillo brings it up. quillos --new makes a new Quillo, quillos --settings opens the "
                         "settings.",
                         "Mit der Tastatur: Der Befehl quillos --overview (auf eine Taste des Desktops gelegt) öffnet "
                         "die Übersicht. Tab erreicht dort den Knopf \"Quillos\", der mit der Leertaste dasselbe Menü "
                         "öffnet; die Eingabetaste auf einem Quillo holt es hervor. quillos --new macht ein neues "
                         "Quillo, quillos --settings öffnet die Einstellungen.")
                      .in(language)};
}

Question loginStartNotChangedMessage(Language language, const QString &entry)
{
    return warning(language, UiText("Starting at login could not be changed:\n",
                                    "Der Start bei der Anmeldung konnte nicht geändert werden:\n")
                                     .in(language)
                                 + entry);
}

Question alreadyRunningMessage(Language language)
{
    return warning(language, UiText("Quillos is already running!", "Quillos läuft bereits!").in(language));
}

Question tooManyMinutesMessage(Language language)
{
    // The whole sentence comes from Texts, so its wording, including the limit it names, is
    // changed there.
    return warning(language, Texts::mostMinutes.in(language));
}

Question unreadableFolderMessage(Language language, const QString &folder)
{
    // The folder opens the sentence, so it is placed by %1 instead of being appended as in the
    // messages about files.
    return warning(language, UiText("%1 cannot be read.", "%1 kann nicht gelesen werden.").in(language).arg(folder));
}
