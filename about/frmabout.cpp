/*
 * Builds a fixed-size box with one text label and an OK button that accepts the dialog. The
 * constructor reads the language once and uses it for both the label, filled with the finished
 * string from aboutText, and showTexts. Build macros supply author, contact and version.
 */
#include "about/frmabout.h"

#include "about/buildinfo.h"
#include "core/appstate.h"
#include "core/texts.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

frmabout::frmabout(const AppState &state, QWidget *parent)
    : FixedDialog(2940, 1725, parent)
{
    setObjectName(QStringLiteral("frmabout"));
    const Language language = state.settings.language();
    setTitle(Texts::aboutTitle);

    auto *label1 = form().add<QLabel>("Label1", {0, 60, 2895, 1275});
    label1->setText(aboutText(language));
    label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto *command1 = form().button("Command1", {975, 1320, 975, 300}, UiText("OK"));
    // OK is the only way out: Enter and Escape both press it.
    setKeyButtons(command1, command1);
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);
    showTexts(language);
}

namespace {

// A build that names no author of its own credits the project, in the language in use.
QString author(Language language)
{
    const QString named = QStringLiteral(QUILLOS_AUTHOR);
    return named.isEmpty() ? UiText("the Quillos authors", "den Quillos-Autoren").in(language) : named;
}

} // namespace

QString frmabout::aboutText(Language language)
{
    // Each arg call fills the lowest-numbered marker left, so the order matters: 1, 2 and 3 give
    // "Version 1.2.3".
    const QString version = UiText("Version %1.%2.%3 / January '97", "Version %1.%2.%3 / Januar '97")
                                .in(language)
                                .arg(QUILLOS_VERSION_MAJOR)
                                .arg(QUILLOS_VERSION_MINOR)
                                .arg(QUILLOS_VERSION_PATCH);
    // The empty first entry becomes a leading line break, so the top-aligned text starts one line
    // down.
    return QStringList{
        QString(),
        Texts::by.in(language) + QLatin1Char(' ') + author(language),
        QStringLiteral(QUILLOS_CONTACT),
        QString(),
        version,
    }
        .join(QLatin1Char('\n'));
}
