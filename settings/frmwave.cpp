#include "settings/frmwave.h"

#include "core/appstate.h"
#include "core/questions.h"
#include "core/wavefile.h"
#include "settings/dialogparts.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>
#include <array>

namespace {

constexpr std::array<GermanText, 5> germanTexts{{
    {"frmwave", 230},
    {"Label1", 231},
    {"Label2", 232},
    {"Label3", 233},
    {"cmdcancel", 234},
}};

constexpr int pathRole = Qt::UserRole;

// Every root of the file system and every mounted volume.
QStringList driveRoots()
{
    QStringList roots;
    for (const QFileInfo &drive : QDir::drives())
        roots << drive.absoluteFilePath();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        roots << volume.rootPath();
    roots.removeDuplicates();
    roots.sort();
    return roots;
}

// The folder and the folders above it, from the root down.
QStringList foldersDownTo(const QString &folder)
{
    QStringList chain;
    QDir dir(folder);
    for (chain.prepend(dir.absolutePath()); dir.cdUp();)
        chain.prepend(dir.absolutePath());
    return chain;
}

QTreeWidgetItem *folderItem(const QString &path, const QString &name)
{
    auto *item = new QTreeWidgetItem({name.isEmpty() ? QDir::toNativeSeparators(path) : name});
    item->setData(0, pathRole, path);
    return item;
}

} // namespace

frmwave::frmwave(AppState &state, QWidget *parent)
    : FixedDialog(4455, 3315, parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("frmwave"));
    setWindowTitle(QStringLiteral("select wave file"));

    m_file1 = addControl<QListWidget>(this, "File1", 60, 300, 1755, 2595);
    addLabel(this, "Label1", 60, 60, m_file1)->setText(QStringLiteral("Files:"));
    m_dir1 = addControl<QTreeWidget>(this, "Dir1", 1965, 300, 2355, 1830);
    m_dir1->header()->hide();
    addLabel(this, "Label2", 1965, 60, m_dir1)->setText(QStringLiteral("Directories:"));
    m_drive1 = addControl<QComboBox>(this, "Drive1", 1965, 2520, 2355, 315);
    addLabel(this, "Label3", 1965, 2280, m_drive1)->setText(QStringLiteral("Drives:"));

    m_cmdok = addControl<QPushButton>(this, "cmdok", 975, 3000, 1095, 300);
    m_cmdok->setText(QStringLiteral("OK"));
    m_cmdok->setDefault(true);
    m_cmdok->setEnabled(false);
    auto *cmdcancel = addControl<QPushButton>(this, "cmdcancel", 2250, 3000, 1095, 300);
    cmdcancel->setText(QStringLiteral("Cancel"));
    applyGermanTexts(this, state.settings.language, germanTexts);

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
    return QDir::toNativeSeparators(QDir(folder).filePath(file));
}

void frmwave::driveChosen(int index)
{
    if (openFolder(m_drive1->itemData(index).toString())) {
        m_drive = index;
        return;
    }
    const QSignalBlocker quiet(m_drive1);
    m_drive1->setCurrentIndex(m_drive);
}

bool frmwave::openFolder(const QString &path)
{
    const QDir dir(path);
    if (path.isEmpty() || !dir.exists() || !dir.isReadable()) {
        const bool german = m_state.settings.language == 1;
        const QString shown = QDir::toNativeSeparators(path);
        m_state.questions.ask({Question::Kind::Warning,
                               german ? QStringLiteral("Aufgepasst") : QStringLiteral("Attention"),
                               german ? QStringLiteral("%1 kann nicht gelesen werden.").arg(shown)
                                      : QStringLiteral("%1 cannot be read.").arg(shown)});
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
}

// A new folder has no file picked yet, so OK waits for one. Files that the alarm could not
// read are left out.
void frmwave::listFiles()
{
    m_file1->clear();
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
    if (picked.isEmpty())
        return;
    m_state.settings.wave = joinPath(m_folder, picked.first()->text());
    accept();
}
