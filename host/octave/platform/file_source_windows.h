// The file tarnread reads, on Windows: ReadFile at an offset given with
// each call (no shared file position), from any thread.
//
// Read into the rule's windows, never mapped, as on POSIX: a file that
// another program shortens while it is read gives short reads, and other
// programs may go on reading, writing, renaming or deleting it meanwhile
// (the change check then tells).
#ifndef TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_SOURCE_WINDOWS_H
#define TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_SOURCE_WINDOWS_H

#include "file_stamp.h"
#include "table.h"
#include "windows_errors.h"
#include "windows_names.h"

#include <cerrno>
#include <cstdint>
#include <string>

class FileSource : public tarnsplit::table::Source {
public:
    FileSource() = default;
    ~FileSource() override {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // Opens path (UTF-8) to read: false, with an errno-style reason in
    // error(), where it cannot. A folder opens too (backup semantics), so
    // that stamp() can say it is one, as on POSIX.
    bool open(const std::string& path) {
        std::wstring name;
        if (!platform::windowsName(path, name, error_)) return false;
        file_ = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        error_ = file_ == INVALID_HANDLE_VALUE ? platform::lastErrno() : 0;
        return file_ != INVALID_HANDLE_VALUE;
    }
    int error() const { return error_; }

    std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
        // A short read is allowed: the rule asks again for the rest.
        const DWORD most = n > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(n);
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        if (ReadFile(file_, buffer, most, &got, &at)) return got;
        const DWORD reason = GetLastError();
        if (reason == ERROR_HANDLE_EOF) return 0;
        errno = platform::errnoOf(reason);
        return -1;
    }

    std::uint64_t size() override {
        LARGE_INTEGER size;
        return GetFileSizeEx(file_, &size) && size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    }

    // What the open file is now.
    platform::FileStamp stamp() const {
        platform::FileStamp stamp;
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(file_, &info)) return stamp;
        stamp.known = true;
        stamp.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? platform::FileKind::Folder
                     : GetFileType(file_) == FILE_TYPE_DISK               ? platform::FileKind::Regular
                                                                          : platform::FileKind::Other;
        stamp.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
        // 100 ns steps since 1601.
        const std::uint64_t steps =
            (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
        stamp.writeSeconds = static_cast<std::int64_t>(steps / 10000000);
        stamp.writeFraction = static_cast<std::int64_t>(steps % 10000000);
        return stamp;
    }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    int error_ = 0;
};

#endif
