// A file as the table rule reads it, on each system (platform/):
//
//   class FileSource : public tarnsplit::table::Source {
//   public:
//       bool open(const std::string& path);  // UTF-8 name; false: error() says why (errno values)
//       int error() const;
//       std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override;  // any thread
//       std::uint64_t size() override;
//       platform::FileStamp stamp() const;  // kind, size, time of writing: the change check
//   };
//
// Never mapped: a file that another program shortens while it is read
// gives short reads, not a fault.
#ifndef TARNSPLIT_HOST_OCTAVE_FILE_SOURCE_H
#define TARNSPLIT_HOST_OCTAVE_FILE_SOURCE_H

#ifdef _WIN32
#include "file_source_windows.h"
#else
#include "file_source_posix.h"
#endif

#endif
