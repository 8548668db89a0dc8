#include "about/frmabout.h"

#include "about/buildinfo.h"
#include "core/appstate.h"
#include "core/stringtable.h"
#include "platform/screen.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

frmabout::frmabout(const AppState &state, QWidget *parent)
    : FixedDialog(2940, 1725, parent)
{
    setObjectName(QStringLiteral("frmabout"));
    const qint16 language = state.settings.language;
    setWindowTitle(pickText(language, 12, 10));

    auto *label1 = new QLabel(aboutText(language), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label1->setGeometry(twipsToPixels(0, 60, 2895, 1275));

    auto *command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(twipsToPixels(975, 1320, 975, 300));
    command1->setDefault(true);
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);
}

QString frmabout::aboutText(qint16 language)
{
    const QString version = QStringLiteral("Version %1.%2.%3 / January '97")
                                .arg(QUILLOS_VERSION_MAJOR)
                                .arg(QUILLOS_VERSION_MINOR)
                                .arg(QUILLOS_VERSION_PATCH);
    return QStringList{
        QString(),
        pickText(language, 13, 11) + QLatin1Char(' ') + QStringLiteral(QUILLOS_AUTHOR),
        QStringLiteral(QUILLOS_CONTACT),
        QString(),
        version,
    }.join(QLatin1Char('\n'));
}
