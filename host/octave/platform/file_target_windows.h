// The file tarnwrite writes, on Windows, left as it was on any failure: the
// same promises as the POSIX side (file_target_posix.h), kept by Windows'
// own calls.
//
// A new text is written beside the file under a temporary name that hides
// it by its leading dot (same folder, so same volume; the name cut short
// where both would pass the 255 UTF-16 units a name may have), made with
// the old file's permissions (its DACL) and attributes, so that the text is
// never open to more than the old one was, and renamed over the file by
// MoveFileExW with replace-existing and write-through: one rename, which
// happens whole or not at all. A failure removes the temporary file and
// leaves the old one. Virus scanners and indexers open a new file for a
// moment: a rename that finds the file held open is tried again for about
// a second (the interrupt asked between tries), then fails with the old
// file kept. Appending writes at the file's end and, on failure, cuts the
// file back to its old length (or removes it, if the call made it). A file
// marked read-only is refused, as one without write permission is on
// POSIX. "Sync" is FlushFileBuffers before the rename, and the folder
// flushed after it.
//
// ReplaceFileW would keep more of the old file (its creation time, its
// streams) but is no single rename: where it fails half-way the old file
// may be gone, and wine's leaves files of its own behind, so the tests
// could not hold it to the promise above.
//
// Links: a symbolic link or junction is followed to the file it names
// (GetFinalPathNameByHandleW) and that file is replaced, the link kept. A
// link whose file is missing is not followed (Windows does not say where it
// leads without reading its reparse data): the file is made in the link's
// place. Devices and pipes ("NUL", \\.\pipe\...) are written straight into,
// their writes waited on in slices that ask the interrupt, so that Ctrl-C
// ends a write into a pipe nobody reads.
#ifndef TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_TARGET_WINDOWS_H
#define TARNSPLIT_HOST_OCTAVE_PLATFORM_FILE_TARGET_WINDOWS_H

#include "file_target_common.h"
#include "windows_errors.h"
#include "windows_names.h"

#include <aclapi.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>

class FileTarget : public FileTargetCommon {
public:
    // The replace is tried this often, this far apart, while the file is held.
    static constexpr int kReplaceTries = 20;
    static constexpr DWORD kReplaceWaitMs = 50;

    FileTarget() = default;
    FileTarget(const FileTarget&) = delete;
    FileTarget& operator=(const FileTarget&) = delete;
    ~FileTarget() override { abandon(); }

    // Opens path (UTF-8) for a new text (append false) or to write at its end.
    bool open(const std::string& path, bool append) {
        if (path.empty()) return fail(Failure::Open, ENOENT);
        int error = 0;
        if (!platform::windowsName(path, target_, error)) return fail(Failure::Open, error);
        const Probe probe = probeTarget();
        if (probe.error != 0) return fail(Failure::Open, probe.error);
        if (probe.folder) return fail(Failure::Folder, EISDIR);
        if (probe.device) return openDevice();
        // A file made read-only stays unwritten (an administrator's open
        // for writing would not ask; the replace would not either).
        if (probe.readOnly) return fail(Failure::Open, EACCES);
        return append ? openToAppend() : openToReplace(probe);
    }

    bool write(const char* bytes, std::size_t size) override {
        while (size > 0) {
            const DWORD piece = size > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(size);
            DWORD done = 0;
            if (!(device_ ? writeDevice(bytes, piece, done) : WriteFile(file_, bytes, piece, &done, nullptr)))
                return failure_ == Failure::None ? fail(Failure::Write, platform::lastErrno()) : false;
            if (done == 0) return fail(Failure::Write, ENOSPC);
            bytes += done;
            size -= done;
        }
        return true;
    }

