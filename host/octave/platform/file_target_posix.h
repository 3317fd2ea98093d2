// The file tarnwrite writes, on Linux and macOS, left as it was on any
// failure.
//
// A new text replaces a file only once it is complete: it is written beside
// the file under a hidden temporary name (same folder, so same file system;
// the file's name cut short where both would pass the folder's name limit)
// and renamed over it, which readers see happen at once; a failure removes
// the temporary file. Appending writes at the file's end and, on failure,
// cuts the file back to its old length (or removes it, if the call made
// it). A target that exists but is no regular file (a device, a pipe) is
// written straight into: there is nothing to keep; its writes wait without
// blocking, asking the interrupt between waits, so that Ctrl-C ends a write
// into a pipe nobody reads. A replaced file keeps its permissions and,
// where allowed, its owner (never its set-user or set-group bit when the
// owner could not be kept); the temporary file is its owner's alone until
// then. One that may not be written is refused. A link is followed to the
// file it names, made there if missing.
//
// What survives: a failure of the call or of the process leaves the old
// file. A power cut or a crash of the system may leave neither text unless
// sync() is asked for: then the new text is forced to the disk before the
// rename and the folder's entry after it, at some milliseconds a call.
#ifndef TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_TARGET_POSIX_H
#define TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_TARGET_POSIX_H

#include "background_close.h"
#include "file_target_common.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

class FileTarget : public FileTargetCommon {
public:
    FileTarget() = default;
    FileTarget(const FileTarget&) = delete;
    FileTarget& operator=(const FileTarget&) = delete;
    ~FileTarget() override { abandon(); }

    // Opens path for a new text (append false) or to write at its end.
    bool open(const std::string& path, bool append) {
        if (path.empty()) return fail(Failure::Open, ENOENT);
        path_ = followLinks(path);
        return append ? openToAppend() : openToReplace();
    }

    bool write(const char* bytes, std::size_t size) override {
        while (size > 0) {
            const ssize_t done = ::write(fd_, bytes, size);
            if (done < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                    if (interrupt_ && interrupt_->requested()) return fail(Failure::Write, EINTR);
                    if (errno != EINTR) {
                        pollfd ready{fd_, POLLOUT, 0};
                        ::poll(&ready, 1, 50);
                    }
                    continue;
                }
                return fail(Failure::Write, errno);
            }
            if (done == 0) return fail(Failure::Write, ENOSPC);
            bytes += done;
            size -= static_cast<std::size_t>(done);
        }
        return true;
    }

    // Makes the text the file's: false (and the file as it was) on failure.
    bool commit() {
        if (sync_ && !device_ && ::fsync(fd_) != 0) {
            const int reason = errno;
            abandon();
            return fail(Failure::Write, reason);
        }
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {  // a network file system may tell of a full disk only here
            const int reason = errno;
            abandon();
            return fail(Failure::Write, reason);
        }
        const bool renamed = !temporary_.empty();
        if (renamed && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
            const int reason = errno;
            abandon();
            return fail(Failure::Write, reason);
        }
        temporary_.clear();
        committed_ = true;
        if (old_ >= 0) BackgroundClose::hand(old_);  // the replaced file's blocks are freed there
        old_ = -1;
        // The rename, or the new name, is the folder's to keep. Too late to
        // undo: a failure here leaves the new text in place, as said.
        if (sync_ && !device_ && (renamed || created_)) syncFolder();
        return true;
    }

    // Undoes everything open() and write() did. Called by the destructor
    // when commit() was not.
    void abandon() {
        if (committed_ || abandoned_) return;
        abandoned_ = true;
        if (appending_ && (created_ || lengthRead_)) {
            // Only a file this call opened: one it could not open is
            // another's, whatever its length now. If this fails too,
            // nothing more can be done: the failure the caller reports
            // stands.
            const int undone = created_ ? ::unlink(path_.c_str())
                               : fd_ >= 0 ? ::ftruncate(fd_, static_cast<off_t>(oldLength_))
                                          : ::truncate(path_.c_str(), static_cast<off_t>(oldLength_));
            static_cast<void>(undone);
        }
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (old_ >= 0) ::close(old_);  // it keeps its name: nothing to free
        old_ = -1;
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        temporary_.clear();
    }

