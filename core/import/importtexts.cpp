/*
 * Builds the English and German texts that report on importing and exporting notes. The line
 * functions describe one store each and hand over to refusalText when that store was refused, so a
 * caller need not tell the two cases apart. The message functions wrap finished text in a Question
 * with its kind and title; they only return it, and showing it is left to the caller.
 */
#include "core/import/importtexts.h"

#include "core/import/peerstores.h"
#include "core/uitext.h"

#include <QDir>

namespace {

// Gives a clause without a full stop, because refusalText sets it after a colon and may still add
// a detail in brackets.
QString reason(Refusal why, Language language)
{
    switch (why) {
    case Refusal::Missing:
        return UiText("it is not there", "sie ist nicht da").in(language);
    case Refusal::Unreadable:
        return UiText("it cannot be read", "sie kann nicht gelesen werden").in(language);
    case Refusal::Foreign:
        return UiText("it holds no notes of a program Quillos knows",
                      "sie enthält keine Notizen eines Programms, das Quillos kennt")
            .in(language);
    case Refusal::Damaged:
        return UiText("it is damaged", "sie ist beschädigt").in(language);
    }
    // Reached only by a value outside the four reasons. The switch has no default, so compilers
    // that check enum switches can point out a reason added later without a text.
    return {};
}

QString where(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A number and what it counts, in the form that goes with it.
QString counted(qsizetype n, const UiText &one, const UiText &more, Language language)
{
    // Only exactly 1 takes the singular; 0 gives "0 notes".
    return (n == 1 ? one : more).in(language).arg(n);
}

} // namespace

QString foundStoreLine(const QString &path, const Imported &read, Language language)
{
    if (read.refused)
        return refusalText(path, read, language);
    // All three values go into one arg call, so a percent sign followed by a digit in the path is
    // not taken for a placeholder.
    return QStringLiteral("%1 (%2): %3")
        .arg(peerName(read.peer, language), where(path),
             counted(read.notes.size(), UiText("%1 note", "%1 Notiz"), UiText("%1 notes", "%1 Notizen"), language));
}

// With 3 added, 2 known and 1 skipped, the part after the path reads "3 imported, 2 imported
// before, 1 part could not be read and was left out."
QString importedLine(const QString &path, const Imported &read, int added, int known, Language language)
{
    if (read.refused)
        return refusalText(path, read, language);
    QString line = UiText("%1 (%2): %3 imported", "%1 (%2): %3 importiert")
                       .in(language)
                       .arg(peerName(read.peer, language), where(path))
                       .arg(added);
    // This clause and the next appear only for counts above zero. Each brings its own leading
    // comma, and the full stop comes last, so any combination reads as one sentence.
    if (known > 0)
        line += UiText(", %1 imported before", ", %1 schon früher importiert").in(language).arg(known);
    if (read.skipped > 0)
        line +=
            counted(read.skipped,
                    UiText(", %1 part could not be read and was left out", ", %1 Teil nicht lesbar und ausgelassen"),
                    UiText(", %1 parts could not be read and were left out", ", %1 Teile nicht lesbar und ausgelassen"),
                    language);
    return line + QLatin1Char('.');
}

QString refusalText(const QString &path, const Imported &read, Language language)
{
    // The fallback reason serves a call for a store that was not refused; the two callers above
    // check that first.
    QString text = UiText("%1 cannot be imported: %2", "%1 kann nicht importiert werden: %2")
                       .in(language)
                       .arg(where(path), reason(read.refused.value_or(Refusal::Foreign), language));
    if (!read.detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(read.detail);
    return text + QLatin1Char('.');
}

Question importDoneMessage(const QString &lines, Language language)
{
    return {Question::Kind::Information, UiText("import notes", "Notizen importieren").in(language), lines};
}

Question exportDoneMessage(const QString &folder, int written, const QStringList &failed, Language language)
{
    // The phrases end in a blank because the folder is joined on behind them; their only
    // placeholder is the number.
    QString text = counted(written, UiText("%1 file written to ", "%1 Datei geschrieben nach "),
                           UiText("%1 files written to ", "%1 Dateien geschrieben nach "), language)
                   + where(folder) + QLatin1Char('.');
    if (!failed.isEmpty())
        text += UiText("\nThese could not be written:\n", "\nDiese konnten nicht geschrieben werden:\n").in(language)
                + failed.join(QLatin1Char('\n'));
    // A single failed file turns the message into a warning, even when others were written.
    return {failed.isEmpty() ? Question::Kind::Information : Question::Kind::Warning,
            UiText("export notes", "Notizen exportieren").in(language), text};
}

Question importOffer(const QString &lines, Language language)
{
    return {Question::Kind::YesNo, QStringLiteral("Quillos"),
            UiText("Notes of another program were found:\n%1\n\nImport them now? They are only read, and come "
                   "beside the Quillos; \"import notes...\" in the menu does it later too.",
                   "Notizen eines anderen Programms wurden gefunden:\n%1\n\nJetzt importieren? Sie werden nur "
                   "gelesen und kommen zu den Quillos hinzu; \"Notizen importieren...\" im Menü macht es auch später.")
                .in(language)
                .arg(lines)};
}
