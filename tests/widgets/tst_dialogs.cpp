// What every dialog shares: its texts show whole at any interface font, and Enter, Escape
// and the window manager's close button press its buttons.

#include "alldialogs.h"
#include "support/testmain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The room a control's text needs, or none for one that shows data of any length.
QSize textRoom(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->pixmap().isNull() ? label->sizeHint() : QSize();
    if (const auto *button = qobject_cast<const QPushButton *>(control)) {
        const QSize text = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
        return {text.width() + 8, text.height()};
    }
    if (qobject_cast<const QCheckBox *>(control))
        return control->sizeHint();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow ? combo->sizeHint() : QSize();
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return {0, QFontMetrics(box->font()).height()};
    return {};
}

// The dialog's own controls, not the parts Qt builds them of.
bool isControl(const QWidget *widget)
{
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !widget->isWindow();
}

bool isPicture(const QWidget *control)
{
    const auto *label = qobject_cast<const QLabel *>(control);
    return label && !label->pixmap().isNull();
}

} // namespace

class tst_dialogs : public QObject
{
    Q_OBJECT
private slots:
    void textsShowWhole_data();
    void textsShowWhole();
    void escapePressesCancel_data();
    void escapePressesCancel();
    void enterPressesTheDefaultButton_data();
    void enterPressesTheDefaultButton();
    void controlsNamedByTheirLabels_data();
    void controlsNamedByTheirLabels();
    void messageBoxKeys_data();
    void messageBoxKeys();
};

void tst_dialogs::textsShowWhole_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<double>("points"); // the interface font; 0: the desktop's own
    QTest::addColumn<QString>("dialog");
    for (const char *dialog : {"frmset", "frmfont", "frmwave", "frmalarm", "frmcal", "alarmmsg", "frmabout", "frmwelcome"})
        for (int language : {0, 1})
            for (double points : {0.0, 12.0, 16.0})
                QTest::addRow("%s %s %gpt", dialog, language ? "de" : "en", points) << language << points << dialog;
}

// Every text fits its control, no two controls lie over each other (pictures aside), and
// every control lies inside the window.
void tst_dialogs::textsShowWhole()
{
    QFETCH(int, language);
    QFETCH(double, points);
    QFETCH(QString, dialog);
    const QFont desktop = QApplication::font();
    QFont font = desktop;
    if (points > 0)
        font.setPointSizeF(points);
    QApplication::setFont(font);
    {
        const AllDialogs dialogs{qint16(language)};
        const std::unique_ptr<QWidget> window = dialogs.make(dialog);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (QWidget *control : window->findChildren<QWidget *>()) {
            const QString name = control->objectName();
            if (!isControl(control) || !control->isVisibleTo(window.get()))
                continue;
            const QSize room = textRoom(control);
            QVERIFY2(control->width() >= room.width() && control->height() >= room.height(),
                     qPrintable(QStringLiteral("%1 is %2x%3, its text needs %4x%5")
                                    .arg(name).arg(control->width()).arg(control->height())
                                    .arg(room.width()).arg(room.height())));
            const QWidget *parent = control->parentWidget();
            QVERIFY2(parent->rect().contains(control->geometry()), qPrintable(name + " lies outside its window"));
            if (isPicture(control))
                continue;
            for (QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (other == control || !isControl(other) || isPicture(other) || !other->isVisibleTo(window.get()))
                    continue;
                QVERIFY2(!control->geometry().intersects(other->geometry()),
                         qPrintable(name + " lies over " + other->objectName()));
            }
        }
    }
    QApplication::setFont(desktop);
}

void tst_dialogs::escapePressesCancel_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("closeButton"); // the window manager's, instead of Escape
    const struct {
        const char *name;
        const char *dialog;
        const char *button;
        QDialog::DialogCode result;
    } rows[] = {
        {"settings", "frmset", "cmdcancel", QDialog::Rejected},
        {"font picker", "frmfont", "cmdcancel", QDialog::Rejected},
        {"wave picker", "frmwave", "cmdcancel", QDialog::Rejected},
        {"alarm editor", "frmalarm", "cmdcancel", QDialog::Rejected},
        {"about box: its only button", "frmabout", "Command1", QDialog::Accepted},
        {"alarm window: its only button", "alarmmsg", "cmdok", QDialog::Accepted},
    };
    for (const auto &row : rows)
        for (bool closeButton : {false, true})
            QTest::addRow("%s, %s", row.name, closeButton ? "close button" : "Escape")
                << row.dialog << row.button << int(row.result) << closeButton;
}

