#include "SaveFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a file descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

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

// The temporary file of a save: hidden, in the target's folder, and named by
// a hash of the target's name, so it is never longer than a valid name and
// the next save of the same file takes over what a killed save left behind.
QByteArray temporaryName(const QByteArray& folder, const QByteArray& base)
{
    std::uint64_t hash = 14695981039346656037u; // 64-bit FNV-1a
    for (const char c : base)
        hash = (hash ^ std::uint8_t(c)) * 1099511628211u;
    char name[40];
    std::snprintf(name, sizeof name, "/.soinsu-%016llx.tmp", static_cast<unsigned long long>(hash));
    return folder + name;
}

// Opens the temporary file for this save alone: another program saving the
// same file at the same moment holds its lock until it has renamed it.
int openTemporary(const QByteArray& name, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0)
            return -1;
        ::flock(fd, LOCK_EX); // a file system without locks saves unlocked
        struct stat held {}, named {};
        const bool stillNamed = ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
        if (stillNamed && ::ftruncate(fd, 0) == 0)
            return fd;
        ::close(fd); // renamed away by the other save meanwhile: start again
    }
    return -1;
}

// Where the folder lets no temporary file be made, the existing file is
// overwritten in place, as a plain save would: a failure then leaves it as
// far as it was written.
SaveResult overwriteInPlace(const QByteArray& path, std::string_view bytes)
{
    const Fd file(::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (file.get() < 0)
        return SaveResult::CannotCreate;
    if (!writeAll(file.get(), bytes) || ::fdatasync(file.get()) != 0)
        return SaveResult::WriteFailed;
    return SaveResult::Saved;
}

} // namespace

SaveResult SaveFileDurably(const QByteArray& path, std::string_view bytes)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray temporary = temporaryName(folder, path.mid(slash + 1));

    // A folder, or a file the user made read-only, is not replaced.
    struct stat existing {};
    const bool exists = ::stat(path.constData(), &existing) == 0;
    if (exists && (S_ISDIR(existing.st_mode) || ::access(path.constData(), W_OK) != 0))
        return SaveResult::CannotCreate;

    const mode_t mode = exists ? existing.st_mode & 07777 : 0666;
    const Fd file(openTemporary(temporary, mode));
    if (file.get() < 0) {
        if (exists && (errno == EACCES || errno == EPERM))
            return overwriteInPlace(path, bytes);
        return SaveResult::CannotCreate;
    }
    if (exists)
        ::fchmod(file.get(), mode); // a left-over temporary file keeps its own mode otherwise

    // Only bytes the disk has confirmed are renamed into place.
    if (!writeAll(file.get(), bytes) || ::fdatasync(file.get()) != 0) {
        ::unlink(temporary.constData());
        return SaveResult::WriteFailed;
    }
    if (::rename(temporary.constData(), path.constData()) != 0) {
        ::unlink(temporary.constData());
        return SaveResult::CannotCreate; // a name too long, or a folder put there meanwhile
    }
    // The rename itself reaches the disk with the folder.
    const Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0 && ::fsync(dir.get()) != 0 && errno != EINVAL)
        return SaveResult::WriteFailed;
    return SaveResult::Saved;
}
