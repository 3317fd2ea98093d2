// Where the command-line tool finds the module's entry: linked into the
// program on Linux, loaded at run time from tarnsplit.dll on Windows.
#ifndef TARNSPLIT_CLI_MODULE_ENTRY_H
#define TARNSPLIT_CLI_MODULE_ENTRY_H

#include "test_host.h"

// The entry, or nullptr after a message on standard error.
testhost::Entry moduleEntry();

#endif
