#include "test_host.h"

#include "guard_poison.h"
#include "host_api.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace {

constexpr std::size_t kGuardBytes = 32;
constexpr unsigned char kGuardByte = 0xA5;
constexpr std::size_t kGuardSlots = 4;

// Memory with guard bytes on both sides; the bytes between are zero-filled.
// For as long as the block lives its guards are out of bounds to ASan and
// valgrind, so that reading them is reported at once; writing them is also
// found by the check of the guard bytes.
class GuardedBlock {
public:
    explicit GuardedBlock(std::size_t size) : storage_(size + 2 * kGuardBytes, 0), size_(size) {
        std::fill(storage_.begin(), storage_.begin() + kGuardBytes, kGuardByte);
        std::fill(storage_.end() - kGuardBytes, storage_.end(), kGuardByte);
        forbidGuards();
    }
    ~GuardedBlock() { allowGuards(); }
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    unsigned char* data() { return storage_.data() + kGuardBytes; }
    const unsigned char* data() const { return storage_.data() + kGuardBytes; }
    std::size_t size() const { return size_; }
    bool guardsIntact() const {
        allowGuards();
        auto isGuard = [](unsigned char b) { return b == kGuardByte; };
        const bool intact = std::all_of(storage_.begin(), storage_.begin() + kGuardBytes, isGuard) &&
                            std::all_of(storage_.end() - kGuardBytes, storage_.end(), isGuard);
        forbidGuards();
        return intact;
    }

private:
    void forbidGuards() const {
        testhost::forbidAccess(storage_.data(), kGuardBytes);
        testhost::forbidAccess(storage_.data() + kGuardBytes + size_, kGuardBytes);
    }
    void allowGuards() const {
        testhost::allowAccess(storage_.data(), kGuardBytes);
        testhost::allowAccess(storage_.data() + kGuardBytes + size_, kGuardBytes);
    }

    std::vector<unsigned char> storage_;
    std::size_t size_;
};

std::atomic<unsigned long> gOperations{0};

}  // namespace

struct mxArray {
    enum class Kind { Text, Double } kind;
    std::size_t rows;
    std::size_t columns;  // what mxGetN reports
    GuardedBlock data;
    std::vector<unsigned char> pristine;  // an argument's bytes, to prove it was only read
};

namespace testhost {

struct TestHost::Impl {
    explicit Impl(Entry e) : entry(e) {}

    Entry entry;
    std::vector<std::unique_ptr<mxArray>> arrays;
    std::unordered_map<void*, std::unique_ptr<GuardedBlock>> blocks;  // live mxCalloc blocks
    CallResult* current = nullptr;
    std::size_t allocationLimit = std::numeric_limits<std::size_t>::max();
    std::jmp_buf callEnd;  // where an ended call resumes, inside invoke()

    // Runs the entry; false when the call was ended through callEnd. The
    // frames that a longjmp skips (the module's and a host operation's) hold
    // no object with a destructor.
    bool invoke(int nlhs, mxArray** plhs, int nrhs, const mxArray** prhs) {
        if (setjmp(callEnd) != 0) return false;
        entry(nlhs, plhs, nrhs, prhs);
        return true;
    }

