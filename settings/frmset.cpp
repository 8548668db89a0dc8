#include "settings/frmset.h"

#include "core/appstate.h"
#include "core/convert.h"
#include "core/loginstart.h"
#include "core/palette.h"
#include "core/questiontexts.h"
#include "core/settingstexts.h"
#include "core/sound.h"
#include "core/texts.h"
#include "settings/frmfont.h"
#include "settings/frmwave.h"
#include "settings/settingshost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// A read-only box that shows a setting the pickers choose: the font, the wave file.
QLineEdit *addReadOnlyBox(DialogForm &form, const char *name, double top)
{
    auto *box = form.add<QLineEdit>(name, {60, top, 2235, 285});
    box->setReadOnly(true);
    return box;
}

} // namespace

frmset::frmset(AppState &state, SettingsHost &host, QWidget *parent)
    : FixedDialog(3360, 4830, parent)
    , m_state(state)
    , m_host(host)
{
    setObjectName(QStringLiteral("frmset"));
    setTitle(Texts::settingsTitle);
    m_saved = state.settings.inDialogForm();
    m_host.settingsOpened();

    buildColoursAndFont();
    buildMisc();
    // A row of its own above the buttons, outside the settings that go back on Cancel: it
    // is the desktop's entry, written only on OK.
    m_chklogin = form().checkBox("chklogin", {60, 4500, 3255, 255}, Texts::startAtLogin);
    m_chklogin->setChecked(startsAtLogin());
    auto *cmdok = form().button("cmdok", {660, 4860, 975, 300}, UiText("OK"));
    auto *cmdcancel = form().button("cmdcancel", {1740, 4860, 975, 300}, Texts::settingsCancel);
    setKeyButtons(cmdok, cmdcancel);
    connect(cmdok, &QPushButton::clicked, this, &frmset::confirm);
    connect(cmdcancel, &QPushButton::clicked, this, &frmset::cancel);

    showStoredSettings();
}

void frmset::buildColoursAndFont()
{
    DialogForm frame1 = form().frame("Frame1", {60, 0, 3255, 1455}, Texts::coloursAndFonts);
    m_cbobackcolor = frame1.add<QComboBox>("cbobackcolor", {60, 450, 1515, 315});
    frame1.label("Label1", {60, 225}, Texts::background, m_cbobackcolor);
    m_cboforecolor = frame1.add<QComboBox>("cboforecolor", {1620, 450, 1515, 315});
    frame1.label("Label2", {1635, 240}, Texts::foreground, m_cboforecolor);
    fillColourCombo(m_cbobackcolor);
    fillColourCombo(m_cboforecolor);
    connect(m_cbobackcolor, &QComboBox::currentIndexChanged, this, &frmset::backColorChosen);
    connect(m_cboforecolor, &QComboBox::currentIndexChanged, this, &frmset::foreColorChosen);

    m_lblfont = addReadOnlyBox(frame1, "lblfont", 1010);
    frame1.label("Label3", {60, 795}, UiText("Font"), m_lblfont);
    auto *cmdfont = frame1.button("cmdfont", {2340, 1010, 800, 300}, UiText("Font..."));
    connect(cmdfont, &QPushButton::clicked, this, &frmset::chooseFont);
}

// The frame grows with its texts, so a further check box below the last one fits as well.
void frmset::buildMisc()
{
    DialogForm frame2 = form().frame("Frame2", {60, 1500, 3255, 2895}, Texts::misc);
    m_cbolang = frame2.add<QComboBox>("cbolang", {60, 450, 1785, 315});
    m_cbolang->addItems({QStringLiteral("English"), QStringLiteral("Deutsch")});
    m_cbolang->setCurrentIndex(-1);
    connect(m_cbolang, &QComboBox::currentIndexChanged, this, &frmset::switchLanguage);
    frame2.label("Label5", {60, 240}, Texts::language, m_cbolang);

    m_txtcaption = frame2.add<QLineEdit>("txtcaption", {60, 1080, 375, 285});
    // At most two characters may be typed; a longer stored size still shows whole.
    m_txtcaption->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,2}")), m_txtcaption));
    frame2.setRoomFor(m_txtcaption, QStringLiteral("00"));
    connect(m_txtcaption, &QLineEdit::textChanged, this, &frmset::captionTyped);
    frame2.label("lblcaption", {60, 840}, Texts::captionLength, m_txtcaption);

    m_lblwave = addReadOnlyBox(frame2, "lblwave", 1650);
    frame2.label("Label4", {60, 1440}, UiText("Sound"), m_lblwave);
    m_cmdwave = frame2.button("cmdwave", {2340, 1650, 800, 300}, UiText("Wave..."));
    connect(m_cmdwave, &QPushButton::clicked, this, &frmset::chooseWave);

    m_chkrwave = settingBox(frame2, "chkrwave", {60, 2040, 3075, 195}, Texts::repeatWave, &Settings::setRepeatWave);
    m_chkconfirm =
        settingBox(frame2, "chkconfirm", {60, 2280, 3135, 255}, Texts::confirmDelete, &Settings::setConfirmDelete);
    m_chkovrview =
        settingBox(frame2, "chkovrview", {60, 2580, 3135, 255}, Texts::overviewAtStart, &Settings::setShowOverview);
}

