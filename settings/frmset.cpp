#include "settings/frmset.h"

#include "core/appstate.h"
#include "core/convert.h"
#include "core/language.h"
#include "core/palette.h"
#include "core/settingstexts.h"
#include "core/stringtable.h"
#include "settings/dialogparts.h"
#include "settings/frmfont.h"
#include "settings/frmwave.h"
#include "settings/loginstartbox.h"
#include "settings/settingshost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <array>

namespace {

const std::array<Caption, 12> dialogTexts{{
    {"frmset", 90, 80},
    {"Frame1", 91, 81},
    {"Frame2", 92, 82},
    {"Label1", 93, 83},
    {"Label2", 94, 84},
    {"Label5", 95, 85},
    {"lblcaption", 51, 50},
    {"chkconfirm", 96, 86},
    {"cmdcancel", 97, 87},
    {"chkrwave", 103, 102},
    {"chkovrview", 400, 401},
    {"chklogin", 1601, 1602},
}};

const QString defaultCaptionSize = QStringLiteral("30");

QString asBooleanText(const QString &text)
{
    const auto value = textToBoolean(text);
    return value ? booleanText(*value) : text;
}

// Cancel puts some settings back in the form the dialog holds them in: flags as flags,
// the caption size as a whole number. A text that has no such form goes back unchanged.
Settings savedForCancel(Settings settings)
{
    settings.confirmdelete = asBooleanText(settings.confirmdelete);
    settings.showoverview = asBooleanText(settings.showoverview);
    if (const auto size = toInt16(settings.captionsize))
        settings.captionsize = QString::number(*size);
    return settings;
}

QLineEdit *addReadOnlyBox(QWidget *parent, const char *name, double left, double top)
{
    auto *box = addControl<QLineEdit>(parent, name, left, top, 2235, 285);
    box->setReadOnly(true);
    return box;
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &caption, double left, double top,
                       double width)
{
    auto *button = addControl<QPushButton>(parent, name, left, top, width, 300);
    button->setText(caption);
    return button;
}

// A check box that says whether a setting holds: "True" or "False" from the first click.
void addSettingBox(QWidget *parent, const char *name, double top, double width, double height, QString &setting)
{
    auto *box = addControl<QCheckBox>(parent, name, 60, top, width, height);
    QObject::connect(box, &QCheckBox::toggled, box, [&setting](bool on) { setting = booleanText(on); });
}

} // namespace

frmset::frmset(AppState &state, SettingsHost &host, QWidget *parent)
    : FixedDialog(3360, 4830, parent)
    , m_state(state)
    , m_host(host)
{
    setObjectName(QStringLiteral("frmset"));
    m_saved = {savedForCancel(state.settings), state.setontoptext, state.notontoptext};
    m_host.settingsOpened();

    buildColoursAndFont();
    buildMisc();
    auto *cmdok = addButton(this, "cmdok", QStringLiteral("OK"), 660, 4500, 975);
    cmdok->setDefault(true);
    auto *cmdcancel = addButton(this, "cmdcancel", QString(), 1740, 4500, 975);
    connect(cmdok, &QPushButton::clicked, this, &frmset::confirm);
    connect(cmdcancel, &QPushButton::clicked, this, &frmset::cancel);
    m_chklogin = LoginStartBox::addBelow(*this);

    showStoredSettings();
}

void frmset::buildColoursAndFont()
{
    auto *frame1 = addControl<QGroupBox>(this, "Frame1", 60, 0, 3255, 1455);
    m_cbobackcolor = addControl<QComboBox>(frame1, "cbobackcolor", 60, 450, 1515, 315);
    addLabel(frame1, "Label1", 60, 225, m_cbobackcolor);
    m_cboforecolor = addControl<QComboBox>(frame1, "cboforecolor", 1620, 450, 1515, 315);
    addLabel(frame1, "Label2", 1635, 240, m_cboforecolor);
    fillColourCombo(m_cbobackcolor);
    fillColourCombo(m_cboforecolor);
    connect(m_cbobackcolor, &QComboBox::currentIndexChanged, this, &frmset::backColorChosen);
    connect(m_cboforecolor, &QComboBox::currentIndexChanged, this, &frmset::foreColorChosen);

    m_lblfont = addReadOnlyBox(frame1, "lblfont", 60, 1010);
    addLabel(frame1, "Label3", 60, 795, m_lblfont)->setText(QStringLiteral("Font"));
    auto *cmdfont = addButton(frame1, "cmdfont", QStringLiteral("Font..."), 2340, 1010, 800);
    connect(cmdfont, &QPushButton::clicked, this, &frmset::chooseFont);
}

