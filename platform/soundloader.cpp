/*
 * Looks for the sound module in the program's own folder, then in the installed one, and calls the
 * entry point it exports to make an output, which the caller then owns. The load errors gathered
 * on the way are reported only when neither folder yields the entry.
 */
#include "platform/soundloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>
#include <QtDebug>

namespace {

QStringList moduleFolders()
{
    const QDir program(QCoreApplication::applicationDirPath());
    // QUILLOS_SOUND_MODULE_DIR: the installed module's folder, from the installed program's.
    return {program.path(), program.filePath(QStringLiteral(QUILLOS_SOUND_MODULE_DIR))};
}

SoundModuleEntry loadEntry()
{
    QStringList failures;
    for (const QString &folder : moduleFolders()) {
        // Never unloaded: the outputs it makes live as long as the program.
        QLibrary module(QDir(folder).filePath(QStringLiteral(QUILLOS_SOUND_MODULE)));
        if (auto entry = reinterpret_cast<SoundModuleEntry>(module.resolve(soundModuleEntry)))
            return entry;
        failures << module.errorString();
    }
    qWarning().noquote() << "No sound: the sound module does not load:" << failures.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace

std::unique_ptr<SoundOutput> loadSoundOutput(QObject *owner, std::function<void()> changed)
{
    // Looked up once per run: a failure is kept too, so later calls return nullptr without another
    // try or warning.
    static const SoundModuleEntry entry = loadEntry();
    return std::unique_ptr<SoundOutput>(entry ? entry(owner, std::move(changed)) : nullptr);
}
