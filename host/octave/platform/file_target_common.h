// What both sides of FileTarget (file_target_posix.h, file_target_windows.h)
// keep alike: why a call failed (errno values on every system, the first
// failure kept), the caller's settings, and what an append found.
#ifndef TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_TARGET_COMMON_H
#define TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_TARGET_COMMON_H

#include "threads.h"
#include "write_table.h"

#include <cstdint>

class FileTargetCommon : public tarnsplit::write::Output {
public:
    // Why open() or commit() failed: errno-style reason in error().
    enum class Failure { None, Open, Folder, Write };

    // Asked between waits on a pipe or a device that takes no more (and,
    // on Windows, between tries of a rename over a file held open).
    void interruptWith(tarnsplit::parallel::Interrupt* interrupt) { interrupt_ = interrupt; }

    // Forces the text, and the folder's entry for it, to the disk at commit.
    void sync(bool on) { sync_ = on; }

    // For appending: whether the file held nothing, and whether its last
    // line is still open (no line end), so that a row would join it.
    bool empty() const { return oldLength_ == 0; }
    bool lastLineOpen() const { return lastLineOpen_; }

    Failure failure() const { return failure_; }
    int error() const { return error_; }

protected:
    // Keeps the first failure: what followed from it says less.
    bool fail(Failure failure, int error) {
        if (failure_ == Failure::None) {
            failure_ = failure;
            error_ = error;
        }
        return false;
    }

    tarnsplit::parallel::Interrupt* interrupt_ = nullptr;
    bool sync_ = false;
    bool appending_ = false;
    bool lengthRead_ = false;  // appending: the file was opened and its length read, which an undo cuts back to
    bool device_ = false;
    bool created_ = false;
    bool committed_ = false;
    bool abandoned_ = false;
    bool lastLineOpen_ = false;
    std::uint64_t oldLength_ = 0;
    Failure failure_ = Failure::None;
    int error_ = 0;
};

#endif
