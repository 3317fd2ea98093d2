// The host's error service. On Windows it is libmex.dll, apart from the rest
// of the host in libmx.dll, as the module expects: it hands the message over
// and the host ends the call.
#include "host_api.h"
#include "test_host.h"

void mexErrMsgTxt(const char* message) { testhostEndCall(message); }
