/*
 * Looks for a tray at intervals and, when the grace runs out without one, opens the overview and
 * explains why in a message.
 */
#include "tray/notray.h"

#include "core/appstate.h"
#include "core/questiontexts.h"
#include "overview/frmoverview.h"
#include "tray/commands.h"
#include "tray/frmmain.h"

#include <QTimer>

namespace {

constexpr std::chrono::milliseconds lookEvery(250);

// The message comes over the overview, which it explains.
void openOverviewInstead(AppState &state, frmmain &main)
{
    // The command toggles, so running it on a visible overview would hide it.
    if (frmoverview *overview = main.overview(); overview && !overview->isVisible())
        main.commands().run(Command::ToggleOverview);
    state.questions.ask(noTrayMessage(state.settings.language()));
}

} // namespace

void standInForMissingTray(AppState &state, frmmain &main, std::chrono::milliseconds grace)
{
    if (main.trayAvailable())
        return;
    auto *look = new QTimer(&main);
    look->setInterval(lookEvery);
    // A grace of 1100 ms gives 1100 / 250 = 4 looks, the last after about a second; a grace under
    // 250 ms still gets one look.
    const auto looks = std::max<qint64>(1, grace / lookEvery);
    QObject::connect(look, &QTimer::timeout, &main, [&state, &main, look, looks, done = qint64(0)]() mutable {
        const bool trayCame = main.trayAvailable();
        if (!trayCame && ++done < looks)
            return;
        look->stop();
        look->deleteLater();
        if (!trayCame)
            openOverviewInstead(state, main);
    });
    look->start();
}
