// The report's first page: whose it is (project, customer, author, revision,
// date), what it was made from (the inputs and the program's version), how
// the cases came out, and the bill of materials.
#pragma once

#include <string>
#include <vector>

#include "batch/byte_sink.hpp"
#include "report/bill_of_materials.hpp"

namespace report {

// As the user gives them; an empty field is left off the page.
struct DocumentFields {
    std::string project, customer, prepared_by, revision;
    std::string date;                 // the caller's: today, or as given
    std::vector<std::string> inputs;  // file names, "-" for standard input
};

struct CaseCounts {
    long sized = 0;
    long beyond = 0;  // no equipment can hold it
    long not_sized = 0;
    long total() const { return sized + beyond + not_sized; }
};

// The page, with the bill's table (false on a failure: the bill's or out's
// error() says why).
bool write_first_page(const DocumentFields& f, const CaseCounts& counts, BillOfMaterials& bill, batch::ByteSink& out);

// The title the document, its tab and every printed page carry.
std::string document_title(const DocumentFields& f);

}  // namespace report
