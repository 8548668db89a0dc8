// Takes a picture of every dialog of the program, filled as it opens, into a folder:
//   dialogshots FOLDER [--german] [--font-size POINTS] [--dark]
// With QT_SCALE_FACTOR=2 the pictures show the dialogs at twice the size. Run on the
// offscreen platform by scripts/dialog-shots.sh, which takes them in every case.

#include "widgets/alldialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPalette>
#include <QStyleFactory>

namespace {

// A dark desktop theme: light text on dark windows and boxes.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(90, 90, 90));
    p.setColor(QPalette::Midlight, QColor(70, 70, 70));
    p.setColor(QPalette::Mid, QColor(45, 45, 45));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("where the pictures go"));
    const QCommandLineOption german(QStringLiteral("german"), QStringLiteral("the dialogs in German"));
    const QCommandLineOption fontSize(QStringLiteral("font-size"), QStringLiteral("the interface font's size"),
                                      QStringLiteral("points"));
    const QCommandLineOption dark(QStringLiteral("dark"), QStringLiteral("a dark theme"));
    options.addOptions({german, fontSize, dark});
    options.addHelpOption();
    options.process(app);
    if (options.positionalArguments().size() != 1)
        options.showHelp(1);
    // Absolute: the wave picker changes the current folder.
    const QDir folder(QDir(options.positionalArguments().constFirst()).absolutePath());
    folder.mkpath(QStringLiteral("."));

    if (options.isSet(fontSize)) {
        QFont font = QApplication::font();
        font.setPointSizeF(options.value(fontSize).toDouble());
        QApplication::setFont(font);
    }
    if (options.isSet(dark))
        QApplication::setPalette(darkPalette());

    const AllDialogs dialogs(options.isSet(german) ? Language::German : Language::English);
    for (const QString &name : dialogs.names()) {
        const std::unique_ptr<QWidget> dialog = dialogs.make(name);
        dialog->show();
        QApplication::processEvents();
        if (!dialog->grab().save(folder.filePath(name + QStringLiteral(".png"))))
            return 2;
        dialog->hide();
    }
    return 0;
}
