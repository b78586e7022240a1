// Stand-ins for the equipment stages until each has its own file: each hands
// straight over to the choice menu by the way in its stage uses. Remove one
// when its stage lands.
#include "selection/steps.hpp"

namespace selection {

Step air_conditioner_stage(Dialogue&) { return Step::menu_with_blanking; }
Step heat_exchanger_stage(Dialogue&) { return Step::menu_with_blanking; }
Step fan_package_stage(Dialogue&) { return Step::menu_with_blanking; }
Step heater_stage(Dialogue&) { return Step::menu_without_blanking; }

}  // namespace selection
