// The number-list rule as a table of texts and the rows they must give:
// checked by the rule tests, and the fuzzer's seed corpus.
#ifndef TARNSPLIT_TESTS_RULE_CASES_H
#define TARNSPLIT_TESTS_RULE_CASES_H

#include <ostream>
#include <string>
#include <vector>

struct RuleCase {
    std::string text;
    std::vector<double> row;
};

std::ostream& operator<<(std::ostream& out, const RuleCase& c);

// How fields are split, packed and cut off.
extern const std::vector<RuleCase> kFieldCases;
// How one field's number is read.
extern const std::vector<RuleCase> kNumberCases;

#endif
