// A host for the mexFunction linked into the same program: the tests, the
// fuzzer and the Linux command-line tool. (On Windows the module is a DLL of
// its own, loaded at run time, and its entry is handed to TestHost.)
#include "host_api.h"
#include "test_host.h"

testhost::TestHost::TestHost() : TestHost(&mexFunction) {}
