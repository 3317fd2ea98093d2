// Where the table writer's text goes in the tests and the fuzzer: a string.
#ifndef TARNSPLIT_TESTS_TEXT_OUTPUT_H
#define TARNSPLIT_TESTS_TEXT_OUTPUT_H

#include "write_table.h"

#include <string>

class TextOutput : public tarnsplit::write::Output {
public:
    bool write(const char* bytes, std::size_t size) override {
        text.append(bytes, size);
        return true;
    }
    std::string text;
};

#endif
