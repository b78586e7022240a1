// Runs a parameterised test under both forms of the evaluation format. The
// hardware case is skipped where the build has no hardware form, so that it
// never runs the software form a second time under the other name.
//
//   class CaseCalculations : public test_support::BothEvaluators {};
//   INSTANTIATE_TEST_SUITE_P(BothForms, CaseCalculations, test_support::both_evaluators(),
//                            test_support::evaluator_name);
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/numeric/value.hpp"

namespace test_support {

class BothEvaluators : public ::testing::TestWithParam<console::Evaluator> {
protected:
    void SetUp() override {
        saved_ = console::evaluator();
        if (GetParam() == console::Evaluator::hardware && !console::hardware_evaluator_available())
            GTEST_SKIP() << "no hardware form of the evaluation format in this build";
        console::set_evaluator(GetParam());
        ASSERT_EQ(console::evaluator(), GetParam());
    }
    void TearDown() override { console::set_evaluator(saved_); }

private:
    console::Evaluator saved_ = console::Evaluator::software;
};

inline auto both_evaluators() {
    return ::testing::Values(console::Evaluator::hardware, console::Evaluator::software);
}

inline std::string evaluator_name(const ::testing::TestParamInfo<console::Evaluator>& info) {
    return info.param == console::Evaluator::hardware ? "hardware" : "software";
}

}  // namespace test_support
