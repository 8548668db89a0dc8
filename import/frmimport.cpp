/*
 * Lists note stores and hands back the ticked ones through chosen(). Stores given to the
 * constructor and those picked by file or folder all pass through list(), which adds one entry to
 * m_stores and one row to m_list, so a row's number is also its store's index. A changed row or an
 * added store runs enableImport(), which asks chosen() whether there is anything to import.
 */
#include "import/frmimport.h"

#include "core/appstate.h"
#include "core/import/importtexts.h"
#include "core/uitext.h"

#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr UiText title("import notes", "Notizen importieren");
constexpr UiText found("Notes found where other programs keep them:",
                       "Notizen, gefunden, wo andere Programme sie ablegen:");
constexpr UiText noneFound("No notes of another program found; pick a file or a folder:",
                           "Keine Notizen eines anderen Programms gefunden; Datei oder Ordner wählen:");
constexpr UiText otherFile("other &file...", "andere &Datei...");
constexpr UiText otherFolder("other f&older...", "anderer &Ordner...");
constexpr UiText importButton("&import", "&importieren");
constexpr UiText cancel("Cancel", "Abbruch");

} // namespace

frmimport::frmimport(const AppState &state, const QList<FoundStore> &stores, QWidget *parent)
    : FixedDialog(7200, 3180, parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("frmimport"));
    setTitle(title);
    m_list = form().add<QListWidget>("lstFound", {120, 420, 6960, 2040});
    form().label("lblFound", {120, 120}, stores.isEmpty() ? noneFound : found, m_list);
    QPushButton *file = form().button("cmdFile", {120, 2640, 1560, 375}, otherFile);
    QPushButton *folder = form().button("cmdFolder", {1800, 2640, 1560, 375}, otherFolder);
    m_import = form().button("cmdImport", {4080, 2640, 1440, 375}, importButton);
    QPushButton *close = form().button("cmdCancel", {5640, 2640, 1440, 375}, cancel);
    setKeyButtons(m_import, close);

    connect(file, &QPushButton::clicked, this, &frmimport::pickFile);
    connect(folder, &QPushButton::clicked, this, &frmimport::pickFolder);
    connect(m_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemChanged, this, &frmimport::enableImport);
    for (const FoundStore &store : stores)
        list(store);
    // With no stores, no row has sent a signal that would set the button, so this call disables
    // it.
    enableImport();
    showTexts(state.settings.language());
}

void frmimport::addStore(const QString &path)
{
    list({path, readStoreAt(path)});
    enableImport();
}

void frmimport::list(const FoundStore &store)
{
    // The store goes in before its row: setting the tick below emits itemChanged, and chosen()
    // then reads m_stores at the new row's index, which would otherwise be out of range.
    m_stores.append(store);
    auto *item = new QListWidgetItem(foundStoreLine(store.path, store.read, m_state.settings.language()), m_list);
    // A refused store keeps its line in the list but gets no check state, which reads as
    // unchecked, so chosen() passes over it.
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
    // Refused stores count as rows too: with rows 0 and 2 ticked and row 1 refused, this gives
    // stores 0 and 2.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            ticked << m_stores[i];
    return ticked;
}

void frmimport::pickFile()
{
    const QString path = QFileDialog::getOpenFileName(this, title.in(m_state.settings.language()), QDir::homePath());
    // A cancelled file dialog returns an empty path, and the list stays as it was.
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