void tst_dialogs::escapePressesCancel()
{
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(bool, closeButton);
    AllDialogs dialogs(0);
    const std::unique_ptr<QWidget> made = dialogs.make(dialog);
    auto *window = qobject_cast<QDialog *>(made.get());
    window->show();
    const auto askToClose = [&] {
        if (closeButton)
            window->close();
        else
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
    };
    auto *pressed = window->findChild<QPushButton *>(button);
    if (auto *alarm = qobject_cast<alarmmsg *>(window)) {
        // While the sound plays once to its end the button is off, and so are its key and
        // the close button.
        QVERIFY(!pressed->isEnabled());
        askToClose();
        QVERIFY(alarm->isVisible());
        dialogs.t.sound.finish();
    }
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    askToClose();
    QCOMPARE(clicks.size(), 1);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), result);
}

void tst_dialogs::enterPressesTheDefaultButton_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::newRow("settings") << "frmset" << "cmdok";
    QTest::newRow("font picker") << "frmfont" << "cmdok";
    QTest::newRow("alarm editor") << "frmalarm" << "cmdok";
    QTest::newRow("about box") << "frmabout" << "Command1";
}

void tst_dialogs::enterPressesTheDefaultButton()
{
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    const AllDialogs dialogs(0);
    const std::unique_ptr<QWidget> made = dialogs.make(dialog);
    auto *window = qobject_cast<QDialog *>(made.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QSignalSpy clicks(window->findChild<QPushButton *>(button), &QPushButton::clicked);
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Return);
    QCOMPARE(clicks.size(), 1);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
}

void tst_dialogs::controlsNamedByTheirLabels_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // What a drop-down box shows, as the text it holds; none for other controls.
    QTest::addColumn<QString>("value");
    QTest::newRow("colour box by its title, not its colour")
        << 0 << "frmset" << "cbobackcolor" << "Background" << "light yellow";
    QTest::newRow("colour box, German") << 1 << "frmset" << "cboforecolor" << "Vordergrund" << "schwarz";
    QTest::newRow("language box, German") << 1 << "frmset" << "cbolang" << "Sprache" << "Deutsch";
    QTest::newRow("font box") << 0 << "frmset" << "lblfont" << "Font" << "";
    QTest::newRow("caption size") << 1 << "frmset" << "txtcaption" << "Zeichen in der Titelleiste" << "";
    QTest::newRow("font size") << 1 << "frmfont" << "cboftsize" << "Größe" << "10";
    QTest::newRow("wave files") << 0 << "frmwave" << "File1" << "Files" << "";
    QTest::newRow("alarm date") << 1 << "frmalarm" << "txtdate" << "Datum" << "";
    QTest::newRow("alarm minutes") << 0 << "frmalarm" << "txtring" << "Alarm" << "";
    QTest::newRow("calendar month") << 0 << "frmcal" << "cbomonth" << "month" << "December";
    QTest::newRow("calendar year") << 1 << "frmcal" << "HScroll1" << "Jahr" << "";
}

void tst_dialogs::controlsNamedByTheirLabels()
{
    QFETCH(int, language);
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, value);
    const AllDialogs dialogs{qint16(language)};
    const std::unique_ptr<QWidget> window = dialogs.make(dialog);
    QWidget *named = window->findChild<QWidget *>(control);
    QVERIFY(named);
    QAccessibleInterface *told = QAccessible::queryAccessibleInterface(named);
    QCOMPARE(told->text(QAccessible::Name), name);
    if (value.isEmpty())
        return;
    QCOMPARE(told->childCount(), 1);
    QAccessibleInterface *shown = told->child(0);
    QCOMPARE(shown->text(QAccessible::Name), value);
    QCOMPARE(shown->parent(), told);
    QVERIFY(shown->state().readOnly);
    QCOMPARE(shown->rect(), told->rect());
}

void tst_dialogs::messageBoxKeys_data()
{
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("button");
    QTest::newRow("question, Enter: No, the default") << true << int(Qt::Key_Return) << int(QMessageBox::No);
    QTest::newRow("question, Escape: No") << true << int(Qt::Key_Escape) << int(QMessageBox::No);
    QTest::newRow("message, Enter: OK") << false << int(Qt::Key_Return) << int(QMessageBox::Ok);
    QTest::newRow("message, Escape: OK") << false << int(Qt::Key_Escape) << int(QMessageBox::Ok);
}

void tst_dialogs::messageBoxKeys()
{
    QFETCH(bool, yesNo);
    QFETCH(int, key);
    QFETCH(int, button);
    const auto box = questionBox(yesNo ? deleteQuestion(0, QStringLiteral("Buy milk")) : alreadyRunningMessage(0));
    box->show();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.get(), Qt::Key(key));
    QVERIFY(!box->isVisible());
    QCOMPARE(box->standardButton(box->clickedButton()), QMessageBox::StandardButton(button));
}

QUILLOS_TEST_MAIN(tst_dialogs)
#include "tst_dialogs.moc"