void frmset::buildMisc()
{
    auto *frame2 = addControl<QGroupBox>(this, "Frame2", 60, 1500, 3255, 2895);
    m_cbolang = addControl<QComboBox>(frame2, "cbolang", 60, 450, 1785, 315);
    m_cbolang->addItems({QStringLiteral("English"), QStringLiteral("Deutsch")});
    m_cbolang->setCurrentIndex(-1);
    connect(m_cbolang, &QComboBox::currentIndexChanged, this, &frmset::switchLanguage);
    addLabel(frame2, "Label5", 60, 240, m_cbolang);

    m_txtcaption = addControl<QLineEdit>(frame2, "txtcaption", 60, 1080, 375, 285);
    // At most two characters may be typed; a longer stored size still shows whole.
    m_txtcaption->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,2}")),
                                                               m_txtcaption));
    connect(m_txtcaption, &QLineEdit::textChanged, this, &frmset::captionTyped);
    addLabel(frame2, "lblcaption", 60, 840, m_txtcaption);

    m_lblwave = addReadOnlyBox(frame2, "lblwave", 60, 1650);
    addLabel(frame2, "Label4", 60, 1440, m_lblwave)->setText(QStringLiteral("Sound"));
    m_cmdwave = addButton(frame2, "cmdwave", QStringLiteral("Wave..."), 2340, 1650, 800);
    connect(m_cmdwave, &QPushButton::clicked, this, &frmset::chooseWave);

    Settings &settings = m_state.settings;
    addSettingBox(frame2, "chkrwave", 2040, 3075, 195, settings.repeatwave);
    addSettingBox(frame2, "chkconfirm", 2280, 3135, 255, settings.confirmdelete);
    addSettingBox(frame2, "chkovrview", 2580, 3135, 255, settings.showoverview);
}

// The colour names are those of the language the dialog opens in; switching the language
// leaves them.
void frmset::fillColourCombo(QComboBox *combo)
{
    for (int index = 0; index < paletteSize; ++index)
        combo->addItem(paletteName(index, m_state.settings.language));
    combo->setCurrentIndex(-1);
}

// Every choice is made as the user would make it, so each one acts as a user's would.
void frmset::showStoredSettings()
{
    const Settings &settings = m_state.settings;
    m_cbobackcolor->setCurrentIndex(toInt16(settings.backcolor).value_or(-1));
    m_cboforecolor->setCurrentIndex(toInt16(settings.forecolor).value_or(-1));
    // A language other than German shows in English, so it is English that is picked.
    m_cbolang->setCurrentIndex(settings.language == 1 ? 1 : 0);

    const auto check = [this](const char *name, const QString &setting) {
        findChild<QCheckBox *>(QLatin1String(name))->setChecked(textToBoolean(setting).value_or(false));
    };
    check("chkconfirm", settings.confirmdelete);
    check("chkrwave", settings.repeatwave);
    check("chkovrview", settings.showoverview);

    const bool sound = m_state.wavedevices != 0;
    m_cmdwave->setEnabled(sound);
    m_lblwave->setText(sound ? settings.wave : QStringLiteral("none"));
    m_txtcaption->setText(settings.captionsize);
}

void frmset::backColorChosen(int index)
{
    m_state.settings.backcolor = QString::number(index);
    m_host.notesLookChanged();
}

void frmset::foreColorChosen(int index)
{
    m_state.settings.forecolor = QString::number(index);
    m_host.notesLookChanged();
}

void frmset::switchLanguage(int index)
{
    const auto language = static_cast<qint16>(index);
    m_state.settings.language = language;
    for (const Caption &text : dialogTexts)
        setControlText(this, text.item, pickText(language, text.englishId, text.germanId));
    m_lblfont->setText(fontDescription(m_state.settings, language));

    const LanguageTexts texts = languageTexts(language);
    m_state.setontoptext = texts.setontoptext;
    m_state.notontoptext = texts.notontoptext;
    m_host.languageSwitched(language);
}

void frmset::captionTyped(const QString &text)
{
    if (!text.isEmpty() && !isNumeric(text))
        m_txtcaption->clear();
}

void frmset::chooseFont()
{
    setCursor(Qt::WaitCursor);
    frmfont picker(m_state, this);
    connect(&picker, &frmfont::fontChosen, this, [this] { m_host.notesLookChanged(); });
    picker.exec();
    unsetCursor();
    m_lblfont->setText(fontDescription(m_state.settings, m_state.settings.language));
}

void frmset::chooseWave()
{
    if (frmwave(m_state, this).exec() == QDialog::Accepted)
        m_lblwave->setText(m_state.settings.wave);
}

void frmset::confirm()
{
    double size = toNumber(m_txtcaption->text()).value_or(0);
    if (size <= 0) {
        m_txtcaption->setText(defaultCaptionSize);
        size = defaultCaptionSize.toDouble();
    }
    m_state.settings.captionsize = QString::number(size, 'g', 15);
    m_chklogin->apply(m_state);
    accept();
}

void frmset::cancel()
{
    m_state.settings = m_saved.settings;
    m_state.setontoptext = m_saved.setontoptext;
    m_state.notontoptext = m_saved.notontoptext;
    // The font picker changed the notes' font at once; it goes back with the colours.
    m_host.notesLookChanged();
    reject();
}

void frmset::done(int result)
{
    FixedDialog::done(result);
    m_host.settingsClosed(result == Accepted);
    // Its choices, and the font and sound picked from it, take effect as they are made.
    m_state.changed();
}
