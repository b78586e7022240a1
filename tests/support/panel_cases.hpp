// The report tests' panels: a case of each kind a report shows. An air
// conditioner with a heater asked for and not needed, a fan package, heat
// exchangers behind covered faces, a measured temperature with a heater,
// no cooling with a heater at 0 W, and a row that cannot be sized.
#pragma once

#include <string>

namespace test_support {

inline const std::string cases_header = "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n";

inline const std::string panels_csv = cases_header +
                                      "MCC-1,36,24,12,,95,80,,500,N,U\n"
                                      "PLC-2,36,24,12,,80,95,,500,N,\n"
                                      "DRV-3,48,36,16,TR,90,100,,300,Y,\n"
                                      "\"Pump, east\",36,24,12,,95,100,110,,Y,I\n"
                                      "OUT-5,72,36,24,B,0,70,,0,N,I\n"
                                      "BAD-6,36,24,12,,95,80x,,500,N,\n";

}  // namespace test_support
