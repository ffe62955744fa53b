// case_table.h: a parameterised test over a table of cases, each case with a fixture of
// its own and named by the reason it gives, so that a failing case says what it is for.
#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

// The fixture of a TEST_P over a table of Case.
template <class Fixture, class Case>
struct WithCases : Fixture, ::testing::WithParamInterface<Case> {
};

// "x = 310 is outside" gives "x_310_is_outside": letters and digits, runs of anything
// else one underscore.
inline std::string CaseName(const std::string &why)
{
    std::string name;
    for (char c : why) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

// For INSTANTIATE_TEST_SUITE_P over a table whose rows carry `why`.
struct NamedByWhy {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return CaseName(info.param.why);
    }
};
