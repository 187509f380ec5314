#include "Folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

WorkingFolder* current = nullptr;

// The current directory's path as the user reached it (the shell's PWD
// where that still names it, else the path the system gives), however
// long; or, where the system cannot tell it (the folder deleted, perhaps
// made again since the shell went there), the shell's PWD when it names a
// folder; empty when there is neither.
QByteArray currentPath()
{
    const std::unique_ptr<char, decltype(&std::free)> path(::get_current_dir_name(), &std::free);
    if (path)
        return QByteArray(path.get());
    const char* shell = std::getenv("PWD");
    struct stat there {};
    return shell && shell[0] == '/' && ::stat(shell, &there) == 0 && S_ISDIR(there.st_mode) ? QByteArray(shell)
                                                                                              : QByteArray();
}

// What stands at a path, as the working folder's owner sees it.
enum class AtPath { Nothing, OwnFolder, OthersFolder, NotAFolder };

// Opens the folder at path when it is the user's own: a folder the user
// owns, not reached through a link; or a link the user owns to a folder the
// user owns, the link still the same once the folder is open. The
// descriptor, or -1 with what stands there instead.
int openOwnFolder(const QByteArray& path, AtPath& found)
{
    found = AtPath::Nothing;
    struct stat link {};
    if (path.isEmpty() || ::lstat(path.constData(), &link) != 0)
        return -1;
    found = AtPath::NotAFolder;
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (S_ISLNK(link.st_mode)) {
        if (link.st_uid != ::geteuid()) {
            found = AtPath::OthersFolder;
            return -1;
        }
    } else if (S_ISDIR(link.st_mode)) {
        flags |= O_NOFOLLOW;
    } else {
        return -1;
    }
    const int folder = ::open(path.constData(), flags);
    struct stat opened {};
    struct stat again {};
    if (folder < 0 || ::fstat(folder, &opened) != 0 || !S_ISDIR(opened.st_mode)) {
        if (folder >= 0)
            ::close(folder);
        return -1;
    }
    // A link swapped for another between the look and the open (another
    // user may rename in a group folder) is not the one that was checked.
    const bool sameLink = ::lstat(path.constData(), &again) == 0 && again.st_dev == link.st_dev
                          && again.st_ino == link.st_ino && again.st_uid == link.st_uid;
    if (opened.st_uid != ::geteuid() || !sameLink) {
        ::close(folder);
        found = AtPath::OthersFolder;
        return -1;
    }
    found = AtPath::OwnFolder;
    return folder;
}

AtPath whatStandsAt(const QByteArray& path)
{
    AtPath found = AtPath::Nothing;
    if (const int folder = openOwnFolder(path, found); folder >= 0)
        ::close(folder);
    return found;
}

} // namespace

WorkingFolder::WorkingFolder()
    : startedIn_(currentPath())
    , previous_(current)
{
    current = this;
}

WorkingFolder::~WorkingFolder()
{
    if (current == this)
        current = previous_;
}

const WorkingFolder* WorkingFolder::Current()
{
    return current;
}

void WorkingFolder::FindAgain()
{
    if (!Gone())
        return;
    AtPath found = AtPath::Nothing;
    const int folder = openOwnFolder(startedIn_, found);
    if (folder < 0)
        return;
    enterError_ = ::fchdir(folder) == 0 ? 0 : errno;
    ::close(folder);
}

bool WorkingFolder::Gone()
{
    struct stat here {};
    return ::stat(".", &here) != 0 || here.st_nlink == 0;
}

QString WorkingFolder::Path() const
{
    QByteArray path = Gone() ? QByteArray() : currentPath();
    // A path the system cannot tell (past PATH_MAX, below a folder the user
    // may not read): the one it started in.
    if (path.isEmpty())
        path = startedIn_;
    return QFile::decodeName(path.isEmpty() ? QByteArray(".") : path);
}

QString WorkingFolder::EnterError() const
{
    return enterError_ != 0 ? QString::fromLocal8Bit(std::strerror(enterError_)) : QString();
}

WriteTrouble WorkingFolder::WhyGone() const
{
    switch (whatStandsAt(startedIn_)) {
    case AtPath::OthersFolder:
        return WriteTrouble::GoneOthersInItsPlace;
    case AtPath::NotAFolder:
        return WriteTrouble::GoneNotAFolderInItsPlace;
    case AtPath::OwnFolder:
        if (enterError_ != 0)
            return WriteTrouble::GoneMadeAgainNotEntered;
        break;
    case AtPath::Nothing:
        break;
    }
    return WriteTrouble::Gone;
}

void FindWorkingFolderAgain()
{
    if (current)
        current->FindAgain();
}