    mxArray* add(mxArray::Kind kind, std::size_t rows, std::size_t columns, std::size_t bytes) {
        arrays.push_back(std::unique_ptr<mxArray>(new mxArray{kind, rows, columns, GuardedBlock(bytes), {}}));
        return arrays.back().get();
    }
    bool owns(const mxArray* array) const {
        return std::any_of(arrays.begin(), arrays.end(), [&](const auto& a) { return a.get() == array; });
    }
    void problem(std::string what) {
        if (current) current->problems.push_back(std::move(what));
    }
};

namespace {

// The host whose call is running on this thread: the host operations are
// plain C functions and reach it through this.
thread_local TestHost::Impl* gActive = nullptr;
mxArray* const kUnwritten = reinterpret_cast<mxArray*>(&gActive);  // marks a slot the module left alone

TestHost::Impl& activeHost() {
    ++gOperations;
    if (!gActive) {
        std::fputs("test host: a host operation was called outside a call\n", stderr);
        std::abort();
    }
    return *gActive;
}

// Ends the running call: the message is kept, and the call resumes in
// invoke(). Nothing with a destructor may live in the caller's frame.
[[noreturn]] void endCall(TestHost::Impl& host, const char* message) {
    if (host.current) {
        host.current->failed = true;
        host.current->message = message;
    }
    std::longjmp(host.callEnd, 1);
}

}  // namespace

TestHost::TestHost(Entry entry) : impl_(new Impl(entry)) {}
TestHost::~TestHost() = default;

void TestHost::limitAllocation(std::size_t bytes) { impl_->allocationLimit = bytes; }

const mxArray* TestHost::text(std::string_view bytes) { return textMatrix(1, bytes.size(), bytes); }

const mxArray* TestHost::textMatrix(std::size_t rows, std::size_t columns, std::string_view columnMajor) {
    mxArray* a = impl_->add(mxArray::Kind::Text, rows, columns, columnMajor.size());
    std::memcpy(a->data.data(), columnMajor.data(), columnMajor.size());
    a->pristine.assign(columnMajor.begin(), columnMajor.end());
    return a;
}

const mxArray* TestHost::doubles(std::size_t rows, std::size_t columns) {
    return impl_->add(mxArray::Kind::Double, rows, columns, rows * columns * sizeof(double));
}

const mxArray* TestHost::claimedText(std::size_t columns) {
    return impl_->add(mxArray::Kind::Text, 1, columns, 0);
}

CallResult TestHost::call(int nlhs, const std::vector<const mxArray*>& arguments) {
    CallResult result;
    const std::size_t slotCount = static_cast<std::size_t>(std::max(nlhs, 1));
    std::vector<mxArray*> slots(slotCount + kGuardSlots, kUnwritten);
    std::vector<const mxArray*> args(arguments);

    impl_->current = &result;
    gActive = impl_.get();
    testhost::forbidAccess(slots.data() + slotCount, kGuardSlots * sizeof slots[0]);
    impl_->invoke(nlhs, slots.data(), static_cast<int>(args.size()), args.data());
    testhost::allowAccess(slots.data() + slotCount, kGuardSlots * sizeof slots[0]);
    gActive = nullptr;

    // A host reclaims what an invocation left allocated; after a successful
    // call nothing may be left.
    for (auto& [address, block] : impl_->blocks) {
        if (!result.failed)
            impl_->problem("mxCalloc block of " + std::to_string(block->size()) + " bytes not released");
        if (!block->guardsIntact()) impl_->problem("guard bytes of a released mxCalloc block damaged");
    }
    impl_->blocks.clear();

    for (const auto& a : impl_->arrays) {
        if (!a->data.guardsIntact()) impl_->problem("guard bytes of a host array damaged");
        if (!a->pristine.empty() && std::memcmp(a->pristine.data(), a->data.data(), a->pristine.size()) != 0)
            impl_->problem("an argument was written to");
    }
    for (std::size_t i = slotCount; i < slots.size(); ++i)
        if (slots[i] != kUnwritten) impl_->problem("output slot " + std::to_string(i) + " written beyond the slots given");
    for (std::size_t i = 0; i < slotCount; ++i) {
        mxArray* s = slots[i] == kUnwritten ? nullptr : slots[i];
        if (s && !impl_->owns(s)) impl_->problem("output slot " + std::to_string(i) + " holds no host array");
        result.slots.push_back(s);
    }
    impl_->current = nullptr;
    return result;
}

std::size_t TestHost::rows(const mxArray* array) { return array->rows; }
std::size_t TestHost::columns(const mxArray* array) { return array->columns; }

std::vector<double> TestHost::elements(const mxArray* array) {
    std::vector<double> values(array->data.size() / sizeof(double));
    std::memcpy(values.data(), array->data.data(), values.size() * sizeof(double));
    return values;
}

}  // namespace testhost

using testhost::TestHost;

extern "C" {

std::size_t mxGetN(const mxArray* array) {
    ++gOperations;
    return array->columns;
}

void* mxCalloc(std::size_t count, std::size_t size) {
    TestHost::Impl& host = testhost::activeHost();
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) testhost::endCall(host, "mxCalloc: size overflows");
    const std::size_t bytes = count * size;
    if (host.current) host.current->callocSizes.push_back(bytes);
    if (bytes > host.allocationLimit) testhost::endCall(host, "out of memory");
    auto block = std::make_unique<GuardedBlock>(bytes);
    void* address = block->data();
    host.blocks.emplace(address, std::move(block));
    return address;
}

void mxFree(void* address) {
    TestHost::Impl& host = testhost::activeHost();
    if (!address) return;
    auto it = host.blocks.find(address);
    if (it == host.blocks.end()) {
        host.problem("mxFree of memory that is not a live mxCalloc block");
        return;
    }
    if (!it->second->guardsIntact()) host.problem("guard bytes of an mxCalloc block damaged");
    host.blocks.erase(it);
    if (host.current) ++host.current->releases;
}

// Copies at most capacity - 1 characters, column by column, and a zero byte;
// returns 1 when the text had to be cut. A non-text array is left uncopied.
int mxGetString(const mxArray* array, char* buffer, std::size_t capacity) {
    ++gOperations;
    if (array->kind != mxArray::Kind::Text || capacity == 0) return 1;
    const std::size_t held = array->data.size();
    const std::size_t copied = std::min(held, capacity - 1);
    std::memcpy(buffer, array->data.data(), copied);
    buffer[copied] = '\0';
    return copied < held ? 1 : 0;
}

mxArray* mxCreateDoubleMatrix(std::size_t rows, std::size_t columns, int complexity) {
    TestHost::Impl& host = testhost::activeHost();
    if (complexity != 0) host.problem("mxCreateDoubleMatrix asked for a complex matrix");
    if (columns != 0 && rows > std::numeric_limits<std::size_t>::max() / sizeof(double) / columns)
        testhost::endCall(host, "out of memory");
    return host.add(mxArray::Kind::Double, rows, columns, rows * columns * sizeof(double));
}

double* mxGetPr(const mxArray* array) {
    ++gOperations;
    if (array->kind != mxArray::Kind::Double) return nullptr;
    return reinterpret_cast<double*>(const_cast<unsigned char*>(array->data.data()));
}

void testhostEndCall(const char* message) { testhost::endCall(testhost::activeHost(), message); }

unsigned long testhostOperations() { return gOperations.load(); }

}  // extern "C"
