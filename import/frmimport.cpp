#include "import/frmimport.h"

#include "core/appstate.h"
#include "core/import/importtexts.h"
#include "core/uitext.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr UiText title("import notes", "Notizen importieren");
constexpr UiText found("Notes found in the places where other programs keep them:",
                       "Notizen, gefunden, wo andere Programme sie ablegen:");
constexpr UiText noneFound("No notes of another program were found. Pick a file or a folder:",
                           "Keine Notizen eines anderen Programms gefunden. Eine Datei oder einen Ordner wählen:");
constexpr UiText otherFile("other &file...", "andere &Datei...");
constexpr UiText otherFolder("other f&older...", "anderer &Ordner...");
constexpr UiText importButton("&import", "&importieren");
constexpr UiText cancel("Cancel", "Abbrechen");

QPushButton *button(const char *name, const UiText &caption, Language language)
{
    auto *made = new QPushButton(caption.in(language));
    made->setObjectName(QLatin1String(name));
    return made;
}

} // namespace

frmimport::frmimport(const AppState &state, const QList<FoundStore> &stores, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    const Language language = state.settings.language();
    setObjectName(QStringLiteral("frmimport"));
    setWindowTitle(title.in(language));
    m_heading = new QLabel((stores.isEmpty() ? noneFound : found).in(language));
    m_heading->setObjectName(QStringLiteral("lblFound"));
    m_heading->setWordWrap(true);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("lstFound"));
    m_list->setAccessibleName(title.in(language));
    m_heading->setBuddy(m_list);
    m_list->setMinimumWidth(480);

    QPushButton *file = button("cmdFile", otherFile, language);
    QPushButton *folder = button("cmdFolder", otherFolder, language);
    m_import = button("cmdImport", importButton, language);
    m_import->setDefault(true);
    QPushButton *close = button("cmdCancel", cancel, language);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(file);
    buttons->addWidget(folder);
    buttons->addStretch();
    buttons->addWidget(m_import);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    connect(file, &QPushButton::clicked, this, &frmimport::pickFile);
    connect(folder, &QPushButton::clicked, this, &frmimport::pickFolder);
    connect(m_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemChanged, this, &frmimport::enableImport);
    for (const FoundStore &store : stores)
        list(store);
    enableImport();
}

void frmimport::addStore(const QString &path)
{
    list({path, readStoreAt(path)});
    enableImport();
}

void frmimport::list(const FoundStore &store)
{
    m_stores.append(store);
    auto *item = new QListWidgetItem(foundStoreLine(store.path, store.read, m_state.settings.language()), m_list);
    if (store.read.refused) {
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        return;
    }
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    m_list->setCurrentItem(item);
}

QList<FoundStore> frmimport::chosen() const
{
    QList<FoundStore> ticked;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            ticked << m_stores[i];
    return ticked;
}

void frmimport::pickFile()
{
    const QString path = QFileDialog::getOpenFileName(this, title.in(m_state.settings.language()), QDir::homePath());
    if (!path.isEmpty())
        addStore(path);
}

void frmimport::pickFolder()
{
    const QString path =
        QFileDialog::getExistingDirectory(this, title.in(m_state.settings.language()), QDir::homePath());
    if (!path.isEmpty())
        addStore(path);
}

void frmimport::enableImport()
{
    m_import->setEnabled(!chosen().isEmpty());
}
