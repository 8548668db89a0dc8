#include "about/frmwelcome.h"

#include "core/appstate.h"
#include "platform/pictures.h"
#include "platform/screen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {
constexpr int showMs = 6000;
} // namespace

frmwelcome::frmwelcome(const AppState &state, QWidget *parent)
    : FixedDialog(3015, 1545, parent, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmwelcome"));
    // It greets whoever looks and never takes the keyboard: the user may be typing
    // elsewhere, at login in a terminal, say. A click closes it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // No title bar shows it, but it names the window, with its greeting, for the window
    // list and screen readers.
    setTitle({"Welcome to... QUILLOS", "Willkommen zu... QUILLOS"});

    auto *label1 = form().add<QLabel>("Label1", {0, 120, 3000, 315});
    form().setText(label1, {"Welcome to...", "Willkommen zu..."});

    auto *label2 = form().add<QLabel>("Label2", {0, 480, 3000, 375});
    form().setText(label2, UiText("QUILLOS"));
    label2->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));

    for (auto *label : {label1, label2})
        label->setAlignment(Qt::AlignCenter);

    for (const auto &[imageName, left] : {std::pair{"Image1", 150}, std::pair{"Image2", 2400}}) {
        auto *image = form().add<QLabel>(imageName, {double(left), 360, 480, 480});
        image->setPixmap(programIcon().pixmap(QSize(twipsToPixelsX(480), twipsToPixelsY(480))));
        form().setText(image, UiText("Quillos"));
    }
    showTexts(state.settings.language());

    auto *timer1 = new QTimer(this);
    timer1->setObjectName(QStringLiteral("Timer1"));
    timer1->setSingleShot(true);
    connect(timer1, &QTimer::timeout, this, &QDialog::accept);
    timer1->start(showMs);
}

void frmwelcome::mousePressEvent(QMouseEvent *)
{
    accept();
}

// Any key that would press a button goes past the greeting, as a click does.
void frmwelcome::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        accept();
        break;
    default:
        FixedDialog::keyPressEvent(event);
    }
}
