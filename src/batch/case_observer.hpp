// What takes every case beside the rows, as the batch sizes it: a report,
// for one. The views are valid only during the call.
#pragma once

#include "batch/case_answers.hpp"
#include "batch/case_sizing.hpp"
#include "batch/csv_reader.hpp"
#include "batch/input_columns.hpp"
#include "batch/output_row.hpp"

namespace batch {

struct SizedCase {
    const CsvRecord& record;  // the fields as given
    const HeaderMap& map;
    const CaseAnswers& answers;
    const sizing::CaseOutcome& outcome;
    const OutputRow& row;  // the output row's texts
};

class CaseObserver {
public:
    virtual ~CaseObserver() = default;
    virtual void add(const SizedCase& c) = 0;
};

}  // namespace batch
