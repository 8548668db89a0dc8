#include "about/frmwelcome.h"

#include "core/appstate.h"
#include "core/programicon.h"
#include "platform/screen.h"

#include <QLabel>
#include <QTimer>

namespace {
constexpr int showMs = 6000;

QLabel *addLabel(QWidget *parent, const char *name, const QRect &place)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

frmwelcome::frmwelcome(const AppState &state, QWidget *parent)
    : FixedDialog(3015, 1545, parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmwelcome"));
    const QString greeting =
        state.settings.language == 1 ? QStringLiteral("Willkommen zu...") : QStringLiteral("Welcome to...");
    // No title bar shows it, but it names the window, with its greeting, for the window
    // list and screen readers.
    setWindowTitle(greeting + QStringLiteral(" QUILLOS"));

    addLabel(this, "Label1", twipsToPixels(0, 120, 3000, 315))->setText(greeting);

    QLabel *name = addLabel(this, "Label2", twipsToPixels(0, 480, 3000, 375));
    name->setText(QStringLiteral("QUILLOS"));
    name->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));

    for (const auto &[imageName, left] : {std::pair{"Image1", 150}, std::pair{"Image2", 2400}}) {
        QLabel *image = addLabel(this, imageName, twipsToPixels(left, 360, 480, 480));
        image->setPixmap(programIcon().pixmap(image->size()));
        image->setAccessibleName(QStringLiteral("Quillos"));
    }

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
