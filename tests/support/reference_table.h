// The table a file's bytes must give, computed the slow, obvious way: the
// whole text at once, a character at a time, each field's value by the C
// library's strtod in the "C" locale (hexadecimal forms, which strtod reads,
// count as no number).
#ifndef TARNSPLIT_TESTS_REFERENCE_TABLE_H
#define TARNSPLIT_TESTS_REFERENCE_TABLE_H

#include "table_of.h"

namespace reference {

TableResult table(const std::string& bytes, const tarnsplit::table::Options& options = {});

// Same shape, names and status, and every value bit for bit.
bool sameTable(const TableResult& a, const TableResult& b);
std::string describe(const TableResult& t);

}  // namespace reference

#endif
