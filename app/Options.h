#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line's options. --help and --version are answered here, before anything else of
// the program exists: no lock, no window, no sound device.
struct OptionsAnswer {
    int status;       // the exit status
    std::string out;  // for standard output
    std::string err;  // for standard error, one line
};

// The answer to the arguments after the program's name, or nothing when the program is to start.
// Arguments that are not options are left to the start-up, which keeps them as CommandLine.
std::optional<OptionsAnswer> AnswerOptions(const std::vector<std::string>& arguments);

// Prints the answer to argc/argv if there is one and gives its status.
std::optional<int> AnswerCommandLine(int argc, char** argv);
