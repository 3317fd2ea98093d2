// What a file is, and what tells that it changed: its size and its time of
// last writing, as each system keeps it (nanoseconds on POSIX, 100 ns steps
// on Windows). A read that finds either changed between its start and its
// end may mix two texts, and says so.
#ifndef TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_STAMP_H
#define TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_STAMP_H

#include <cstdint>

namespace platform {

enum class FileKind { Regular, Folder, Other };  // Other: a device, a pipe

struct FileStamp {
    bool known = false;  // false: the system could not say
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    std::int64_t writeSeconds = 0;
    std::int64_t writeFraction = 0;  // within the second, in the system's own steps

    // Changed, or unknown on either side: a file that cannot be asked is
    // taken to have changed.
    bool differsFrom(const FileStamp& other) const {
        return !known || !other.known || size != other.size || writeSeconds != other.writeSeconds ||
               writeFraction != other.writeFraction;
    }
};

}  // namespace platform

#endif
