#include "SaveFile.h"

#include "Fd.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

// Whether the name in the folder is a regular file of the user's own holding
// exactly bytes: another user's file, whatever it holds, is theirs to change.
bool holdsExactly(int folder, const char* name, std::string_view bytes)
{
    const Fd file(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || info.st_size != off_t(bytes.size()))
        return false;
    std::string held;
    return ReadUpTo(file.get(), bytes.size(), bytes.size(), held) && held == bytes;
}

constexpr char kPrefix[] = ".soinsu-";
constexpr char kSuffix[] = ".tmp";
constexpr std::size_t kHexDigits = 16;
constexpr std::size_t kNameSize = sizeof kPrefix - 1 + kHexDigits + sizeof kSuffix; // with its NUL
// A temporary file this old belongs to no save still running.
constexpr std::time_t kStaleSeconds = 10 * 60;
// At most this many are removed in one run, and at most so many names of
// the folder looked at, so that a folder full of them, or of anything else,
// cannot hold up a press; a later run removes more.
constexpr int kMostRemovedPerRun = 100;
constexpr int kMostLookedAtPerRun = 1000;

// A fresh hidden name: 64 random bits, so no one can guess it beforehand,
// and short, so that a report of the longest valid name can be replaced.
bool temporaryName(char (&name)[kNameSize])
{
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != ssize_t(sizeof bits))
        return false;
    std::snprintf(name, sizeof name, "%s%016llx%s", kPrefix, static_cast<unsigned long long>(bits), kSuffix);
    return true;
}

bool isTemporaryName(const char* name)
{
    const std::size_t length = std::strlen(name);
    if (length != kNameSize - 1 || std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0
        || std::strcmp(name + length - (sizeof kSuffix - 1), kSuffix) != 0)
        return false;
    for (std::size_t i = sizeof kPrefix - 1; i < sizeof kPrefix - 1 + kHexDigits; ++i) {
        if (!std::strchr("0123456789abcdef", name[i]))
            return false;
    }
    return true;
}

// Whether this run of the program has swept the folder already.
bool sweptBefore(int folder)
{
    static std::set<std::pair<dev_t, ino_t>> swept;
    struct stat self {};
    return ::fstat(folder, &self) != 0 || !swept.insert({self.st_dev, self.st_ino}).second;
}

} // namespace

int RemoveLeftovers(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return 0; // a folder the user may not list keeps them
    }
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    int lookedAt = 0;
    while (lookedAt++ < kMostLookedAtPerRun) {
        const dirent* entry = ::readdir(entries);
        if (!entry)
            break;
        struct stat file {};
        if (isTemporaryName(entry->d_name) && ::fstatat(folder, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(file.st_mode) && file.st_uid == ::geteuid() && now - file.st_mtime >= kStaleSeconds
            && ::unlinkat(folder, entry->d_name, 0) == 0 && ++removed == kMostRemovedPerRun)
            break;
    }
    ::closedir(entries);
    return removed;
}

SaveResult SaveFileDurably(const QByteArray& path, std::string_view bytes, int* error)
{
    int ignored = 0;
    int& why = error ? *error : ignored;
    why = 0;
    // The error of the call that failed, kept before anything else can
    // change errno.
    const auto failed = [&why](SaveResult result, int cause = errno) {
        why = cause;
        return result;
    };
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folderName = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray base = path.mid(slash + 1);

    // Every step below names files relative to this one folder. A folder the
    // user may write but not read is still reached, and synced through its
    // file system instead.
    bool folderReadable = true;
    int opened = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0 && errno == EACCES) {
        folderReadable = false;
        opened = ::open(folderName.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    const Fd folder(opened);
    if (folder.get() < 0)
        return failed(SaveResult::CannotCreate);
    if (folderReadable && !sweptBefore(folder.get()))
        RemoveLeftovers(folder.get());

    // A folder, or a file the user made read-only, is not replaced. A file of
    // the user's own keeps its permissions; a new one, or one that was
    // another's, has those of any new file.
    struct stat existing {};
    const bool exists = ::fstatat(folder.get(), base.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failed(SaveResult::CannotCreate, EISDIR);
    const bool ownFile = exists && S_ISREG(existing.st_mode) && existing.st_uid == ::geteuid();
    if (exists && S_ISREG(existing.st_mode) && ::faccessat(folder.get(), base.constData(), W_OK, AT_EACCESS) != 0)
        return failed(SaveResult::CannotCreate);

    // A fresh name that must not exist: what anyone put in the folder
    // beforehand is never opened. A clash only means another try.
    char temporary[kNameSize];
    int created = -1;
    for (int attempt = 0; created < 0 && attempt < 16; ++attempt) {
        if (!temporaryName(temporary))
            return failed(SaveResult::CannotCreate);
        // Until its permissions are set, a file that is to keep them is the
        // user's alone. O_EXCL is what refuses anything already at the name,
        // a symbolic link included; O_NOFOLLOW changes nothing beside it and
        // is kept to say so to the reader.
        created = ::openat(folder.get(), temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           ownFile ? 0600 : 0666);
        if (created < 0 && errno != EEXIST)
            return failed(SaveResult::CannotCreate);
    }
    const Fd file(created);
    if (file.get() < 0)
        return failed(SaveResult::CannotCreate, EEXIST);
    const auto discard = [&](SaveResult result) {
        const int cause = errno;
        ::unlinkat(folder.get(), temporary, 0);
        return failed(result, cause);
    };
    if (ownFile && ::fchmod(file.get(), existing.st_mode & 0777) != 0)
        return discard(SaveResult::CannotCreate);

    // Only bytes the disk has confirmed are renamed into place; a file that
    // took the old one's permissions has them confirmed too (fsync: the
    // mode is not data, and fdatasync may leave it behind).
    if (!writeAll(file.get(), bytes) || (ownFile ? ::fsync(file.get()) : ::fdatasync(file.get())) != 0)
        return discard(SaveResult::WriteFailed);
    if (::renameat(folder.get(), temporary, folder.get(), base.constData()) != 0)
        return discard(SaveResult::CannotCreate); // a name too long, or not the user's to replace

    // From here on the name holds the new file: a failure no longer leaves
    // the old one, it only leaves the save unconfirmed.
    // The rename reaches the disk with the folder. Some file systems cannot
    // sync a folder (EINVAL) and keep their metadata safe by other means.
    const int synced = folderReadable ? ::fsync(folder.get()) : ::syncfs(file.get());
    if (synced != 0 && errno != EINVAL)
        return failed(SaveResult::Unconfirmed);
    // In a folder others may write to, another file may have been renamed
    // over ours meanwhile: the name must hold the very file written, or one
    // with exactly its bytes (another instance saving the same table at the
    // same moment).
    struct stat written {};
    struct stat named {};
    if (::fstat(file.get(), &written) != 0
        || ::fstatat(folder.get(), base.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return SaveResult::Unconfirmed;
    if ((written.st_dev != named.st_dev || written.st_ino != named.st_ino)
        && !holdsExactly(folder.get(), base.constData(), bytes))
        return SaveResult::Unconfirmed;
    return SaveResult::Saved;
}
