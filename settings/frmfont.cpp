#include "settings/frmfont.h"

#include "core/appstate.h"
#include "core/convert.h"
#include "platform/palettecolor.h"
#include "settings/dialogparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace {

constexpr std::array<GermanText, 5> germanTexts{{
    {"frmfont", 160},
    {"Label2", 161},
    {"chkbold", 162},
    {"chkitalic", 163},
    {"cmdcancel", 164},
}};

QStringList sortedFamilies()
{
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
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

QCheckBox *addCheckBox(QWidget *parent, const char *name, const QString &caption, double left, double width)
{
    auto *box = addControl<QCheckBox>(parent, name, left, 540, width, 255);
    box->setText(caption);
    return box;
}

} // namespace

frmfont::frmfont(AppState &state, QWidget *parent)
    : FixedDialog(3960, 1230, parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("frmfont"));
    setWindowTitle(QStringLiteral("select font"));

    m_cbofonts = addControl<QComboBox>(this, "cbofonts", 540, 60, 3375, 315);
    addLabel(this, "Label1", 60, 120, m_cbofonts)->setText(QStringLiteral("Font:"));
    m_cboftsize = addControl<QComboBox>(this, "cboftsize", 540, 480, 915, 315);
    m_cboftsize->setEditable(true);
    m_cboftsize->setInsertPolicy(QComboBox::NoInsert);
    m_cboftsize->addItems({"6", "8", "10", "12", "14"});
    addLabel(this, "Label2", 60, 540, m_cboftsize)->setText(QStringLiteral("Size"));
    m_chkbold = addCheckBox(this, "chkbold", QStringLiteral("bold"), 1800, 975);
    m_chkitalic = addCheckBox(this, "chkitalic", QStringLiteral("italic"), 2760, 1155);

    auto *cmdok = addControl<QPushButton>(this, "cmdok", 1080, 900, 975, 300);
    cmdok->setText(QStringLiteral("OK"));
    cmdok->setDefault(true);
    auto *cmdcancel = addControl<QPushButton>(this, "cmdcancel", 2160, 900, 975, 300);
    cmdcancel->setText(QStringLiteral("Cancel"));
    connect(cmdok, &QPushButton::clicked, this, &frmfont::confirm);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);

    applyGermanTexts(this, state.settings.language, germanTexts);

    const Settings &settings = state.settings;
    m_cbofonts->addItems(sortedFamilies());
    // A font that is no longer installed cannot be picked from the list, but it stays the
    // font until another one is.
    m_cbofonts->setPlaceholderText(settings.font);
    m_cbofonts->setCurrentIndex(m_cbofonts->findText(settings.font, Qt::MatchFixedString));
    m_cboftsize->setEditText(settings.fontsize);
    m_chkitalic->setChecked(settings.fontitalic != 0);
    m_chkbold->setChecked(textToBoolean(settings.fontbold).value_or(false));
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
    settings.font = chosenFont();
    settings.fontsize = size;
    settings.fontbold = m_chkbold->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    settings.fontitalic = m_chkitalic->isChecked() ? 1 : 0;
    emit fontChosen();
    accept();
}
