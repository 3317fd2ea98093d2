// A UTF-8 file name as the wide Windows calls take it: UTF-16, made full
// (GetFullPathNameW: relative to the current folder, "." and ".." gone,
// slashes made backslashes) and, where long, in the \\?\ form.
#ifndef TARNSPLIT_HOST_OCTAVE_PLATFORM_WINDOWS_NAMES_H
#define TARNSPLIT_HOST_OCTAVE_PLATFORM_WINDOWS_NAMES_H

#include "utf16_names.h"

#include <cerrno>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

namespace platform {

// false, with error (errno-style), where utf8 is no name.
inline bool windowsName(const std::string& utf8, std::wstring& name, int& error) {
    std::u16string wide;
    if (utf8.empty() || !utf16FromUtf8(utf8, wide)) {
        error = utf8.empty() ? ENOENT : EINVAL;
        return false;
    }
    const std::wstring given(wide.begin(), wide.end());
    std::wstring full(given.size() + MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
        if (n == 0) {
            error = ENOENT;
            return false;
        }
        if (n < full.size()) {
            full.resize(n);
            const std::u16string longForm = extendedLengthForm(std::u16string(full.begin(), full.end()));
            name.assign(longForm.begin(), longForm.end());
            return true;
        }
        full.assign(n, L'\0');  // n counts the NUL: room enough on the second try
    }
    error = ENAMETOOLONG;
    return false;
}

}  // namespace platform

#endif
