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

#include "numeric/value.hpp"

namespace test_support {

class BothEvaluators : public ::testing::TestWithParam<numeric::Evaluator> {
protected:
    void SetUp() override {
        saved_ = numeric::evaluator();
        if (GetParam() == numeric::Evaluator::hardware && !numeric::hardware_evaluator_available())
            GTEST_SKIP() << "no hardware form of the evaluation format in this build";
        numeric::set_evaluator(GetParam());
        ASSERT_EQ(numeric::evaluator(), GetParam());
    }
    void TearDown() override { numeric::set_evaluator(saved_); }

private:
    numeric::Evaluator saved_ = numeric::Evaluator::software;
};

inline auto both_evaluators() { return ::testing::Values(numeric::Evaluator::hardware, numeric::Evaluator::software); }

inline std::string evaluator_name(const ::testing::TestParamInfo<numeric::Evaluator>& info) {
    return info.param == numeric::Evaluator::hardware ? "hardware" : "software";
}

}  // namespace test_support