private:
    // The file a path names, its links followed (40 at most, as the system
    // does), whether or not it exists: a link whose file is missing names
    // the file to make.
    static std::string followLinks(std::string path) {
        for (int hops = 0; hops < 40; ++hops) {
            struct stat status;
            if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
            std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1, '\0');
            const ssize_t n = ::readlink(path.c_str(), &target[0], target.size());
            if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return path;  // changed meanwhile: let open() tell
            target.resize(static_cast<std::size_t>(n));
            const std::size_t slash = path.rfind('/');
            path = target[0] == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
        }
        return path;  // a loop: open() fails with ELOOP
    }

    // The longest name the folder takes (NAME_MAX where the system does
    // not say).
    static std::size_t nameMost(const std::string& folder) {
        const long most = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
        return most > 0 ? static_cast<std::size_t>(most) : NAME_MAX;
    }

    // name cut to at most n bytes, never within a UTF-8 character: the
    // temporary name adds its own bytes to the file's, and a name near the
    // limit must still be replaceable.
    static std::string shortened(const std::string& name, std::size_t n) {
        if (name.size() <= n) return name;
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
        return name.substr(0, n);
    }

    void syncFolder() {
        const std::size_t slash = target_.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        (void)::fsync(fd);
        ::close(fd);
    }

    bool openToReplace() {
        target_ = path_;  // a link stays a link: the file it names is replaced
        struct stat status;
        const bool exists = ::stat(target_.c_str(), &status) == 0;
        if (exists && S_ISDIR(status.st_mode)) return fail(Failure::Folder, EISDIR);
        // A file its owner made read-only stays unwritten, as an open for
        // writing would leave it: the rename alone would not ask.
        if (exists && ::access(target_.c_str(), W_OK) != 0) return fail(Failure::Open, errno);
        if (exists && !S_ISREG(status.st_mode)) return openDevice(target_);
        const std::size_t slash = target_.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
        static std::atomic<unsigned> made{0};
        const std::size_t most = nameMost(folder);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string tail = ".tarnwrite-" + std::to_string(::getpid()) + "-" + std::to_string(made.fetch_add(1));
            temporary_ = folder + "." + shortened(name, most - std::min(most, tail.size() + 1)) + tail;
            // 0666 less the umask, as any new file; a replaced file keeps its
            // mode, given below: until then the text is its owner's alone.
            fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
            if (fd_ >= 0) break;
            if (errno != EEXIST) {
                temporary_.clear();
                return fail(Failure::Open, errno);
            }
        }
        if (fd_ < 0) {
            temporary_.clear();
            return fail(Failure::Open, EEXIST);
        }
        if (exists) {
#ifdef O_PATH
            // Held across the rename, which then does not free the old
            // file's blocks; commit() has them freed on another thread.
            old_ = ::open(target_.c_str(), O_PATH | O_CLOEXEC);
#endif
            // The new file is the old one's: its owner and group where this
            // process may give them (root may), and its permissions.
            const bool owned = ::fchown(fd_, status.st_uid, status.st_gid) == 0;
            // Set-user and set-group bits only where the owner is the old one.
            (void)::fchmod(fd_, status.st_mode & (owned ? 07777 : 01777));
        }
        return true;
    }

    // A device or a pipe, written straight into. Opened without waiting: a
    // pipe that nobody reads would hold the call, and the host, for ever
    // (ENXIO instead); once open, write() waits for it in polls that the
    // interrupt can end.
    bool openDevice(const std::string& path) {
        device_ = true;
        fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return fail(Failure::Open, errno);
        return true;
    }

    bool openToAppend() {
        struct stat status;
        if (::stat(path_.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
            return openDevice(path_);  // nothing to cut back
        appending_ = true;
        // Read too, when allowed, to see how the file ends.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0 && errno == EACCES) fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0 && errno == ENOENT) {
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            created_ = fd_ >= 0;
        }
        if (fd_ < 0) return fail(errno == EISDIR ? Failure::Folder : Failure::Open, errno);
        if (::fstat(fd_, &status) != 0) return fail(Failure::Open, errno);
        oldLength_ = static_cast<std::uint64_t>(status.st_size);
        lengthRead_ = true;
        char last = '\n';  // a file that may not be read is taken to end its last line
        if (oldLength_ > 0 && ::pread(fd_, &last, 1, static_cast<off_t>(oldLength_ - 1)) == 1)
            lastLineOpen_ = last != '\n' && last != '\r';
        if (::lseek(fd_, 0, SEEK_END) < 0) return fail(Failure::Open, errno);
        return true;
    }

    std::string path_;
    std::string target_;       // the file itself, links followed
    std::string temporary_;    // while it exists
    int fd_ = -1;
    int old_ = -1;             // the file replaced, held open until the rename is done
};

#endif
