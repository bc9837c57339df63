// Runner readouts of a long-lived object: every inspection field printed as
// "Type.FIELD = VALUE", one a line. Dotted fields (one per record or
// source) are left out; they are read one at a time as targets.
#pragma once

#include <iosfwd>

namespace hl {

class Component;

void PrintFieldSummary(Component& component, std::ostream& out);

}  // namespace hl
