/*
 * Builds a full path so the loader's search order can't pick another copy; callers release each
 * load with FreeLibrary.
 */
#include "module_dll.h"

#include <cstdio>
#include <string>

namespace moduledll {

std::wstring path() {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self, n);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + L"tarnsplit.dll";
}

HMODULE load() {
    const HMODULE module = LoadLibraryW(path().c_str());
    if (!module) std::fprintf(stderr, "host: cannot load tarnsplit.dll (error %lu)\n", GetLastError());
    return module;
}

testhost::Entry entry(HMODULE module) {
    const FARPROC address = GetProcAddress(module, "mexFunction");
    if (!address) std::fprintf(stderr, "host: tarnsplit.dll exports no mexFunction\n");
    // Goes through void* because GCC can warn on direct casts between unlike function pointer
    // types.
    return reinterpret_cast<testhost::Entry>(reinterpret_cast<void*>(address));
}

}  // namespace moduledll
