// The report's stylesheet: the reader's own system fonts, a light page per
// case on screen (drawn when scrolled to), and in print one case to a page
// that fits both A4 and Letter, portrait or landscape, with the project and
// "page N of M" in each page's margin, so no browser header is needed.
#pragma once

#include <string>
#include <string_view>

namespace report {

inline constexpr std::string_view page_style = R"css(
:root{color-scheme:light}
body{font-family:system-ui,sans-serif;
 margin:0 auto;max-width:62rem;padding:1rem 1.25rem;color:#111;background:#fff;line-height:1.35}
h1{font-size:1.45rem;margin:0 0 .6rem;overflow-wrap:anywhere}
h1 small{font-size:1rem;font-weight:normal}
h2{font-size:1.15rem;margin:0 0 .4rem;border-bottom:2px solid #000;padding-bottom:.1rem;overflow-wrap:anywhere}
h2 small{font-weight:normal;font-size:.8rem;margin-left:.5rem}
h3{font-size:.95rem;margin:.7rem 0 .2rem}
bdi{unicode-bidi:isolate}
table{border-collapse:collapse;font-size:.82rem;width:100%}
.fields,.counts{width:auto;margin-bottom:.8rem;font-size:.9rem}
.figures th,.figures td:nth-child(3),.summary td:nth-child(3),td a,#no-cooling td:nth-child(3),strong{white-space:nowrap}
.summary th:nth-child(2),.group th:nth-child(2){width:18%}
.summary th:nth-child(4){width:26%}
.bom th:nth-child(odd){width:22%}
.summary th:nth-child(1),.bom th:nth-child(2){width:1%}
caption{text-align:left;font-weight:bold;padding:.2rem 0}
th,td{overflow-wrap:break-word;text-align:left;padding:.08rem .6rem .08rem 0;border-bottom:1px solid #d6d6d6;vertical-align:top;font-weight:normal}
thead th{font-weight:bold;border-bottom:1.5px solid #000}
td.num,.figures td[data-col]{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
.figures td[data-col="ac_model"]{text-align:left}
.error-mark{border:1.5px solid #000;padding:0 .3rem;font-weight:bold;white-space:nowrap}
.error td{font-weight:bold}
section{margin-top:2.2rem}
.selected{border:1.5px solid #000;padding:0 .5rem;margin:.4rem 0}
.decision{font-size:.98rem;margin:.3rem 0}
.tables{display:grid;align-items:start;grid-template-columns:minmax(0,2fr) minmax(0,3fr);gap:1.2rem;margin:.4rem 0}
span.carried{display:inline-block;margin-right:.6rem}
.method p{max-width:48rem}
.products{width:auto;margin:.2rem 0 .5rem}
svg.chart{width:100%;height:auto;display:block;margin-top:.4rem}
@media screen{section.case{content-visibility:auto;contain-intrinsic-size:auto 56rem}
 .group tbody,.summary tbody{content-visibility:auto;contain-intrinsic-size:auto 40rem}.scroll,.group{overflow-x:auto}}
@media screen and (max-width:40rem){body{padding:.6rem}.tables{grid-template-columns:minmax(0,1fr)}.figures th{white-space:normal}
 .summary thead{display:none}
 .summary tr{display:grid;grid-template-columns:2.6em minmax(0,1fr);border-bottom:1px solid #d6d6d6;padding:.2rem 0}
 .summary td{grid-column:2;border:0;padding:0}.summary a{white-space:normal}.bom{display:block;overflow-x:auto}.summary td.num{grid-column:1;grid-row:1/span 4;text-align:left}}
@media print{
 body{max-width:none;padding:0;font-size:9pt}
 table{font-size:7.5pt}
 .tables{grid-template-columns:minmax(0,1fr) minmax(0,1.7fr);gap:4mm}
 section{break-before:page;margin:0}
 section.case{break-inside:avoid;display:grid;column-gap:6mm;align-items:start;
  grid-template-columns:repeat(auto-fit,minmax(min(100%,115mm),1fr))}
 section.case>h2{grid-column:1/-1}
 h2,.clip{max-height:4.2em;overflow:hidden}
 .clip{display:block}
 svg.chart{max-height:min(96mm,calc(100vh - 40mm))}
 a{color:inherit;text-decoration:none}
 tr{break-inside:avoid}
 thead{display:table-header-group}
}
)css";

// The printed pages' margins, with title (the project) at the foot of each
// page and "page N of M" beside it.
void append_page_margins(std::string_view title, std::string& out);

}  // namespace report
