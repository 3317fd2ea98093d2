// The file tarnread reads, on Linux and macOS: pread at any offset, from
// any thread.
//
// Read with pread into the rule's windows, never mapped: a file that another
// program shortens while it is read gives short reads, not SIGBUS.
#ifndef TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_SOURCE_POSIX_H
#define TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_SOURCE_POSIX_H

#include "file_stamp.h"
#include "table.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Files of 2 GB and more: on 32-bit systems off_t is 64 bits wide only when
// the build asks for it (-D_FILE_OFFSET_BITS=64, which every build here
// gives); without it they would fail to open, or offsets would wrap.
static_assert(sizeof(off_t) >= 8, "build with -D_FILE_OFFSET_BITS=64: files over 2 GB need a 64-bit off_t");

class FileSource : public tarnsplit::table::Source {
public:
    FileSource() = default;
    // Takes over fd, which it closes.
    explicit FileSource(int fd) : fd_(fd) {}
    ~FileSource() override {
        if (fd_ >= 0) ::close(fd_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // Opens path to read: false, with errno's reason in error(), where it
    // cannot. Not blocking: opening a FIFO would wait for a writer.
    bool open(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        error_ = fd_ < 0 ? errno : 0;
        return fd_ >= 0;
    }
    int error() const { return error_; }

    std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
        for (;;) {
            const ssize_t got = ::pread(fd_, buffer, n, static_cast<off_t>(offset));
            if (got >= 0 || errno != EINTR) return got;
        }
    }

    std::uint64_t size() override {
        struct stat status;
        return ::fstat(fd_, &status) == 0 && status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    }

    // What the open file is now.
    platform::FileStamp stamp() const {
        platform::FileStamp stamp;
        struct stat status;
        if (::fstat(fd_, &status) != 0) return stamp;
        stamp.known = true;
        stamp.kind = S_ISREG(status.st_mode)   ? platform::FileKind::Regular
                     : S_ISDIR(status.st_mode) ? platform::FileKind::Folder
                                               : platform::FileKind::Other;
        stamp.size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
#if defined(__APPLE__)
        stamp.writeSeconds = status.st_mtimespec.tv_sec;
        stamp.writeFraction = status.st_mtimespec.tv_nsec;
#else
        stamp.writeSeconds = status.st_mtim.tv_sec;
        stamp.writeFraction = status.st_mtim.tv_nsec;
#endif
        return stamp;
    }

private:
    int fd_ = -1;
    int error_ = 0;
};

#endif
