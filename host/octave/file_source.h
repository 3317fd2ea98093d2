// A file as the table rule reads it: pread at any offset, from any thread.
//
// Read with pread into the rule's windows, never mapped: a file that another
// program shortens while it is read gives short reads, not SIGBUS.
#ifndef TARNSPLIT_HOST_OCTAVE_FILE_SOURCE_H
#define TARNSPLIT_HOST_OCTAVE_FILE_SOURCE_H

#include "table.h"

#include <cerrno>
#include <cstdint>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Files of 2 GB and more: on 32-bit systems off_t is 64 bits wide only when
// the build asks for it (-D_FILE_OFFSET_BITS=64, which every build here
// gives); without it they would fail to open, or offsets would wrap.
static_assert(sizeof(off_t) >= 8, "build with -D_FILE_OFFSET_BITS=64: files over 2 GB need a 64-bit off_t");

class FileSource : public tarnsplit::table::Source {
public:
    // Takes over fd, which it closes.
    explicit FileSource(int fd) : fd_(fd) {}
    ~FileSource() override { ::close(fd_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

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

private:
    int fd_;
};

#endif
