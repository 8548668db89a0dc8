#include "core/savetext.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The longest file name, in bytes, that common file systems hold.
constexpr qsizetype longestFileName = 255;
const QLatin1String cutMark("...");
const QLatin1String extension(".txt");

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0))
           && QFile::encodeName(name + extension).size() <= longestFileName;
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString saveFolder(const QString &lastUsed)
{
    if (isFolder(lastUsed))
        return lastUsed;
    // Without a documents folder of the user's (XDG_DOCUMENTS_DIR), the toolkit names one
    // that may not be there.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return isFolder(documents) ? documents : QDir::homePath();
}

QString savePreset(const QString &folder, const QString &captstr, const QString &untitledText)
{
    QString name = captstr;
    if (name.endsWith(cutMark))
        name.chop(cutMark.size());
    name = name.trimmed();
    return QDir(folder).filePath((isPlainFileName(name) ? name : untitledText) + extension);
}

bool writeTextFile(const QString &fileName, const QString &text)
{
    QSaveFile file(fileName);
    // A file the user may replace in a folder where no new file can be made.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!lines.endsWith(QLatin1Char('\n')))
        lines += QLatin1Char('\n');
    const QByteArray bytes = lines.toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}
