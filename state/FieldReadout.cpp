// Field summary for the runner's readout commands.
#include "state/FieldReadout.h"

#include <ostream>

#include "platform/core/Component.h"

namespace hl {

void PrintFieldSummary(Component& component, std::ostream& out) {
  Inspector in = Inspector::Lister();
  component.Inspect(in);
  for (auto& [name, value] : in.fields()) {
    if (name.find('.') != std::string::npos) continue;
    out << component.TypeName() << "." << name << " = " << value.ToString() << "\n";
  }
}

}  // namespace hl
