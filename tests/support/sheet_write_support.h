// What the workbook writer's tests share: its statuses printed by name in
// failures, and an output into memory that may fail after so many bytes.
#ifndef TARNSPLIT_TESTS_SUPPORT_SHEET_WRITE_SUPPORT_H
#define TARNSPLIT_TESTS_SUPPORT_SHEET_WRITE_SUPPORT_H

#include "workbook_writer.h"

#include <ostream>
#include <string>

namespace tarnsplit::sheet {
inline void PrintTo(WriteStatus s, std::ostream* os) { *os << writeStatusText(s); }
}  // namespace tarnsplit::sheet

class MemoryOutput : public tarnsplit::write::Output {
public:
    explicit MemoryOutput(std::size_t failAfter = ~std::size_t{0}) : failAfter_(failAfter) {}
    bool write(const char* bytes, std::size_t size) override {
        if (bytes_.size() + size > failAfter_) return false;
        bytes_.append(bytes, size);
        return true;
    }
    std::string bytes_;

private:
    std::size_t failAfter_;
};

#endif
