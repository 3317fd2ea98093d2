// A strict stand-in for the numeric host, so that mexFunction can be driven
// and watched without Octave: from tests, the command-line tool and the fuzzer.
//
// It implements the host operations of host_api.h the way a careful host
// would, and checks what a host would only suffer: every block it hands out
// has guard bytes on both sides, checked on release and after every call and
// out of bounds to AddressSanitizer and valgrind while the block lives;
// every allocation and release is recorded; mexErrMsgTxt ends the call and
// never returns to the module.
//
// A call ends early the way a real host's error service ends it: by a
// longjmp back into call(). Unlike a C++ exception, that crosses separately
// linked libraries, as on Windows, where this host lives in libmx.dll and
// libmex.dll, and the module in tarnsplit.dll.
#ifndef TARNSPLIT_TEST_HOST_H
#define TARNSPLIT_TEST_HOST_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct mxArray;

// On Windows the host is a DLL of its own: its entries are exported, under
// the prefix testhost, beside the host operations.
#if defined(_WIN32) && defined(TESTHOST_BUILDING_DLL)
#define TESTHOST_API __declspec(dllexport)
#elif defined(_WIN32)
#define TESTHOST_API __declspec(dllimport)
#else
#define TESTHOST_API
#endif

// Ends the running call with the message as its error: the host's side of
// mexErrMsgTxt. Never returns.
extern "C" [[noreturn]] TESTHOST_API void testhostEndCall(const char* message);

// Host operations made since the process started, inside calls or not.
extern "C" TESTHOST_API unsigned long testhostOperations();

namespace testhost {

// The module's entry, as the host calls it.
using Entry = void (*)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// What one call of mexFunction did, as the host saw it.
struct CallResult {
    bool failed = false;          // the call ended through the host's error service
    std::string message;          // the message it gave, when failed
    std::vector<mxArray*> slots;  // the output slots after the call (nullptr where unwritten)
    std::vector<std::size_t> callocSizes;  // bytes asked of mxCalloc, in order
    std::size_t releases = 0;               // successful mxFree calls
    std::vector<std::string> problems;      // guard damage, leaks, bad releases, slot overruns
};

class TESTHOST_API TestHost {
public:
    explicit TestHost(Entry entry);
    TestHost();  // with the mexFunction linked into the program, where there is one
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Arguments. Text is stored column by column, one byte a character.
    const mxArray* text(std::string_view bytes);  // 1 x N
    const mxArray* textMatrix(std::size_t rows, std::size_t columns, std::string_view columnMajor);
    const mxArray* doubles(std::size_t rows, std::size_t columns);  // not text: zeros

    // A text whose column count mxGetN reports as `columns`, although it holds
    // no characters: for sizes no test can allocate.
    const mxArray* claimedText(std::size_t columns);

    // mxCalloc requests above this many bytes end the call, as a host out of
    // memory would.
    void limitAllocation(std::size_t bytes);

    // Runs mexFunction with nlhs requested outputs and the given arguments.
    // The output array has max(nlhs, 1) slots, followed by guard slots that
    // must stay untouched.
    CallResult call(int nlhs, const std::vector<const mxArray*>& arguments);

    // Shape and elements of an array this host created.
    static std::size_t rows(const mxArray* array);
    static std::size_t columns(const mxArray* array);
    static std::vector<double> elements(const mxArray* array);

    struct Impl;  // the host's state, which the host operations reach during a call

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace testhost

#endif
