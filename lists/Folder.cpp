#include "Folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path the program started in, in the system's own bytes.
QByteArray& startedIn()
{
    static QByteArray path;
    return path;
}

// The current directory's path as the user reached it (the shell's PWD
// where that still names it, else the path the system gives), however
// long; empty when it has none (deleted).
QByteArray currentPath()
{
    const std::unique_ptr<char, decltype(&std::free)> path(::get_current_dir_name(), &std::free);
    return path ? QByteArray(path.get()) : QByteArray();
}

bool currentDeleted()
{
    struct stat here {};
    return ::stat(".", &here) != 0 || here.st_nlink == 0;
}

bool isFolder(const QByteArray& path)
{
    struct stat there {};
    return !path.isEmpty() && ::stat(path.constData(), &there) == 0 && S_ISDIR(there.st_mode);
}


} // namespace

void RememberWorkingFolder()
{
    startedIn() = currentPath();
}

void FindWorkingFolderAgain()
{
    if (currentDeleted() && isFolder(startedIn()))
        ::chdir(startedIn().constData());
}

bool WorkingFolderGone()
{
    return currentDeleted();
}

QString WorkingFolderPath()
{
    QByteArray path = currentDeleted() ? QByteArray() : currentPath();
    // A path the system cannot tell (past PATH_MAX, below a folder the user
    // may not read): the one it started in.
    if (path.isEmpty())
        path = startedIn();
    return QFile::decodeName(path.isEmpty() ? QByteArray(".") : path);
}

QString WhyNotWritten(const AnsiString& fileName, int error)
{
    const QString name = ToUnicode(fileName);
    const QByteArray path = QFile::encodeName(name);
    // The file's folder: the working folder, or one named within it.
    QString folderPath = WorkingFolderPath();
    QByteArray folderOnHost(".");
    if (const qsizetype slash = name.lastIndexOf(u'/'); slash >= 0) {
        const QString within = slash == 0 ? QStringLiteral("/") : name.left(slash);
        folderOnHost = QFile::encodeName(within);
        folderPath = name.startsWith(u'/') ? within : folderPath + u'/' + within;
    }
    const QString folder =
        QStringLiteral("。") + Format(QStringLiteral("フォルダー %s"), QDir::toNativeSeparators(folderPath));
    struct stat there {};
    struct stat target {};
    const bool taken = ::lstat(path.constData(), &there) == 0;
    const bool ownFile = ::stat(path.constData(), &target) == 0 && S_ISREG(target.st_mode)
                         && target.st_uid == ::geteuid();
    switch (error) {
    case ENOENT:
        if (WorkingFolderGone())
            return folder + QStringLiteral(" はもうありません (削除されたか、移されました)。同じ場所にフォルダーを作り直すと、そこに保存します");
        break;
    case EISDIR:
        return folder
               + Format(QStringLiteral(" に %s という名前のフォルダーがあります。そのフォルダーを移すか、名前を変えてください"),
                        name);
    case ENAMETOOLONG:
        return QStringLiteral("。名前が長すぎます。ファイル名は 255 バイト (数字なら 251 文字) までです");
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // past the largest file the user may write
        return folder + QStringLiteral(" のディスクに空きがありません。空きを作ってください");
    case EROFS:
        return folder + QStringLiteral(" は読み取り専用のため、書き込めません");
    case EIO:
        return folder + QStringLiteral(" のディスクに書き込めません");
    case EACCES:
    case EPERM:
    case EINVAL:
        if (::access(folderOnHost.constData(), W_OK | X_OK) != 0)
            return folder + QStringLiteral(" は書き込みが禁止されています。書き込みを許可してください");
        if (ownFile && ::access(path.constData(), W_OK) != 0)
            return folder + Format(QStringLiteral(" の %s は書き込みが禁止されています"), name)
                   + Format(QStringLiteral("。%s を消すか、書き込みを許可してください"), name);
        if (taken && !ownFile)
            return folder + Format(QStringLiteral(" の %s はほかのユーザーのファイルのため、置き換えられません"), name);
        // The folder takes files, but not by this name: a file system that
        // holds no such name (a FAT driver refusing non-ASCII names answers
        // EPERM, one refusing a character EINVAL).
        if (error != EACCES)
            return folder + Format(QStringLiteral(" のディスクは %s という名前のファイルを作れません"), name);
        break;
    default:
        break;
    }
    return folder + QStringLiteral(" に書き込めるか確かめてください");
}
