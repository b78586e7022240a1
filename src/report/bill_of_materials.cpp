/*
 * Gathers products case by case into one entry per catalogue place, then writes them as one HTML
 * table. Cases are handed to add first; write then walks the entries in order and streams each
 * row, replaying the case links from that entry's spill. Both return false on failure and leave
 * the reason in error_.
 */
#include "report/bill_of_materials.hpp"

#include "report/html_text.hpp"

namespace report {

bool BillOfMaterials::add(const Product& p, std::string_view link) {
    // By the product's place, so the lines come out in the catalogue's order.
    if (p.order >= lines_.size()) lines_.resize(p.order + 1);
    // Places not yet used stay null, which write skips. The vector holds pointers, so growing it
    // moves no Line.
    std::unique_ptr<Line>& it = lines_[p.order];
    if (!it) it.reset(new Line{p, 0, true, 0, SpillBuffer(*spills_)});
    // A quantity of zero or less means the number is unknown. Cases with 2, 0 and 1 leave quantity
    // 3 and counted false, shown as "3 and several more"; unknown ones alone give "several per
    // case".
    if (p.quantity > 0) it->quantity += p.quantity;
    else it->counted = false;
    std::string& t = it->links.text();
    if (it->cases++ > 0) t += "; ";  // a name may hold a comma
    t += link;
    if (it->links.settle()) return true;
    error_ = it->links.error();
    return false;
}

bool BillOfMaterials::write(batch::ByteSink& out) {
    std::string head =
        "<table class=\"bom\"><caption>Bill of materials</caption><thead><tr><th>Product</th><th>Quantity</th>"
        "<th>Supply</th><th>Cases</th></tr></thead><tbody>\n";
    if (!out.write(head)) return error_ = out.error(), false;
    for (const std::unique_ptr<Line>& line : lines_) {
        if (!line) continue;
        Line& l = *line;
        std::string row = "<tr><td>";
        append_html(kind_words(l.product.kind), row);
        if (!l.product.designation.empty()) {
            row += " <strong>";
            append_html(l.product.designation, row);
            row += "</strong>";
        } else if (l.product.kind == Product::Kind::several_air_conditioners) {
            row += ", several for one case";
        } else if (l.product.kind == Product::Kind::heater) {
            row += ", sized for each case";
        }
        row += "</td><td class=\"num\">";
        if (l.counted) row += std::to_string(l.quantity);
        else row += l.quantity > 0 ? std::to_string(l.quantity) + " and several more" : "several per case";
        row += "</td><td>";
        append_html(l.product.supply_note, row);
        row += "</td><td>";
        row += std::to_string(l.cases);
        row += l.cases == 1 ? " case: " : " cases: ";
        // The links are HTML already, so they go out unescaped, between the row's start and its
        // end.
        if (!out.write(row) || !l.links.replay(out) || !out.write("</td></tr>\n")) {
            // A replay can fail on either side, so the spill's error is taken first and the sink's
            // when the spill has none.
            error_ = l.links.error() ? l.links.error() : out.error();
            return false;
        }
    }
    if (!out.write("</tbody></table>\n")) return error_ = out.error(), false;
    return true;
}

}  // namespace report