WriteTrouble WhyNotWrittenCause(const AnsiString& fileName, int error)
{
    const QString name = ToUnicode(fileName);
    const QByteArray path = HostPath(fileName);
    // The file's folder: the working folder, or one named within it.
    QByteArray folder(".");
    if (const qsizetype slash = name.lastIndexOf(u'/'); slash >= 0)
        folder = QFile::encodeName(slash == 0 ? QStringLiteral("/") : name.left(slash));
    const WorkingFolder* const working = WorkingFolder::Current();
    struct stat there {};
    struct stat target {};
    const bool taken = ::lstat(path.constData(), &there) == 0;
    const bool ownFile = ::stat(path.constData(), &target) == 0 && S_ISREG(target.st_mode)
                         && target.st_uid == ::geteuid();
    switch (error) {
    case ENOENT:
        if (working && WorkingFolder::Gone())
            return working->WhyGone();
        break;
    case EISDIR:
        return WriteTrouble::NameIsAFolder;
    case ENAMETOOLONG:
        return WriteTrouble::NameTooLong;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // past the largest file the user may write
        return WriteTrouble::DiskFull;
    case EROFS:
        return WriteTrouble::ReadOnlyMedium;
    case EIO:
        return WriteTrouble::DiskFailed;
    case EACCES:
    case EPERM:
    case EINVAL:
        if (::access(folder.constData(), W_OK | X_OK) != 0)
            return WriteTrouble::FolderNotWritable;
        if (ownFile && ::access(path.constData(), W_OK) != 0)
            return WriteTrouble::OwnFileReadOnly;
        if (taken && !ownFile)
            return WriteTrouble::OthersFile;
        // The folder takes files, but not by this name: a file system that
        // holds no such name (a FAT driver refusing non-ASCII names answers
        // EPERM, one refusing a character EINVAL).
        if (error != EACCES)
            return WriteTrouble::NameRefused;
        break;
    default:
        break;
    }
    return WriteTrouble::Other;
}

QString WhyNotWrittenWords(WriteTrouble trouble, const QString& folderPath, const QString& name,
                           const QString& detail)
{
    // Starting again where the user's own files are is always possible:
    // the menu's entry starts in the user's documents folder.
    const QString startAgain =
        QStringLiteral("。自分のフォルダーで起動し直してください (メニューの「素因数分解」からなら、ドキュメントの中の自分のフォルダーで起動します)");
    QString what; // what follows the folder's name
    switch (trouble) {
    case WriteTrouble::NameTooLong:
        // Of the name alone: no folder named.
        return QStringLiteral("。名前が長すぎます。ファイル名は 255 バイト (数字なら 251 文字) までです");
    case WriteTrouble::Gone:
        what = QStringLiteral(" はもうありません (削除されたか、移されました)。同じ場所にフォルダーを作り直すと、そこに保存します");
        break;
    case WriteTrouble::GoneOthersInItsPlace:
        what = QStringLiteral(" は削除され、同じ場所にあるのは別のユーザーのフォルダーかリンクのため、使いません") + startAgain;
        break;
    case WriteTrouble::GoneNotAFolderInItsPlace:
        what = QStringLiteral(" は削除され、同じ場所にはフォルダーではないものがあります") + startAgain;
        break;
    case WriteTrouble::GoneMadeAgainNotEntered:
        what = QStringLiteral(" は作り直されましたが、移れません")
               + (detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail)) + startAgain;
        break;
    case WriteTrouble::NameIsAFolder:
        what = Format(QStringLiteral(" に %s という名前のフォルダーがあります。そのフォルダーを移すか、名前を変えてください"), name);
        break;
    case WriteTrouble::DiskFull:
        what = QStringLiteral(" のディスクに空きがありません。空きを作ってください");
        break;
    case WriteTrouble::ReadOnlyMedium:
        what = QStringLiteral(" は読み取り専用のため、書き込めません");
        break;
    case WriteTrouble::DiskFailed:
        what = QStringLiteral(" のディスクに書き込めません");
        break;
    case WriteTrouble::FolderNotWritable:
        what = QStringLiteral(" は書き込みが禁止されています。書き込みを許可してください");
        break;
    case WriteTrouble::OwnFileReadOnly:
        what = Format(QStringLiteral(" の %s は書き込みが禁止されています"), name)
               + Format(QStringLiteral("。%s を消すか、書き込みを許可してください"), name);
        break;
    case WriteTrouble::OthersFile:
        what = Format(QStringLiteral(" の %s はほかのユーザーのファイルのため、置き換えられません"), name);
        break;
    case WriteTrouble::NameRefused:
        what = Format(QStringLiteral(" のディスクは %s という名前のファイルを作れません"), name);
        break;
    case WriteTrouble::Other:
        what = QStringLiteral(" に書き込めるか確かめてください");
        break;
    }
    return QStringLiteral("。") + Format(QStringLiteral("フォルダー %s"), QDir::toNativeSeparators(folderPath)) + what;
}

QString WhyNotWritten(const AnsiString& fileName, int error)
{
    const QString name = ToUnicode(fileName);
    // The file's folder: the working folder, or one named within it.
    const WorkingFolder* const working = WorkingFolder::Current();
    QString folderPath = working ? working->Path() : QDir::currentPath();
    if (const qsizetype slash = name.lastIndexOf(u'/'); slash >= 0) {
        const QString within = slash == 0 ? QStringLiteral("/") : name.left(slash);
        folderPath = name.startsWith(u'/') ? within : folderPath + u'/' + within;
    }
    return WhyNotWrittenWords(WhyNotWrittenCause(fileName, error), folderPath, name,
                              working ? working->EnterError() : QString());
}
