/*
 * Adds a check box for starting at login under a dialog's own controls. The box takes its state
 * from the login entry when it is built; apply() later compares the two again and writes only a
 * difference.
 */
#include "settings/loginstartbox.h"

#include "core/appstate.h"
#include "core/loginstart.h"
#include "platform/screen.h"

#include <QCoreApplication>
#include <QDialog>

namespace {

constexpr double margin = 60; // twips, as the dialogs' other controls keep from the edge
constexpr double rowHeight = 255;

} // namespace

LoginStartBox::LoginStartBox(QWidget *parent)
    : QCheckBox(parent)
{
    setObjectName(QStringLiteral("chklogin"));
    setChecked(startsAtLogin());
}

LoginStartBox *LoginStartBox::addBelow(QDialog &dialog)
{
    auto *box = new LoginStartBox(&dialog);
    const int left = twipsToPixelsX(margin);
    // Taken before the dialog grows; it gains 60 + 255 + 60 = 375 twips.
    const int top = dialog.height() + twipsToPixelsY(margin);
    box->setGeometry(left, top, dialog.width() - 2 * left, twipsToPixelsY(rowHeight));
    dialog.setFixedHeight(top + box->height() + twipsToPixelsY(margin));
    // Centred last, as the place depends on the new height.
    centreOnScreen(&dialog);
    return box;
}

void LoginStartBox::apply(AppState &state)
{
    if (isChecked() == startsAtLogin())
        return;
    if (!setStartAtLogin(isChecked(), QCoreApplication::applicationFilePath()))
        state.questions.ask(loginStartNotChangedMessage(state.settings.language));
}
