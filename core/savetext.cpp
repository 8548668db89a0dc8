#include "core/savetext.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The longest file name, in bytes, that common file systems hold.
constexpr qsizetype longestFileName = 255;

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0))
           && QFile::encodeName(name).size() <= longestFileName;
}

} // namespace

QString savePreset(const QString &programFolder, const QString &documentsFolder, const QString &captstr,
                   const QString &untitledText)
{
    if (!isPlainFileName(captstr))
        return untitledText;
    const QFileInfo program(programFolder);
    const QString folder = program.isDir() && program.isWritable() ? programFolder : documentsFolder;
    return QDir(folder).filePath(captstr);
}

bool writeTextFile(const QString &fileName, const QString &text)
{
    QSaveFile file(fileName);
    // A file the user may replace in a folder where no new file can be made.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = (text + QLatin1String("\r\n")).toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}
