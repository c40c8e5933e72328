#pragma once

#include <cctype>
#include <string>

// A test-case name made of the letters and digits of `what`, the rest turned into '_'.
inline std::string CaseName(const std::string& what) {
    std::string name;
    for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}
