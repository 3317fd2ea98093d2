// The file tarnwrite writes, left as it was on any failure, on each system
// (platform/):
//
//   class FileTarget : public tarnsplit::write::Output {
//   public:
//       enum class Failure { None, Open, Folder, Write };
//       bool open(const std::string& path, bool append);  // UTF-8 name
//       void interruptWith(tarnsplit::parallel::Interrupt*);
//       void sync(bool on);            // forced to the disk at commit
//       bool empty() const;            // appending: the file held nothing
//       bool lastLineOpen() const;     // appending: its last line has no end
//       bool write(const char* bytes, std::size_t size) override;
//       bool commit();                 // the text made the file's, or the old file kept
//       void abandon();                // everything undone (the destructor's, uncommitted)
//       Failure failure() const;
//       int error() const;             // errno values on every system
//   };
#ifndef TARNSPLIT_HOST_OCTAVE_FILE_TARGET_H
#define TARNSPLIT_HOST_OCTAVE_FILE_TARGET_H

#ifdef _WIN32
#include "file_target_windows.h"
#else
#include "file_target_posix.h"
#endif

#endif
