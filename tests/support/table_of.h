// Runs the table rule on bytes held in memory, as tarnread runs it on a
// file: the scan, a matrix of the scanned size, the parse on some threads,
// then the texts of the columns that hold text.
// Window and chunk sizes may be forced small, so that window edges and the
// cuts between chunks fall everywhere.
#ifndef TARNSPLIT_TESTS_TABLE_OF_H
#define TARNSPLIT_TESTS_TABLE_OF_H

#include "table.h"

#include <string>
#include <vector>

struct TableResult {
    tarnsplit::table::Status status = tarnsplit::table::Status::Ok;
    std::uint64_t quoteLine = 0;
    tarnsplit::table::Refusal refused = tarnsplit::table::Refusal::None;
    std::uint64_t refusedLine = 0;
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::vector<double> values;  // row after row (not the matrix's column order)
    std::vector<std::string> names;
    std::vector<unsigned char> textColumns;       // per column
    std::vector<unsigned char> dateColumns;       // per column
    std::vector<std::vector<std::string>> texts;  // per column, a text a row where it holds text, else none
    tarnsplit::table::NumberDetails details;       // elements in the matrix's column order
};

// Every column of the scanned table, in order.
tarnsplit::table::ColumnMap allColumns(const tarnsplit::table::Scan& scan);

TableResult tableOf(const std::string& bytes, const tarnsplit::table::Options& options = {}, unsigned threads = 1,
                    const tarnsplit::table::Sizes& sizes = {});

// The bytes as a source: reads of at most `most` bytes at a time (short
// reads, as a pipe or a network file system may give).
class MemorySource : public tarnsplit::table::Source {
public:
    explicit MemorySource(const std::string& bytes, std::size_t most = ~std::size_t{0}) : bytes_(bytes), most_(most) {}
    std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override;
    std::uint64_t size() override { return bytes_.size(); }

private:
    const std::string& bytes_;
    std::size_t most_;
};

#endif
