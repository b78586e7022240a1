#include "report/bill_of_materials.hpp"

#include <algorithm>

#include "report/html_text.hpp"

namespace report {

bool BillOfMaterials::add(const Product& p, std::string_view link) {
    auto it = std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.product.order == p.order; });
    if (it == lines_.end()) {
        lines_.push_back({p, 0, true, 0, SpillBuffer(*spills_)});
        it = lines_.end() - 1;
    }
    if (p.quantity > 0) it->quantity += p.quantity;
    else it->counted = false;
    std::string& t = it->links.text();
    if (it->cases++ > 0) t += ", ";
    t += link;
    if (it->links.settle()) return true;
    error_ = it->links.error();
    return false;
}

bool BillOfMaterials::write(batch::ByteSink& out) {
    std::sort(lines_.begin(), lines_.end(),
              [](const Line& a, const Line& b) { return a.product.order < b.product.order; });
    std::string head =
        "<table class=\"bom\"><caption>Bill of materials</caption><thead><tr><th>Product</th><th>Quantity</th>"
        "<th>Supply</th><th>Cases</th></tr></thead><tbody>\n";
    if (!out.write(head)) return error_ = out.error(), false;
    for (Line& l : lines_) {
        std::string row = "<tr><td>";
        append_html(kind_words(l.product.kind), row);
        if (!l.product.designation.empty()) {
            row += " <strong>";
            append_html(l.product.designation, row);
            row += "</strong>";
        } else if (l.product.kind == Product::Kind::several_air_conditioners) {
            row += ", several for one case";
        } else if (l.product.kind == Product::Kind::heater) {
            row += ", of each case's power";
        }
        row += "</td><td class=\"num\">";
        if (l.counted) row += std::to_string(l.quantity);
        else row += l.quantity > 0 ? std::to_string(l.quantity) + " and several more" : "several per case";
        row += "</td><td>";
        append_html(l.product.supply_note, row);
        row += "</td><td>";
        row += std::to_string(l.cases);
        row += l.cases == 1 ? " case: " : " cases: ";
        if (!out.write(row) || !l.links.replay(out) || !out.write("</td></tr>\n")) {
            error_ = l.links.error() ? l.links.error() : out.error();
            return false;
        }
    }
    if (!out.write("</tbody></table>\n")) return error_ = out.error(), false;
    return true;
}

}  // namespace report