// A check box that says whether a setting holds; the setting is written from the first click.
QCheckBox *frmset::settingBox(DialogForm &frame, const char *name, const QRectF &place, const UiText &text,
                              void (Settings::*set)(bool))
{
    QCheckBox *box = frame.checkBox(name, place, text);
    connect(box, &QCheckBox::toggled, this, [this, set](bool on) { (m_state.settings.*set)(on); });
    return box;
}

void frmset::fillColourCombo(QComboBox *combo)
{
    for (int index = 0; index < paletteSize; ++index)
        combo->addItem(paletteName(index, m_state.settings.language()));
    combo->setCurrentIndex(-1);
}

// Renamed in place, so the colour chosen stays chosen and nothing acts on the notes.
void frmset::nameColours(Language language)
{
    for (QComboBox *combo : {m_cbobackcolor, m_cboforecolor})
        for (int index = 0; index < paletteSize; ++index)
            combo->setItemText(index, paletteName(index, language));
}

// Every choice is made as the user would make it, so each one acts as a user's would.
void frmset::showStoredSettings()
{
    const Settings &settings = m_state.settings;
    m_cbobackcolor->setCurrentIndex(settings.backColor().value_or(-1));
    m_cboforecolor->setCurrentIndex(settings.foreColor().value_or(-1));
    // A language other than German shows in English, so it is English that is picked.
    m_cbolang->setCurrentIndex(settings.language() == Language::German ? 1 : 0);

    m_chkconfirm->setChecked(settings.confirmDeleteBoxChecked());
    m_chkrwave->setChecked(settings.repeatWave());
    m_chkovrview->setChecked(settings.showOverview());

    m_state.wavedevices = m_state.sound.waveDeviceCount();
    m_cmdwave->setEnabled(m_state.wavedevices != 0);
    showWave(settings.language());
    m_txtcaption->setText(settings.captionSizeText());
}

void frmset::backColorChosen(int index)
{
    m_state.settings.setBackColor(index);
    m_host.notesLookChanged();
}

void frmset::foreColorChosen(int index)
{
    m_state.settings.setForeColor(index);
    m_host.notesLookChanged();
}

void frmset::switchLanguage(int index)
{
    const Language language = index == 1 ? Language::German : Language::English;
    m_state.settings.setLanguage(language);
    showTexts(language);
    nameColours(language);
    m_lblfont->setText(fontDescription(m_state.settings, language));
    showWave(language);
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
    m_lblfont->setText(fontDescription(m_state.settings, m_state.settings.language()));
}

void frmset::chooseWave()
{
    if (frmwave(m_state, this).exec() == QDialog::Accepted)
        showWave(m_state.settings.language());
}

// Without a sound device no wave plays, whatever is picked.
void frmset::showWave(Language language)
{
    const bool plays = m_state.wavedevices != 0 && m_state.settings.waveChosen();
    m_lblwave->setText(plays ? m_state.settings.wave() : UiText("none", "keine").in(language));
}

void frmset::confirm()
{
    const double size = toNumber(m_txtcaption->text()).value_or(0);
    m_state.settings.setCaptionSize(size);
    if (size <= 0)
        m_txtcaption->setText(m_state.settings.captionSizeText());
    applyLoginStart();
    accept();
}

void frmset::applyLoginStart()
{
    if (m_chklogin->isChecked() == startsAtLogin())
        return;
    if (!setStartAtLogin(m_chklogin->isChecked(), QCoreApplication::applicationFilePath()))
        m_state.questions.ask(loginStartNotChangedMessage(m_state.settings.language(), loginStartEntryPath()));
}

void frmset::cancel()
{
    m_state.settings = m_saved;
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
