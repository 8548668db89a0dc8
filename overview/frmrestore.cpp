/*
 * Lists entries and reports the chosen one without restoring anything itself: setEntries stores
 * each entry's key in its row, and restoreChosen emits that key. A handler may call setEntries
 * during that signal, which rebuilds the rows while restoreChosen is still running.
 */
#include "overview/frmrestore.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr UiText restoreText{"restore", "wiederherstellen"};
constexpr UiText closeText{"close", "schließen"};
constexpr UiText nothingText{"nothing to restore", "nichts wiederherzustellen"};
} // namespace

frmrestore::frmrestore(const char *name, const UiText &title, Language language, QWidget *parent)
    : QDialog(parent)
    , m_language(language)
    , m_list(new QListWidget(this))
{
    setObjectName(QLatin1String(name));
    setModal(true);
    setWindowTitle(title.in(language));
    m_list->setObjectName(QStringLiteral("restorelist"));
    m_list->setAccessibleName(title.in(language));
    auto *buttons = new QDialogButtonBox(this);
    m_restore = buttons->addButton(restoreText.in(language), QDialogButtonBox::AcceptRole);
    m_restore->setObjectName(QStringLiteral("restorebutton"));
    m_restore->setDefault(true);
    m_close = buttons->addButton(closeText.in(language), QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("closebutton"));
    // "restore" puts one back and leaves the list up for the next.
    connect(m_restore, &QPushButton::clicked, this, &frmrestore::restoreChosen);
    // Names the base class because the override of reject() clicks this same button; calling that
    // here would go round in a circle and never close the dialog.
    connect(m_close, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(m_list, &QListWidget::itemActivated, this, &frmrestore::restoreChosen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(sizeHint().expandedTo(QSize(420, 300)));
}

void frmrestore::setEntries(const QList<Entry> &entries)
{
    m_list->clear();
    for (const Entry &entry : entries) {
        // Given the list as parent, the item is appended and owned by it, so the next clear()
        // deletes it.
        auto *item = new QListWidgetItem(entry.text, m_list);
        item->setData(Qt::UserRole, entry.key);
    }
    // This row has no key; the disabled button makes restoreChosen return before emitting one.
    if (entries.isEmpty())
        new QListWidgetItem(nothingText.in(m_language), m_list);
    m_list->setEnabled(!entries.isEmpty());
    m_restore->setEnabled(!entries.isEmpty());
    if (!entries.isEmpty())
        m_list->setCurrentRow(0);
    (entries.isEmpty() ? static_cast<QWidget *>(m_close) : m_list)->setFocus();
}

void frmrestore::reject()
{
    m_close->click();
}

void frmrestore::restoreChosen()
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item || !m_restore->isEnabled())
        return;
    // Read before the signal, as a refill deletes the item and selects row 0. With three rows,
    // restoring row 2 leaves two, and min(2, 1) selects row 1.
    const int row = m_list->currentRow();
    emit restoreRequested(item->data(Qt::UserRole).toString());
    // The next one down is the likeliest to be wanted next.
    if (m_list->count() > 0 && m_list->isEnabled())
        m_list->setCurrentRow(std::min(row, m_list->count() - 1));
}
