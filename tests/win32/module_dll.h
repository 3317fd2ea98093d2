// tarnsplit.dll loaded as a Windows host loads it: LoadLibrary from the
// program's own folder, then GetProcAddress for the plain name mexFunction.
#ifndef TARNSPLIT_WIN32_MODULE_DLL_H
#define TARNSPLIT_WIN32_MODULE_DLL_H

#include "test_host.h"

#include <windows.h>

namespace moduledll {

// The full path of tarnsplit.dll beside the running program.
std::wstring path();

// Loads it; nullptr after a message on standard error.
HMODULE load();

// Its mexFunction; nullptr after a message on standard error.
testhost::Entry entry(HMODULE module);

}  // namespace moduledll

#endif
