// The bill of materials across the cases: each product chosen, its total
// quantity and the cases that use it, in the catalogue's order. The list of
// cases goes to a spill per product, so that only the products stay in
// memory, however many cases there are.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "batch/byte_sink.hpp"
#include "report/selected_product.hpp"
#include "report/spill.hpp"

namespace report {

class BillOfMaterials {
public:
    explicit BillOfMaterials(SpillMaker& spills) : spills_(&spills) {}
    // One case's product; link is the case's reference, already HTML.
    bool add(const Product& p, std::string_view link);
    bool empty() const { return lines_.empty(); }
    // The table; false on a failure (error() says why).
    bool write(batch::ByteSink& out);
    int error() const { return error_; }

private:
    struct Line {
        Product product;
        long quantity = 0;
        bool counted = true;  // false when a case's quantity is not known
        long cases = 0;
        SpillBuffer links;
    };
    SpillMaker* spills_;
    std::vector<std::unique_ptr<Line>> lines_;  // by the product's order
    int error_ = 0;
};

}  // namespace report
