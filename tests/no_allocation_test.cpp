// Counting and parsing allocate nothing: with malloc and operator new
// replaced by counting versions, count and parse of a large text must leave
// the counters at zero. A plain program rather than a GoogleTest one, so that
// nothing but the code under test runs while counting.
#include "number_list.h"
#include "text_generator.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);

namespace {
bool counting = false;
std::size_t allocations = 0;
void* counted(void* block) {
    if (counting) ++allocations;
    return block;
}
}  // namespace

extern "C" void* malloc(std::size_t size) { return counted(__libc_malloc(size)); }
extern "C" void* calloc(std::size_t n, std::size_t size) { return counted(__libc_calloc(n, size)); }
extern "C" void* realloc(void* block, std::size_t size) { return counted(__libc_realloc(block, size)); }
extern "C" void free(void* block) { __libc_free(block); }

void* operator new(std::size_t size) {
    if (void* block = malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, std::size_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t) noexcept { free(block); }

int main() {
    TextGenerator generator(TextGenerator::seedFromEnvironment());
    std::string text = generator.plainNumbers(500000) + "," + generator.hardDecimals(5000) + "," + generator.mixed(20000);
    std::vector<double> row(text.size() + 1);

    std::size_t count = 0;
    counting = true;
    tarnsplit::list::readListValues(text.data(), text.size(), [&](std::size_t n) {
        count = n;
        return row.data();
    });
    counting = false;

    std::printf("%zu bytes, %zu values: %zu allocations\n", text.size(), count, allocations);
    return allocations == 0 && count > 500000 ? 0 : 1;
}