    // Makes the text the file's: false (and the file as it was) on failure.
    bool commit() {
        if (sync_ && !device_ && !FlushFileBuffers(file_)) return failAndUndo(platform::lastErrno());
        const HANDLE file = file_;
        file_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(file)) return failAndUndo(platform::lastErrno());
        const bool renamed = !temporary_.empty();
        if (renamed) {
            const DWORD reason = replace();
            if (reason != ERROR_SUCCESS) return failAndUndo(platform::errnoOf(reason));
        }
        temporary_.clear();
        committed_ = true;
        // Too late to undo: a failure here leaves the new text in place.
        if (sync_ && !device_ && (renamed || created_)) syncFolder();
        return true;
    }

    // Undoes everything open() and write() did. Called by the destructor
    // when commit() was not.
    void abandon() {
        if (committed_ || abandoned_) return;
        abandoned_ = true;
        if (appending_ && !created_ && lengthRead_) {
            // Only a file this call opened, cut back through its own handle
            // or (closed by a commit that failed there) one opened again. If
            // this fails too, nothing more can be done: the failure the
            // caller reports stands.
            const HANDLE file = file_ != INVALID_HANDLE_VALUE
                                    ? file_
                                    : CreateFileW(target_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            LARGE_INTEGER length;
            length.QuadPart = static_cast<LONGLONG>(oldLength_);
            if (file != INVALID_HANDLE_VALUE && SetFilePointerEx(file, length, nullptr, FILE_BEGIN)) SetEndOfFile(file);
            if (file != INVALID_HANDLE_VALUE && file != file_) CloseHandle(file);
        }
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        if (appending_ && created_) DeleteFileW(target_.c_str());
        if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
        temporary_.clear();
    }

private:
    struct Probe {
        int error = 0;
        bool exists = false;
        bool folder = false;
        bool readOnly = false;
        bool device = false;
    };

    static bool startsWith(const std::wstring& text, const wchar_t* prefix) {
        return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
    }

    // What the target is; an existing one's links are followed (target_
    // becomes the file they lead to). A pipe is never opened to look: that
    // would take one of its instances.
    Probe probeTarget() {
        Probe probe;
        if (startsWith(target_, L"\\\\.\\")) {
            probe.exists = probe.device = true;
            return probe;
        }
        const HANDLE file = CreateFileW(target_.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD reason = GetLastError();
            if (reason != ERROR_FILE_NOT_FOUND && reason != ERROR_PATH_NOT_FOUND) probe.error = platform::errnoOf(reason);
            return probe;  // missing: made by the write (or its folder is missing, which that tells)
        }
        probe.exists = true;
        BY_HANDLE_FILE_INFORMATION info;
        if (GetFileInformationByHandle(file, &info)) {
            probe.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            probe.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        }
        probe.device = GetFileType(file) != FILE_TYPE_DISK;
        if (!probe.device && !probe.folder) {
            std::wstring final(target_.size() + MAX_PATH, L'\0');
            DWORD n = GetFinalPathNameByHandleW(file, &final[0], static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
            if (n >= final.size()) {
                final.assign(n + 1, L'\0');
                n = GetFinalPathNameByHandleW(file, &final[0], static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
            }
            if (n > 0 && n < final.size()) target_.assign(final.data(), n);
        }
        CloseHandle(file);
        return probe;
    }

    // name cut to at most n UTF-16 units, never within a surrogate pair:
    // the temporary name adds its own, and a name near the limit must still
    // be replaceable.
    static std::wstring shortened(const std::wstring& name, std::size_t n) {
        if (name.size() <= n) return name;
        if (n > 0 && name[n] >= 0xDC00 && name[n] <= 0xDFFF) --n;
        return name.substr(0, n);
    }

    // What a replaced file passes on to the new one, where the system
    // tells (a volume without permissions, FAT, has no DACL to pass on).
    struct OldFile {
        explicit OldFile(const wchar_t* name) {
            if (name == nullptr) return;
            const DWORD given = GetFileAttributesW(name);
            if (given != INVALID_FILE_ATTRIBUTES) {
                const DWORD kept = given & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
                if (kept != 0) fileAttributes = kept;
            }
            if (GetNamedSecurityInfoW(name, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                                      nullptr, &security) != ERROR_SUCCESS)
                security = nullptr;
            attributes.nLength = sizeof attributes;
            attributes.lpSecurityDescriptor = security;
            attributes.bInheritHandle = FALSE;
        }
        ~OldFile() {
            if (security != nullptr) LocalFree(security);
        }
        OldFile(const OldFile&) = delete;
        OldFile& operator=(const OldFile&) = delete;

        DWORD fileAttributes = FILE_ATTRIBUTE_NORMAL;
        PSECURITY_DESCRIPTOR security = nullptr;
        SECURITY_ATTRIBUTES attributes{};
    };

    bool openToReplace(const Probe& probe) {
        // The new file is the old one's: its permissions (its DACL) and
        // attributes (hidden, system...) from the start, so that the text
        // is never open to more than the old one was.
        OldFile old(probe.exists ? target_.c_str() : nullptr);
        const std::size_t slash = target_.rfind(L'\\');
        const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target_.substr(0, slash + 1);
        const std::wstring name = slash == std::wstring::npos ? target_ : target_.substr(slash + 1);
        constexpr std::size_t kNameMost = 255;
        static std::atomic<unsigned> made{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::wstring tail = L".tarnwrite-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                      std::to_wstring(made.fetch_add(1));
            temporary_ = folder + L"." + shortened(name, kNameMost - (tail.size() + 1)) + tail;
            file_ = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, old.security ? &old.attributes : nullptr,
                                CREATE_NEW, old.fileAttributes, nullptr);
            if (file_ != INVALID_HANDLE_VALUE) return true;
            const DWORD reason = GetLastError();
            if (reason != ERROR_FILE_EXISTS && reason != ERROR_ALREADY_EXISTS) {
                temporary_.clear();
                return fail(Failure::Open, platform::errnoOf(reason));
            }
        }
        temporary_.clear();
        return fail(Failure::Open, EEXIST);
    }

    bool openToAppend() {
        appending_ = true;
        const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        // Read too, when allowed, to see how the file ends.
        file_ = CreateFileW(target_.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD reason = file_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (reason == ERROR_ACCESS_DENIED) {
            file_ = CreateFileW(target_.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
            reason = file_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        }
        if (reason == ERROR_FILE_NOT_FOUND) {
            file_ = CreateFileW(target_.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
            reason = file_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
            created_ = file_ != INVALID_HANDLE_VALUE;
        }
        if (file_ == INVALID_HANDLE_VALUE) return fail(Failure::Open, platform::errnoOf(reason));
        LARGE_INTEGER size;
        if (!GetFileSizeEx(file_, &size)) return fail(Failure::Open, platform::lastErrno());
        oldLength_ = static_cast<std::uint64_t>(size.QuadPart);
        lengthRead_ = true;
        char last = '\n';  // a file that may not be read is taken to end its last line
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(oldLength_ - 1);
        at.OffsetHigh = static_cast<DWORD>((oldLength_ - 1) >> 32);
        DWORD got = 0;
        if (oldLength_ > 0 && ReadFile(file_, &last, 1, &got, &at) && got == 1)
            lastLineOpen_ = last != '\n' && last != '\r';
        const LARGE_INTEGER zero{};
        if (!SetFilePointerEx(file_, zero, nullptr, FILE_END)) return fail(Failure::Open, platform::lastErrno());
        return true;
    }

    // A device or a pipe, written straight into, with overlapped writes
    // that write() waits on in slices: a pipe that nobody reads would
    // otherwise hold the call, and the host, for ever.
    bool openDevice() {
        device_ = true;
        file_ = CreateFileW(target_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED, nullptr);
        if (file_ == INVALID_HANDLE_VALUE) return fail(Failure::Open, platform::lastErrno());
        return true;
    }

    bool writeDevice(const char* bytes, DWORD size, DWORD& done) {
        OVERLAPPED at{};
        at.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (at.hEvent == nullptr) return false;
        bool written = WriteFile(file_, bytes, size, nullptr, &at) || GetLastError() == ERROR_IO_PENDING;
        if (written) {
            while (WaitForSingleObject(at.hEvent, 50) == WAIT_TIMEOUT) {
                if (interrupt_ && interrupt_->requested()) {
                    CancelIoEx(file_, &at);
                    GetOverlappedResult(file_, &at, &done, TRUE);
                    CloseHandle(at.hEvent);
                    return fail(Failure::Write, EINTR);
                }
            }
            written = GetOverlappedResult(file_, &at, &done, FALSE) != 0;
        }
        const DWORD reason = GetLastError();
        CloseHandle(at.hEvent);
        SetLastError(reason);
        return written;
    }

    // The temporary file put in the target's place: ERROR_SUCCESS, or why
    // not (the old file then kept). One rename, replacing: it happens
    // whole or not at all.
    DWORD replace() {
        DWORD reason = ERROR_SUCCESS;
        for (int attempt = 0; attempt < kReplaceTries; ++attempt) {
            if (attempt > 0) {
                if (interrupt_ && interrupt_->requested()) return ERROR_OPERATION_ABORTED;
                Sleep(kReplaceWaitMs);
            }
            if (MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return ERROR_SUCCESS;
            reason = GetLastError();
            if (!held(reason)) return reason;
        }
        return reason;
    }

    // The reasons another process's open of the file gives.
    static bool held(DWORD reason) {
        return reason == ERROR_SHARING_VIOLATION || reason == ERROR_LOCK_VIOLATION || reason == ERROR_ACCESS_DENIED;
    }

    void syncFolder() {
        const std::size_t slash = target_.rfind(L'\\');
        if (slash == std::wstring::npos) return;
        const HANDLE folder = CreateFileW(target_.substr(0, slash + 1).c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (folder == INVALID_HANDLE_VALUE) return;
        (void)FlushFileBuffers(folder);
        CloseHandle(folder);
    }

    bool failAndUndo(int error) {
        abandon();
        return fail(Failure::Write, error);
    }

    std::wstring target_;     // the file itself, links followed
    std::wstring temporary_;  // while it exists
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

#endif
