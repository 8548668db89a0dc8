#include "settings/frmwave.h"

#include "core/appstate.h"
#include "core/questiontexts.h"
#include "core/texts.h"
#include "core/wavefile.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>

namespace {

// Holds an item's full path, since the tree shows just the folder's own name.
constexpr int pathRole = Qt::UserRole;

// Every root of the file system and every mounted volume.
QStringList driveRoots()
{
    QStringList roots;
    for (const QFileInfo &drive : QDir::drives())
        roots << drive.absoluteFilePath();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        roots << volume.rootPath();
    // A root such as "/" can come from both loops.
    roots.removeDuplicates();
    roots.sort();
    return roots;
}

// The folder and the folders above it, from the root down.
QStringList foldersDownTo(const QString &folder)
{
    QStringList chain;
    QDir dir(folder);
    // cdUp() returns false at the root and ends the loop: "/srv/sounds" gives "/", "/srv",
    // "/srv/sounds".
    for (chain.prepend(dir.absolutePath()); dir.cdUp();)
        chain.prepend(dir.absolutePath());
    return chain;
}

QTreeWidgetItem *folderItem(const QString &path, const QString &name)
{
    auto *item = new QTreeWidgetItem({name.isEmpty() ? QDir::toNativeSeparators(path) : name});
    item->setData(0, pathRole, path);
    // Deep in the tree a name has little room: the tip shows the whole path.
    item->setToolTip(0, QDir::toNativeSeparators(path));
    return item;
}

} // namespace

frmwave::frmwave(AppState &state, QWidget *parent)
    : FixedDialog(4455, 3315, parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("frmwave"));
    setTitle(Texts::waveTitle);

    m_file1 = form().add<QListWidget>("File1", {60, 300, 1755, 2595});
    form().label("Label1", {60, 60}, Texts::files, m_file1);
    m_dir1 = form().add<QTreeWidget>("Dir1", {1965, 300, 2355, 1830});
    m_dir1->header()->hide();
    // Names are shown whole, with a scroll bar across when they are wider than the list.
    m_dir1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_dir1->header()->setStretchLastSection(false);
    form().label("Label2", {1965, 60}, Texts::directories, m_dir1);
    m_drive1 = form().add<QComboBox>("Drive1", {1965, 2520, 2355, 315});
    // Drive names are data: the box keeps its designed width.
    m_drive1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    form().label("Label3", {1965, 2280}, Texts::drives, m_drive1);

    m_cmdok = form().button("cmdok", {975, 3000, 1095, 300}, UiText("OK"));
    m_cmdok->setEnabled(false);
    auto *cmdcancel = form().button("cmdcancel", {2250, 3000, 1095, 300}, Texts::waveCancel);
    setKeyButtons(m_cmdok, cmdcancel);
    showTexts(state.settings.language());

    // The lists start where the program runs, not at the present wave file.
    const QString current = QDir::currentPath();
    for (const QString &root : driveRoots())
        m_drive1->addItem(QDir::toNativeSeparators(root), root);
    const QString currentRoot = QStorageInfo(current).rootPath();
    if (m_drive1->findData(currentRoot) < 0)
        m_drive1->addItem(QDir::toNativeSeparators(currentRoot), currentRoot);
    m_drive = m_drive1->findData(currentRoot);
    m_drive1->setCurrentIndex(m_drive);
    openFolder(current);

    connect(m_drive1, &QComboBox::currentIndexChanged, this, &frmwave::driveChosen);
    connect(m_dir1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { openFolder(item->data(0, pathRole).toString()); });
    connect(m_file1, &QListWidget::itemSelectionChanged, this,
            [this] { m_cmdok->setEnabled(!m_file1->selectedItems().isEmpty()); });
    connect(m_file1, &QListWidget::itemDoubleClicked, this, &frmwave::confirm);
    connect(m_cmdok, &QPushButton::clicked, this, &frmwave::confirm);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmwave::joinPath(const QString &folder, const QString &file)
{
    // filePath() adds a separator only where the folder lacks one: "/" and "a.wav" give "/a.wav",
    // "/srv" gives "/srv/a.wav".
    return QDir::toNativeSeparators(QDir(folder).filePath(file));
}

void frmwave::driveChosen(int index)
{
    if (openFolder(m_drive1->itemData(index).toString())) {
        m_drive = index;
        return;
    }
    // Putting the box back would otherwise emit currentIndexChanged and open the old drive's root,
    // losing the folder that was open.
    const QSignalBlocker quiet(m_drive1);
    m_drive1->setCurrentIndex(m_drive);
}

bool frmwave::openFolder(const QString &path)
{
    const QDir dir(path);
    // QDir takes an empty path for the current folder, so that is refused by itself. m_folder
    // changes only after these checks.
    if (path.isEmpty() || !dir.exists() || !dir.isReadable()) {
        m_state.questions.ask(unreadableFolderMessage(m_state.settings.language(), QDir::toNativeSeparators(path)));
        return false;
    }
    m_folder = dir.absolutePath();
    listFolders();
    listFiles();
    return true;
}

// The folders above the open one, each inside the one before, and the open one's own
// folders inside it.
void frmwave::listFolders()
{
    m_dir1->clear();
    QTreeWidgetItem *open = nullptr;
    for (const QString &path : foldersDownTo(m_folder)) {
        QTreeWidgetItem *item = folderItem(path, QDir(path).dirName());
        if (open)
            open->addChild(item);
        else
            m_dir1->addTopLevelItem(item);
        open = item;
    }
    const QDir dir(m_folder);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        open->addChild(folderItem(dir.filePath(name), name));
    m_dir1->expandAll();
    m_dir1->setCurrentItem(open);
    // A screen reader coming to the tree hears which folder is open.
    m_dir1->setAccessibleDescription(QDir::toNativeSeparators(m_folder));
}

// A new folder has no file picked yet, so OK waits for one. Files that the alarm could not
// read are left out.
void frmwave::listFiles()
{
    m_file1->clear();
    // Name filters ignore case by default, so "BELL.WAV" is listed too.
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files)
        if (isReadableSoundFile(file))
            m_file1->addItem(file.fileName());
    m_cmdok->setEnabled(false);
}

void frmwave::confirm()
{
    const QList<QListWidgetItem *> picked = m_file1->selectedItems();
    // A double click gets here without going through the OK button.
    if (picked.isEmpty())
        return;
    m_state.settings.setWave(joinPath(m_folder, picked.first()->text()));
    accept();
}
