// Panel variables shared by name among every gauge of one panel.
#pragma once

#include <map>
#include <string>

namespace host {

class NamedVariables {
public:
    // Value of a name; a name never set reads 0.
    double value(const std::string& name) const;
    void set(const std::string& name, double value);
    bool contains(const std::string& name) const { return values_.count(name) != 0; }

private:
    std::map<std::string, double> values_;
};

}  // namespace host
