#include "core/loginstart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>

namespace {

// The entry's Exec value for one program path: always quoted, with the characters that
// quoting leaves special escaped, and then the string escapes of every entry value.
// A path with a control character cannot be put on the line at all.
std::optional<QString> execValue(const QString &program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString entryText(const QString &exec)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quillos\n"
                          "Comment=Sticky notes in the system tray\n"
                          "Comment[de]=Notizzettel im Infobereich\n"
                          "Exec=%1\n"
                          "Icon=%2\n"
                          "Terminal=false\n")
        .arg(exec, QStringLiteral(QUILLOS_APP_ID));
}

bool writeEntry(const QString &path, const QString &text)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

// Hidden=true in the entry's own group switches an entry off without removing it.
bool isHidden(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.section(QLatin1Char('='), 0, 0).trimmed() == QLatin1String("Hidden"))
            return line.section(QLatin1Char('='), 1).trimmed() == QLatin1String("true");
    }
    return false;
}

} // namespace

QString loginStartEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/" QUILLOS_APP_ID ".desktop");
}

bool startsAtLogin()
{
    const QString path = loginStartEntryPath();
    return QFileInfo(path).isFile() && !isHidden(path);
}

bool setStartAtLogin(bool on, const QString &program)
{
    const QString path = loginStartEntryPath();
    if (!on)
        return QFile::remove(path) || !QFileInfo(path).exists();
    const std::optional<QString> exec = execValue(program);
    return exec && writeEntry(path, entryText(*exec));
}
