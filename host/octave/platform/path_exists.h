// Whether a file (or a folder) of that UTF-8 name exists, on each system.
#ifndef TARNSPLIT_HOST_OCTAVE_PLATFORM_PATH_EXISTS_H
#define TARNSPLIT_HOST_OCTAVE_PLATFORM_PATH_EXISTS_H

#include <string>

#ifdef _WIN32
#include "windows_names.h"
#else
#include <sys/stat.h>
#endif

namespace platform {

inline bool pathExists(const std::string& path) {
#ifdef _WIN32
    std::wstring name;
    int error = 0;
    return windowsName(path, name, error) && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
#endif
}

}  // namespace platform

#endif
