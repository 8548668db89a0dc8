#include "settings/frmfont.h"

#include "core/appstate.h"
#include "core/convert.h"
#include "core/fontnames.h"
#include "core/texts.h"
#include "platform/palettecolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The families to pick from, and the stored one with them when the font system draws it
// under that name, as it does a font it offers a metric-compatible face for ("Arial").
QStringList familiesWith(const QString &stored)
{
    QStringList families = pickableFamilies(QFontDatabase::families());
    const bool listed = families.contains(stored, Qt::CaseInsensitive);
    const QString drawnWith = QFontInfo(QFont(stored)).family();
    if (!listed && !stored.isEmpty() && drawnWith != QFontInfo(QFont(QString())).family()) {
        families << stored;
        families = pickableFamilies(families);
    }
    return families;
}

// A size the font system can draw the family at: a positive number of points that gives
// a real pixel size (very small and very large sizes give none).
bool usableSize(const QString &family, const QString &size)
{
    const auto points = toNumber(size);
    if (!points || *points <= 0)
        return false;
    QFont font(family);
    font.setPointSizeF(*points);
    return QFontInfo(font).pixelSize() > 0;
}

} // namespace

frmfont::frmfont(AppState &state, QWidget *parent)
    : FixedDialog(3960, 1230, parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("frmfont"));
    setTitle(Texts::fontTitle);

    m_cbofonts = form().add<QComboBox>("cbofonts", {540, 60, 3375, 315});
    // Font names are data: the box keeps its designed width and shows the chosen one.
    m_cbofonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    form().label("Label1", {60, 120}, UiText("Font:"), m_cbofonts);
    m_cboftsize = form().add<QComboBox>("cboftsize", {540, 480, 915, 315});
    m_cboftsize->setEditable(true);
    m_cboftsize->setInsertPolicy(QComboBox::NoInsert);
    m_cboftsize->addItems({"6", "8", "10", "12", "14"});
    form().label("Label2", {60, 540}, Texts::size, m_cboftsize);
    m_chkbold = form().checkBox("chkbold", {1800, 540, 975, 255}, Texts::fontBold);
    m_chkitalic = form().checkBox("chkitalic", {2760, 540, 1155, 255}, Texts::fontItalic);

    auto *cmdok = form().button("cmdok", {1080, 900, 975, 300}, UiText("OK"));
    auto *cmdcancel = form().button("cmdcancel", {2160, 900, 975, 300}, Texts::fontCancel);
    setKeyButtons(cmdok, cmdcancel);
    connect(cmdok, &QPushButton::clicked, this, &frmfont::confirm);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    showTexts(state.settings.language());

    const Settings &settings = state.settings;
    m_cbofonts->addItems(familiesWith(settings.font()));
    // A font that is no longer installed cannot be picked from the list, but it stays the
    // font until another one is.
    m_cbofonts->setPlaceholderText(settings.font());
    m_cbofonts->setCurrentIndex(m_cbofonts->findText(settings.font(), Qt::MatchFixedString));
    m_cboftsize->setEditText(settings.fontSize());
    m_chkitalic->setChecked(settings.fontItalic());
    m_chkbold->setChecked(settings.fontBold());
    connect(m_cboftsize, &QComboBox::editTextChanged, this, [this] { markBox(m_cboftsize->lineEdit(), false); });
}

QString frmfont::chosenFont() const
{
    return m_cbofonts->currentIndex() < 0 ? m_cbofonts->placeholderText() : m_cbofonts->currentText();
}

void frmfont::confirm()
{
    const QString size = m_cboftsize->currentText();
    if (!usableSize(chosenFont(), size)) {
        markBox(m_cboftsize->lineEdit(), true);
        return;
    }
    Settings &settings = m_state.settings;
    settings.setFont(chosenFont());
    settings.setFontSize(size);
    settings.setFontBold(m_chkbold->isChecked());
    settings.setFontItalic(m_chkitalic->isChecked());
    emit fontChosen();
    accept();
}
