/*
 * Turns an outside argument into an absolute local path, or into words saying why not. pathOf()
 * only works out the name; localFileOf() then tests it with unreadableReason(), and localItemOf()
 * lets a readable folder through before falling back to the same test. Callers tell success by a
 * non-empty path.
 */
#include "desktop/LocalFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {
namespace {

// Plain words for the errors a file name can meet on the way to being opened.
QString wordsFor(int error)
{
    switch (error) {
    case ENOENT: return QStringLiteral("no such file");
    case ENOTDIR: return QStringLiteral("a part of the path is not a folder");
    case EACCES:
    case EPERM: return QStringLiteral("permission denied");
    case ENAMETOOLONG: return QStringLiteral("the name is too long");
    case ELOOP: return QStringLiteral("too many symbolic links");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// "scheme:" as URLs start, so that "C:" or a relative "a:b" file name is not taken for one:
// only a scheme followed by "//" counts.
bool looksLikeUrl(const QString& argument)
{
    const qsizetype colon = argument.indexOf(QStringLiteral("://"));
    // Covers both no "://" at all and one at the very start, so argument[0] exists further down.
    if (colon <= 0)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = argument[i];
        if (!(c.isLetterOrNumber() || c == '+' || c == '-' || c == '.') || c.unicode() > 127)
            return false;
    }
    return argument[0].isLetter();
}

}  // namespace

QString unreadableReason(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // stat() follows symbolic links, so a link to a regular file counts as one.
    if (::stat(name.constData(), &st) != 0)
        return wordsFor(errno);
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a folder, not a file");
    // This must come before open(): opening a named pipe for reading would wait until something
    // writes to it.
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not a regular file");
    // Opening the file lets the system itself decide on access, which mode bits alone would not
    // settle.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return wordsFor(errno);
    ::close(fd);
    return {};
}

bool namesMp3File(const QString& path)
{
    return path.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive) && unreadableReason(path).isEmpty();
}

namespace {

// The absolute path an argument names, or why it names none.
LocalFile pathOf(const QString& argument)
{
    if (argument.isEmpty())
        return {{}, QStringLiteral("the file name is empty")};
    QString path = argument;
    if (looksLikeUrl(argument)) {
        const QUrl url(argument);
        if (!url.isValid() || !url.isLocalFile())
            return {{}, QStringLiteral("only local files can be played, not %1").arg(argument)};
        path = url.toLocalFile();
    }
    // cleanPath() works on the text only and does not resolve links. With /music/new as the
    // working folder, "../a.mp3" becomes /music/a.mp3.
    return {QDir::cleanPath(QDir::current().absoluteFilePath(path)), {}};
}

}  // namespace

LocalFile localFileOf(const QString& argument)
{
    const LocalFile named = pathOf(argument);
    if (named.path.isEmpty())
        return named;
    if (const QString why = unreadableReason(named.path); !why.isEmpty())
        return {{}, QStringLiteral("%1: %2").arg(argument, why)};
    return named;
}

LocalFile localItemOf(const QString& argument)
{
    const LocalFile named = pathOf(argument);
    // Folders have to be caught here, since localFileOf() refuses them.
    if (!named.path.isEmpty() && QFileInfo(named.path).isDir() && QFileInfo(named.path).isReadable())
        return named;
    return localFileOf(argument);
}

}  // namespace desktop
