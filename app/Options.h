#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/StartOptions.h"

// The command line, read as GNU programs read theirs: --help and --version (also -h and -v),
// the choices of StartOptions (long options all, abbreviated where that names one, a value after
// "=" or as the next argument), "--" to end the options, and Qt's own standard options (-platform
// NAME, -display DISPLAY, -style STYLE, -reverse, ...), which are left in place for Qt. --help and
// --version are answered here, before anything else of the program exists: no lock, no
// window, no sound device.
struct OptionsAnswer {
    int status;       // the exit status
    std::string out;  // for standard output
    std::string err;  // for standard error
};

struct ArgumentsRead {
    // --help, --version or a fault; nothing when the program is to start.
    std::optional<OptionsAnswer> answer;
    // Qt's -platform and -display when given: they name the display before the environment.
    std::string platform;
    std::string display;
    // Qt's -style when given, which then stands before the program's own choice.
    std::string style;
    // The choices asked for, and the same as canonical words ("--tempo=90", "--start") in the
    // order given, for the copy that runs.
    StartOptions options;
    std::vector<std::string> handOver;
};

// Reads the arguments after the program's name. Arguments that are not options are left to
// the start-up, which keeps them as CommandLine.
ArgumentsRead ReadCommandLine(const std::vector<std::string>& arguments);
// The answer alone.
std::optional<OptionsAnswer> AnswerOptions(const std::vector<std::string>& arguments);
// Prints an answer and gives its status.
int PrintAnswer(const OptionsAnswer& answer);
