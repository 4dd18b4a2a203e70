#pragma once
// A test fixture that records the maths functions' error reports, in order,
// for the lifetime of each test.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/numeric/mathfunctions.h"

using Reports = std::vector<std::string>;

class RecordsMathReports : public testing::Test {
protected:
    void SetUp() override {
        SetMathErrorReporter([this](std::string_view text) { reports.emplace_back(text); });
    }
    void TearDown() override { SetMathErrorReporter(nullptr); }
    Reports reports;
};
