#include "module_dll.h"
#include "module_entry.h"

// The DLL stays loaded until the process ends, as a host keeps a module.
testhost::Entry moduleEntry() {
    const HMODULE module = moduledll::load();
    return module ? moduledll::entry(module) : nullptr;
}
