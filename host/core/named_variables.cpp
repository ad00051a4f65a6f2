/*
 * Keeps panel variables in a map by name. Reading a name never set gives 0 and does not add it.
 */
#include "named_variables.h"

namespace host {

double NamedVariables::value(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0.0 : it->second;
}

void NamedVariables::set(const std::string& name, double value) { values_[name] = value; }

}  // namespace host
