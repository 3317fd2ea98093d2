// The spreadsheet rule's statuses by name in test failures.
#ifndef TARNSPLIT_TESTS_SUPPORT_SHEET_STATUS_PRINT_H
#define TARNSPLIT_TESTS_SUPPORT_SHEET_STATUS_PRINT_H

#include "sheet_status.h"

#include <ostream>

namespace tarnsplit::sheet {
inline void PrintTo(Status s, std::ostream* os) { *os << statusText(s); }
}  // namespace tarnsplit::sheet

#endif
