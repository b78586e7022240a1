// The report's stylesheet: the reader's own system fonts, a light section
// per case on screen (drawn when scrolled to), and in print one case to a
// page that fits both A4 and Letter (the narrower A4 width, the shorter
// Letter height).
#pragma once

#include <string_view>

namespace report {

inline constexpr std::string_view page_style = R"css(
:root{color-scheme:light}
body{font-family:system-ui,-apple-system,"Segoe UI",Roboto,"Noto Sans","Liberation Sans",Arial,sans-serif;
 margin:0 auto;max-width:62rem;padding:1rem 1.25rem;color:#111;background:#fff;line-height:1.35}
h1{font-size:1.45rem;margin:0 0 .2rem}
h2{font-size:1.15rem;margin:0 0 .4rem;border-bottom:2px solid #000;padding-bottom:.1rem;overflow-wrap:anywhere}
h2 small{font-weight:normal;font-size:.8rem;margin-left:.5rem}
table{border-collapse:collapse;font-size:.82rem;width:100%}
.inputs th,.inputs td:last-child,.figures td:nth-child(3){white-space:nowrap;overflow-wrap:normal}
.summary table{table-layout:fixed}.summary th:nth-child(1){width:3.2em}.summary th:nth-child(2){width:26%}
.summary th:nth-child(3){width:18%}.summary th:nth-child(4){width:26%}
caption{text-align:left;font-weight:bold;padding:.2rem 0}
th,td{overflow-wrap:anywhere;text-align:left;padding:.08rem .6rem .08rem 0;border-bottom:1px solid #d6d6d6;vertical-align:top;font-weight:normal}
thead th{font-weight:bold;border-bottom:1.5px solid #000}
td.num,.figures td[data-col]{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
.figures td[data-col="ac_model"]{text-align:left;white-space:normal}
td.si{text-align:right;color:#333;white-space:nowrap}
.error-mark{border:1.5px solid #000;padding:0 .3rem;font-weight:bold;white-space:nowrap}
tr.error td{font-weight:bold}
section.case{margin-top:2.2rem}
.decision{font-size:.98rem;margin:.3rem 0}
ul.notes{margin:.2rem 0;padding-left:1.1rem;font-family:ui-monospace,"DejaVu Sans Mono",monospace;font-size:.78rem}
.tables{display:grid;align-items:start;grid-template-columns:minmax(0,2fr) minmax(0,3fr);gap:1.2rem;margin:.4rem 0}
svg.chart{width:100%;height:auto;display:block;margin-top:.4rem}
@media screen{section.case{content-visibility:auto;contain-intrinsic-size:auto 56rem}}
@page{margin:12mm}
@media print{
 body{max-width:none;padding:0;font-size:9pt}
 table{font-size:7.5pt}
 .tables{grid-template-columns:minmax(0,1fr) minmax(0,1.7fr);gap:6mm}
 section.case{break-before:page;break-inside:avoid;margin:0}
 h2,.clip{max-height:4.2em;overflow:hidden}
 .clip{display:block}
 svg.chart{max-height:96mm}
 a{color:inherit;text-decoration:none}
 tr{break-inside:avoid}
}
)css";

}  // namespace report
