#include "core/privatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Where a chain of links ends, the last name even when nothing stands there yet: a sync
// tool's folder may be made after the link to it.
QString linkTarget(const QString &path)
{
    QString target = path;
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

#ifdef Q_OS_UNIX
constexpr mode_t privateBits = S_IRUSR | S_IWUSR;
constexpr mode_t othersBits = S_IRWXG | S_IRWXO;

// A name free, a link where it is to be replaced, or a file the user may write: one made
// read-only is kept as it is, though the folder would let it be replaced.
bool mayReplace(const QByteArray &name, FollowLink follow)
{
    struct stat st = {};
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISLNK(st.st_mode))
        return follow == FollowLink::No;
    return S_ISREG(st.st_mode) && ::access(name.constData(), W_OK) == 0;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool replaceWith(const QByteArray &name, const QByteArray &bytes)
{
    QByteArray temporary = name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const bool written = ::fchmod(fd, privateBits) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temporary.constData(), name.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

bool makeOne(const QByteArray &name)
{
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    // A link planted at the name would take what goes in there to a place of somebody
    // else's choosing.
    struct stat st = {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid == ::geteuid() && (st.st_mode & othersBits))
        return ::chmod(name.constData(), st.st_mode & ~othersBits & 07777) == 0;
    return true;
}
#endif

} // namespace

bool writePrivateFile(const QString &path, const QByteArray &bytes, FollowLink follow)
{
    const QString target = follow == FollowLink::Yes ? linkTarget(path) : path;
    const QFileInfo info(target);
    if (!info.absoluteDir().exists() && !makePrivateFolder(info.absolutePath()))
        return false;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    return mayReplace(name, follow) && replaceWith(name, bytes);
#else
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    return file.commit();
#endif
}

bool appendPrivateFile(const QString &path, const QByteArray &bytes)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return writePrivateFile(path, bytes, FollowLink::No);
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    const bool written = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && writeAll(fd, bytes);
    return ::close(fd) == 0 && written;
#else
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
#endif
}

bool makePrivateFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
#ifdef Q_OS_UNIX
    // Folders already there above the last are left as they are: they are not the program's.
    QStringList missing{absolute};
    for (QString above = QFileInfo(absolute).path(); !QFileInfo::exists(above) && above != missing.last();
         above = QFileInfo(above).path())
        missing.append(above);
    for (auto it = missing.crbegin(); it != missing.crend(); ++it)
        if (!makeOne(QFile::encodeName(*it)))
            return false;
    return true;
#else
    return QDir().mkpath(absolute);
#endif
}
