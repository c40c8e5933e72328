/*
 * Turns the words of the command line into either an answer that ends the program (help, version
 * or a fault) or a set of choices to start with. The reader goes through the words once, looks an
 * option up among Qt's names first and then among the program's own, and leaves the checking of
 * values to ReadStartOption. Accepted choices are collected twice, as parsed options and as words
 * for a running copy. The first answer ends the reading and empties both.
 */
#include "app/Options.h"

#include <cstdio>
#include <string_view>

#include "platform/LinkSession.h"

namespace {

constexpr char kName[] = "ruravove";

// Qt's standard options as Qt 6 takes them out of the command line: a value follows as the next
// argument, and for some also after "=". A double dash works as well as a single one.
struct QtOption {
    std::string_view name;
    bool takesValue;
    // When false, '=' after the name is a fault: -platform=xcb is refused, while -style=Fusion is
    // read.
    bool valueAfterEquals;
};

// The table decides which words are skipped as values. If an option that takes one were marked as
// taking none, its value would be read as a word of its own, and one beginning with '-' as another
// option.
constexpr QtOption kQtOptions[] = {
    {"platform", true, false},
    {"platformpluginpath", true, false},
    {"platformtheme", true, false},
    {"plugin", true, false},
    {"display", true, false},
    {"geometry", true, false},
    {"qwindowgeometry", true, false},
    {"qwindowicon", true, false},
    {"icon", true, false},
    {"qwindowtitle", true, false},
    {"title", true, false},
    {"name", true, false},
    {"session", true, false},
    {"visual", true, false},
    {"style", true, true},
    {"stylesheet", true, true},
    {"qmljsdebugger", true, true},
    {"reverse", false, false},
    {"widgetcount", false, false},
    {"nograb", false, false},
    {"dograb", false, false},
    {"testability", false, false},
};

// The program's own options: --help and --version, answered here, and those of StartOptions.
struct OwnOption {
    std::string_view name;
    char letter;  // 0 for none
    // Empty for --help and --version, which tells ReadCommandLine to answer instead of storing a
    // choice.
    std::optional<StartOption> start;
    bool takesValue;
};

constexpr char kWithLink[] =
    "Built with Ableton Link (GPL-2.0-or-later), so this program as a whole is under\n"
    "GPL-2.0-or-later: <https://www.gnu.org/licenses/old-licenses/gpl-2.0.html>.\n";

constexpr OwnOption kHelp{"help", 'h', std::nullopt, false};
constexpr OwnOption kVersion{"version", 'v', std::nullopt, false};
// A new name can make abbreviations ambiguous that worked before: --ve means --version, but --v
// also begins --volume. The order here is the order of the names in that fault's text.
constexpr OwnOption kOwnOptions[] = {
    kHelp,
    kVersion,
    {"tempo", 0, StartOption::Tempo, true},
    {"sound", 0, StartOption::Sound, true},
    {"start", 0, StartOption::Start, false},
    {"stop", 0, StartOption::Stop, false},
    {"toggle", 0, StartOption::Toggle, false},
    {"beats", 0, StartOption::Beats, true},
    {"accent", 0, StartOption::Accent, true},
    {"volume", 0, StartOption::Volume, true},
    {"ramp", 0, StartOption::Ramp, true},
    {"silent", 0, StartOption::Silent, true},
    {"link", 0, StartOption::Link, false},
    {"no-link", 0, StartOption::NoLink, false},
};

constexpr char kLinkHelp[] =
    "  --link, --no-link  join or leave the Ableton Link session of the network\n";

// The ranges and values below are plain text, so a change to the accepted ones has to be made here
// as well.
std::string HelpText() {
    return std::string("Usage: ") + kName +
           " [OPTION]...\n"
           "A pendulum metronome: drag the weight or tap the tempo, then press START.\n"
           "\n"
           "  --tempo=BPM        the tempo, 22 to 275 beats per minute\n"
           "  --sound=NAME       the tick sound, as typed into the sound box\n"
           "  --start, --stop    start or stop the swing\n"
           "  --toggle           start it when it stands, stop it when it swings\n"
           "  --beats=N          beats a bar: 2, 3, 4, 5, 6, 7, 8, 9, 12 or off\n"
           "  --accent=KIND      the bar's first beat: bell, louder or none\n"
           "  --volume=PERCENT   the ticks' volume: 100, 70, 50, 35 or 25\n"
           "  --ramp=FROM-TO/+STEP/BARS  tempo trainer, e.g. 100-140/+2/4: from 100 to 140\n"
           "                     BPM, 2 faster every 4 bars; or off\n"
           "  --silent=PLAY:MUTE  PLAY bars heard, then MUTE bars silent, e.g. 2:2; or off\n" +
           (platform::LinkBuiltIn() ? kLinkHelp : "") +
           "  -h, --help         display this help and exit\n"
           "  -v, --version      output version information and exit\n"
           "\n"
           "While the program runs, a second start hands its options to it and ends at\n"
           "once; one without options brings its window forward. Bind 'ruravove --toggle'\n"
           "to a key of the desktop to start and stop it from anywhere.\n"
           "\n"
           "Qt's standard options, such as -platform NAME, -display DISPLAY, -style STYLE\n"
           "and -reverse, are passed on to Qt.\n"
           "\n"
           "The tick sounds are the WAV files in the program's folder and in your own,\n"
           "$XDG_DATA_HOME/ruravove/ (by default ~/.local/share/ruravove/); see ruravove(1).\n"
           "\n"
           "Report bugs to: " RURAVOVE_BUG_ADDRESS "\n" +
           kName + " home page: <" RURAVOVE_HOMEPAGE ">\n";
}

std::string VersionText() {
    return std::string(kName) + " " + RURAVOVE_VERSION +
           "\n" RURAVOVE_COPYRIGHT
           "\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n" +
           (platform::LinkBuiltIn() ? kWithLink : "") +
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// The layout matters beyond the terminal: WindowChoices::Apply cuts out the first line and drops
// its start up to ": ", so the reason has to follow the program's name on that line.
OptionsAnswer Fault(const std::string& what) {
    return {
        2,
        {},
        std::string(kName) + ": " + what + "\nTry '" + kName + " --help' for more information.\n"};
}

OptionsAnswer Answer(const OwnOption& option) {
    return {0, option.letter == kHelp.letter ? HelpText() : VersionText(), {}};
}

const QtOption* FindQtOption(std::string_view name) {
    for (const QtOption& option : kQtOptions)
        if (option.name == name) return &option;
    return nullptr;
}

// --name or an abbreviation of it, as getopt_long takes them: a name in full, else the one
// option it begins. Several that it begins: their names, for the fault.
struct LongFound {
    // Null both for no match and for several; candidates tells the two apart. It is filled for a
    // single match too, so option is to be tested first.
    const OwnOption* option = nullptr;
    std::string candidates;
};
// --sto begins one name and gives --stop. --st begins --start and --stop, so count reaches 2 and
// option goes back to null, while candidates holds both names.
LongFound FindLong(std::string_view name) {
    LongFound found;
    int count = 0;
    for (const OwnOption& option : kOwnOptions) {
        if (option.name == name) return {&option, {}};
        // Every name begins with the empty string, so without the first test a word such as --=5
        // would match the whole table.
        if (name.empty() || !option.name.starts_with(name)) continue;
        found.option = &option;
        found.candidates += " '--" + std::string(option.name) + "'";
        ++count;
    }
    if (count > 1) found.option = nullptr;
    return found;
}

}  // namespace

// Faults and requests for help share read.answer, which the loop tests, so the first one wins:
// --help --bogus prints the help, --bogus --help the fault. Qt's options are noted but not
// removed.
ArgumentsRead ReadCommandLine(const std::vector<std::string>& arguments) {
    ArgumentsRead read;
    for (std::size_t i = 0; i < arguments.size() && !read.answer; ++i) {
        const std::string& word = arguments[i];
        if (word == "--") break;
        // A lone "-" is a plain word here; the size test also guarantees that word[1] below
        // exists.
        if (word.size() < 2 || word[0] != '-') continue;  // not an option: left to the start-up
        const bool doubleDash = word[1] == '-';
        // For --tempo=90 the body is tempo=90 and the name tempo, shorter than the body, so
        // hasEquals is true. Without '=' the name is the whole body.
        const std::string_view body = std::string_view(word).substr(doubleDash ? 2 : 1);
        const std::string_view name = body.substr(0, body.find('='));
        const bool hasEquals = name.size() < body.size();

        // This lookup has to precede the single-letter case, since Qt's long names may follow one
        // dash: -visual would otherwise be read as the letter v and print the version.
        if (const QtOption* qt = FindQtOption(name)) {
            if (hasEquals && !qt->valueAfterEquals) {
                read.answer = Fault("option '" + word.substr(0, word.find('=')) +
                                    "' takes its value as the next argument, not after '='");
                break;
            }
            if (qt->name == "style" && hasEquals) read.style = body.substr(name.size() + 1);
            if (!qt->takesValue || hasEquals) continue;
            if (i + 1 == arguments.size()) {
                read.answer = Fault("option '" + word + "' requires an argument");
                break;
            }
            // Stepping over the value keeps the next pass from reading it as an option, as in
            // -title -h.
            const std::string& value = arguments[++i];
            if (qt->name == "platform") read.platform = value;
            if (qt->name == "display") read.display = value;
            if (qt->name == "style") read.style = value;
            continue;
        }
        if (doubleDash) {
            const LongFound found = FindLong(name);
            const OwnOption* option = found.option;
            const std::string full = option ? "--" + std::string(option->name) : "";
            // The first two branches deal with a null option, so the later ones may follow the
            // pointer.
            if (!option && !found.candidates.empty()) {
                read.answer = Fault("option '" + std::string(word.substr(0, word.find('='))) +
                                    "' is ambiguous; possibilities:" + found.candidates);
            } else if (!option) {
                read.answer = Fault("unrecognized option '" + word + "'");
            } else if (hasEquals && !option->takesValue) {
                // Tested before the answers, so --help=x is a fault and not a request for help.
                read.answer = Fault("option '" + full + "' doesn't allow an argument");
            } else if (!option->start) {
                read.answer = Answer(*option);
            } else if (option->takesValue && !hasEquals && i + 1 == arguments.size()) {
                read.answer = Fault("option '" + full + "' requires an argument");
            } else {
                // The next word is taken whatever it looks like: --tempo --start gives "--start"
                // as the value to check. The branch above has ruled out the end of the line, so
                // ++i stays in range.
                const std::string value = !option->takesValue ? std::string()
                                          : hasEquals ? std::string(body.substr(name.size() + 1))
                                                      : arguments[++i];
                if (const auto fault = ReadStartOption(read.options, *option->start, value)) {
                    read.answer = Fault(
                        option->takesValue ? "invalid value '" + value + "': " + *fault : *fault);
                } else {
                    // The full name with the value after '=', so --te 90 becomes --tempo=90.
                    // WindowChoices::Apply relies on one word for each choice.
                    read.handOver.push_back(option->takesValue ? full + "=" + value : full);
                }
            }
            continue;
        }
        // Single letters, also run together as in -hv, where the first one decides.
        const char letter = body[0];
        // -help also lands here and is answered by its first letter; -stop is a fault, since the
        // start choices have no letters.
        if (letter == kHelp.letter || letter == kVersion.letter) {
            read.answer = Answer(letter == kHelp.letter ? kHelp : kVersion);
        } else {
            read.answer = Fault(std::string("invalid option -- '") + letter + "'");
        }
    }
    // An answer ends the program: nothing of the line is to be done.
    if (read.answer) {
        // Choices read before the answer are dropped too: --start --help starts nothing.
        read.options = {};
        read.handOver.clear();
    }
    return read;
}

std::optional<OptionsAnswer> AnswerOptions(const std::vector<std::string>& arguments) {
    return ReadCommandLine(arguments).answer;
}

int PrintAnswer(const OptionsAnswer& answer) {
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return answer.status;
}
