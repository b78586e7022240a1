// Every list the front ends show is derived from the catalogue: a catalogue
// with one product more gains its batch columns and its chart curves and
// legend entries with no other edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "batch/output_columns.hpp"
#include "numeric/literal.hpp"
#include "report/chart.hpp"
#include "sizing/catalogue.hpp"

namespace {

using namespace numeric::literals;

// Builds a catalogue with one more heat exchanger and one more fan package than the real one, and
// derives the batch columns and chart curves from it. The tests then look up the new products by
// name, checking their position and text as well as the totals. The additions go into the struct's
// own vectors before these are assigned to cat, since an assignment made earlier would not take in
// the added products.
struct BiggerCatalogue {
    std::vector<sizing::HxModel> hx{sizing::hx_models.begin(), sizing::hx_models.end()};
    std::vector<sizing::FanPackage> fans{sizing::fan_packages.begin(), sizing::fan_packages.end()};
    sizing::Catalogue cat = sizing::catalogue;
    BiggerCatalogue() {
        hx.push_back({"WV-6500-P", "wv6500", "WV-6500-P HEAT EXCHANGER", {90_s, 180_s}, {0.9_s, 1.8_s}, 19});
        fans.push_back({"FP-7300-RS", "fp7300", 900_s, 18, "", ""});
        cat.heat_exchangers = hx;
        cat.fan_packages = fans;
    }
};

// Keeps the column order, which the position checks rely on.
std::vector<std::string> names(const std::vector<batch::OutputColumn>& columns) {
    std::vector<std::string> n;
    for (const batch::OutputColumn& c : columns) n.push_back(c.name);
    return n;
}

// A name not in the list gives v.size(), one past the end, so the result may index a vector only
// when the name is present.
std::size_t at(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<std::size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

TEST(CatalogueDerivation, TheBatchColumnsFollowTheCatalogue) {
    // The columns written are the derivation over the sizing's own catalogue.
    EXPECT_EQ(names(batch::derive_output_columns(sizing::catalogue)), names(batch::output_columns));

    const BiggerCatalogue b;
    const std::vector<batch::OutputColumn> columns = batch::derive_output_columns(b.cat);
    const std::vector<std::string> n = names(columns);
    // Three more columns: units and temp for the heat exchanger, temp alone for the fan package.
    EXPECT_EQ(n.size(), batch::output_columns.size() + 3);
    // Each new product's columns after its family's last, before what follows the family.
    EXPECT_EQ(at(n, "wv6500_units"), at(n, "wv6400_temp") + 1);
    EXPECT_EQ(at(n, "wv6500_temp"), at(n, "wv6500_units") + 1);
    // Together with the checks above this pins the run wv6400_temp, wv6500_units, wv6500_temp,
    // air_flow, with nothing in between.
    EXPECT_EQ(at(n, "air_flow"), at(n, "wv6500_temp") + 1);
    EXPECT_EQ(at(n, "fp7300_temp"), at(n, "fp7200_temp") + 1);
    EXPECT_EQ(at(n, "ac_btuh"), at(n, "fp7300_temp") + 1);
    EXPECT_NE(columns[at(n, "wv6500_units")].meaning.find("WV-6500-P"), std::string::npos);
    EXPECT_EQ(columns[at(n, "wv6500_temp")].si, batch::Quantity::temperature);
    EXPECT_NE(columns[at(n, "fp7300_temp")].meaning.find("FP-7300-RS"), std::string::npos);
}

TEST(CatalogueDerivation, TheChartCurvesAndLegendFollowTheCatalogue) {
    const BiggerCatalogue b;
    // Joins id and label with a space, so one string comparison covers both.
    const auto ids_and_labels = [](const std::vector<report::ChartCurve>& curves) {
        std::vector<std::string> t;
        for (const report::ChartCurve& c : curves) t.push_back(c.id + " " + c.label);
        return t;
    };
    const std::vector<std::string> hx = ids_and_labels(report::chart_curves(b.cat, report::Family::heat_exchangers));
    // One curve for the enclosure alone, then two per heat exchanger, for one unit and for two.
    // ASSERT stops the test here on a wrong count, before the indexing from the end below.
    ASSERT_EQ(hx.size(), 1 + 2 * b.hx.size());
    EXPECT_EQ(hx.front(), "alone Enclosure alone");
    EXPECT_EQ(hx[hx.size() - 2], "wv6500x1 1 \u00D7 WV-6500-P");
    EXPECT_EQ(hx.back(), "wv6500x2 2 \u00D7 WV-6500-P");
    const std::vector<std::string> fans = ids_and_labels(report::chart_curves(b.cat, report::Family::fan_packages));
    // Fan packages get one curve each, so the added one is simply the last.
    ASSERT_EQ(fans.size(), 1 + b.fans.size());
    EXPECT_EQ(fans.back(), "fp7300 FP-7300-RS");
    // Without a family no product adds a curve, which leaves the single one counted as 1 in the
    // sums above.
    EXPECT_EQ(report::chart_curves(b.cat, report::Family::none).size(), 1u);
}

}  // namespace
