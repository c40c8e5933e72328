/*
 * Checks how the program reads its command line: which words are answered at once with a text and
 * an exit status, which are left to Qt, and what the rest become as start options and as words to
 * hand over. Most tests walk a table, giving each row's words to AnswerOptions or ReadCommandLine
 * inside the test process and comparing the whole result. Two go outside it: one gives the same
 * words to a small Qt probe to see what Qt itself takes, and the last runs the real program while
 * the test process holds the single-instance lock. What a build with Link changes is asked of
 * platform::LinkBuiltIn at run time, so the same tables serve both builds.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "ProgramRun.h"
#include "app/Options.h"
#include "platform/LinkSession.h"
#include "platform/SingleInstance.h"

namespace {

// The braces pick the vector's iterator-pair constructor, since a pointer into the list cannot
// become a string; each literal is then turned into a std::string. An empty list gives an empty
// vector, the command line without arguments.
std::vector<std::string> Words(std::initializer_list<const char*> words) {
    return {words.begin(), words.end()};
}

// Ends each expected fault. The tables leave it out of their rows and the checks add it, so a row
// holds only the part that differs.
constexpr char kTry[] = "Try 'ruravove --help' for more information.\n";
// Only the first line of the help, as kVersion is of the version text: the tables compare them
// with starts_with, so the lines below can change without touching the rows.
constexpr char kUsage[] = "Usage: ruravove [OPTION]...\n";
constexpr char kVersion[] = "ruravove 1.0.0\n";

// Words are read from left to right and the first that settles the matter wins: "--version --help"
// prints the version, "-hv" the help, and "Klack --y --help" fails at '--y' although help follows.
// An unambiguous beginning such as "--vers" counts as the whole option. "-platformx" is not Qt's
// "-platform", so it is read as short options and refused at its first letter.
TEST(Options, AnswerHelpVersionAndFaultsAsGnuProgramsDo) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string outStart;
        std::string err;  // without the line that points to --help
    } rows[] = {
        {Words({"--version"}), 0, kVersion, ""},
        {Words({"-v"}), 0, kVersion, ""},
        {Words({"--vers"}), 0, kVersion, ""},
        {Words({"--help"}), 0, kUsage, ""},
        {Words({"-h"}), 0, kUsage, ""},
        {Words({"--h"}), 0, kUsage, ""},
        {Words({"-hv"}), 0, kUsage, ""},
        {Words({"--version", "--help"}), 0, kVersion, ""},
        {Words({"Klack", "--help"}), 0, kUsage, ""},
        {Words({"-style", "fusion", "--help"}), 0, kUsage, ""},
        {Words({"--bpm=90"}), 2, "", "ruravove: unrecognized option '--bpm=90'\n"},
        {Words({"-x", "--y"}), 2, "", "ruravove: invalid option -- 'x'\n"},
        {Words({"-platformx"}), 2, "", "ruravove: invalid option -- 'p'\n"},
        {Words({"Klack", "--y", "--help"}), 2, "", "ruravove: unrecognized option '--y'\n"},
        {Words({"--version=2"}), 2, "", "ruravove: option '--version' doesn't allow an argument\n"},
        {Words({"-platform"}), 2, "", "ruravove: option '-platform' requires an argument\n"},
        {Words({"-platform=xcb"}), 2, "",
         "ruravove: option '-platform' takes its value as the next argument, not after '='\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.front());
        const std::optional<OptionsAnswer> answer = AnswerOptions(row.arguments);
        // ASSERT rather than EXPECT, as the lines below dereference the answer.
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->status, row.status);
        EXPECT_TRUE(answer->out.starts_with(row.outStart)) << answer->out;
        // An answer that is no fault must leave the error text wholly empty, without even the
        // pointer to --help.
        EXPECT_EQ(answer->err, row.err.empty() ? "" : row.err + kTry);
    }
}

// No answer means that the start-up goes on. A word after "--" and a lone "-" are operands, so "--
// --help" asks for nothing. Qt's options pass with one dash or two, and one that takes a value
// swallows the next word whatever it looks like: in "-title -x" the "-x" is a title, not a bad
// option. Only platform, display and style are reported back.
TEST(Options, LeaveOperandsAndQtsOwnOptionsToTheStartUp) {
    const struct {
        std::vector<std::string> arguments;
        std::string platform;
        std::string display;
        std::string style = {};
    } rows[] = {
        {Words({}), "", ""},
        {Words({"Klack"}), "", ""},
        {Words({"a", "b c"}), "", ""},
        {Words({"--", "--help", "-x"}), "", ""},
        {Words({"-"}), "", ""},
        {Words({"-platform", "offscreen"}), "offscreen", ""},
        {Words({"--platform", "wayland", "-display", ":3"}), "wayland", ":3"},
        {Words({"-style=windows", "-stylesheet=a.qss"}), "", "", "windows"},
        {Words({"--style", "fusion"}), "", "", "fusion"},
        {Words({"-reverse", "-geometry", "308x506+0+0", "-qwindowgeometry", "+1+1"}), "", ""},
        {Words({"-title", "-x", "-name", "metronom", "-qwindowtitle", "T"}), "", ""},
        {Words({"-style", "--help"}), "", "", "--help"},  // as Qt takes it
        {Words({"-widgetcount", "-nograb", "-dograb", "-session", "s", "-visual", "v"}), "", ""},
        {Words({"-platformtheme", "gtk3", "-plugin", "p", "-platformpluginpath", "/p"}), "", ""},
        {Words({"-qwindowicon", "i.png", "-icon", "i.png", "-qmljsdebugger=port:1"}), "", ""},
    };
    for (const auto& row : rows) {
        // The first row has no arguments, and front() on an empty vector is undefined.
        SCOPED_TRACE(row.arguments.empty() ? "(none)" : row.arguments.front());
        const ArgumentsRead read = ReadCommandLine(row.arguments);
        // The streamed message is evaluated only when the expectation fails, which is when there
        // is an answer to dereference.
        EXPECT_FALSE(read.answer.has_value()) << read.answer->err;
        EXPECT_EQ(read.platform, row.platform);
        EXPECT_EQ(read.display, row.display);
        EXPECT_EQ(read.style, row.style);
    }
}

// Qt's own options, with "-z" where a value goes: when Qt takes the option, it takes "-z" with
// it, and the program must skip it too instead of refusing it as an option of its own. These
// are the options of every Qt platform; -display, -geometry, -name and the other X11 ones
// are taken only by the X11 platform.
TEST(Options, QtsOwnOptionsAreTheOnesQtTakesOut) {
    // One option to a row, so that a failure names the option at fault. The rows cover a value as
    // the next word, a value after "=", and flags without a value.
    const std::vector<std::vector<std::string>> taken = {
        {"-platformpluginpath", "-z"},
        {"-platformtheme", "-z"},
        {"--plugin", "-z"},
        {"-qwindowgeometry", "-z"},
        {"-qwindowicon", "-z"},
        {"-qwindowtitle", "-z"},
        {"-session", "-z"},
        {"-style", "-z"},
        {"-style=-z"},
        {"--stylesheet", "-z"},
        {"-stylesheet=-z"},
        {"-qmljsdebugger=-z"},
        {"-reverse"},
        {"-widgetcount"},
        {"-testability"},
    };
    // A runtime directory of its own for the probe, removed when the test ends.
    QTemporaryDir runtime;
    for (const std::vector<std::string>& words : taken) {
        SCOPED_TRACE(words.front());
        const ArgumentsRead read = ReadCommandLine(words);
        // The program's half of the comparison: a "-z" not skipped as a value would come back as
        // an invalid option.
        EXPECT_FALSE(read.answer.has_value()) << read.answer->err;
        QProcess qt;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Replaces a platform inherited from the caller's environment, so the probe needs no
        // display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        qt.setProcessEnvironment(environment);
        QStringList arguments;
        for (const std::string& word : words) arguments << QString::fromStdString(word);
        qt.start(QT_ARGV_PROBE, arguments);
        // Also false when the probe could not be started. Without this stop, a missing probe would
        // print nothing and pass the check below.
        ASSERT_TRUE(qt.waitForFinished(10000));
        // Qt's half: empty output means that Qt took every word out of the argument list. A word
        // still printed is one that the program skips but Qt does not know.
        EXPECT_EQ(qt.readAllStandardOutput(), "") << "Qt left some of it";
    }
}

TEST(Options, HelpNamesEveryOptionAndEndsWithWhereToReportBugs) {
    // Each option is looked up together with its placeholder, as the help writes it. The Link
    // options are not in the list because they depend on the build; LinkJoinsOrLeavesWhereBuiltIn
    // checks them.
    const std::string help = AnswerOptions(Words({"--help"}))->out;
    for (const char* option :
         {"-h, --help", "-v, --version", "--tempo=BPM", "--sound=NAME", "--start, --stop",
          "--toggle", "--beats=N", "--accent=KIND", "--volume=PERCENT", "--ramp=FROM-TO/+STEP/BARS",
          "--silent=PLAY:MUTE", "-platform", "-display", "-style"})
        EXPECT_NE(help.find(option), std::string::npos) << option << " in\n" << help;
    // The two macros are string literals joined to their neighbours at compile time. ends_with
    // also pins the final line break and that nothing follows the home page.
    EXPECT_TRUE(help.ends_with("\nReport bugs to: " RURAVOVE_BUG_ADDRESS
                               "\nruravove home page: <" RURAVOVE_HOMEPAGE ">\n"))
        << help;
}

// A build with Link says that it is, as a whole, under Link's licence.
TEST(Options, VersionGivesCopyrightAndLicence) {
    // The whole text is compared here, where the tables check only its first line. The first piece
    // is made a std::string because two character arrays cannot be added with +.
    EXPECT_EQ(AnswerOptions(Words({"--version"}))->out,
              std::string("ruravove 1.0.0\n"
                          "Copyright (c) 2026 The Ruravove authors\n"
                          "License MIT: <https://opensource.org/licenses/MIT>.\n") +
                  (platform::LinkBuiltIn()
                       ? "Built with Ableton Link (GPL-2.0-or-later), so this program as a whole "
                         "is under\n"
                         "GPL-2.0-or-later: "
                         "<https://www.gnu.org/licenses/old-licenses/gpl-2.0.html>.\n"
                       : "") +
                  "This is free software: you are free to change and redistribute it.\n"
                  "There is NO WARRANTY, to the extent permitted by law.\n");
}

using Run = StartOptions::Run;

// Expected options are the defaults with the changes made by `set`. A row names only the fields
// its words touch, and the comparison holds all the others to their defaults.
StartOptions With(const std::function<void(StartOptions&)>& set) {
    StartOptions options;
    set(options);
    return options;
}

// Each row checks two results of one reading: the options, and the words to hand over. Those words
// are put in one form: "--tem=22" becomes "--tempo=22", and "--tempo 90" becomes "--tempo=90".
// Operands and Qt's options are dropped, while repeats are all kept in order, so that reading them
// again gives the same last value. "--so --start" hands over "--sound=--start": the second word is
// the sound's value and starts nothing.
TEST(StartOptions, GoodCommandLinesGiveTheirChoicesAndTheWordsToHandOver) {
    const struct {
        std::vector<std::string> arguments;
        StartOptions options;
        std::vector<std::string> handOver;
    } rows[] = {
        {Words({}), {}, {}},
        {Words({"Klack", "-style", "fusion"}), {}, {}},
        {Words({"--tempo=90"}), With([](auto& o) { o.tempo = 90; }), Words({"--tempo=90"})},
        {Words({"--tempo", "90"}), With([](auto& o) { o.tempo = 90; }), Words({"--tempo=90"})},
        {Words({"--tem=22"}), With([](auto& o) { o.tempo = 22; }), Words({"--tempo=22"})},
        {Words({"--tempo=275"}), With([](auto& o) { o.tempo = 275; }), Words({"--tempo=275"})},
        // Repeats: the last one holds, as in GNU programs.
        {Words({"--tempo=90", "--tempo", "100"}), With([](auto& o) { o.tempo = 100; }),
         Words({"--tempo=90", "--tempo=100"})},
        {Words({"--sound=Holz Block"}), With([](auto& o) { o.sound = "Holz Block"; }),
         Words({"--sound=Holz Block"})},
        {Words({"--sound", ""}), With([](auto& o) { o.sound = ""; }), Words({"--sound="})},
        {Words({"--so", "--start"}), With([](auto& o) { o.sound = "--start"; }),
         Words({"--sound=--start"})},
        {Words({"--start"}), With([](auto& o) { o.run = Run::Start; }), Words({"--start"})},
        {Words({"--start", "--start"}), With([](auto& o) { o.run = Run::Start; }),
         Words({"--start", "--start"})},
        {Words({"--sto"}), With([](auto& o) { o.run = Run::Stop; }), Words({"--stop"})},
        {Words({"--tog"}), With([](auto& o) { o.run = Run::Toggle; }), Words({"--toggle"})},
        {Words({"--beats=12"}), With([](auto& o) { o.beats = 12; }), Words({"--beats=12"})},
        {Words({"--beats", "off"}), With([](auto& o) { o.beats = 0; }), Words({"--beats=off"})},
        {Words({"--accent=bell", "--accent=louder"}),
         With([](auto& o) { o.accent = StartOptions::Accent::Louder; }),
         Words({"--accent=bell", "--accent=louder"})},
        {Words({"--accent=none"}), With([](auto& o) { o.accent = StartOptions::Accent::None; }),
         Words({"--accent=none"})},
        {Words({"--volume=25"}), With([](auto& o) { o.volume = 25; }), Words({"--volume=25"})},
        {Words({"--ramp=100-140/+2/4"}), With([](auto& o) {
             // The fields stand in the order of the text: from 100, to 140, 2 a step, 4 bars.
             o.ramp = StartOptions::Ramp{100, 140, 2, 4};
         }),
         Words({"--ramp=100-140/+2/4"})},
        {Words({"--ramp=off"}), With([](auto& o) { o.ramp = StartOptions::Ramp{}; }),
         Words({"--ramp=off"})},
        {Words({"--silent=2:2"}), With([](auto& o) {
             o.silent = StartOptions::Silent{2, 2};
         }),
         Words({"--silent=2:2"})},
        {Words({"--silent", "64:1"}), With([](auto& o) {
             // Two different numbers, so that a swap of bars heard and bars silent would show,
             // which 2:2 cannot do. 64 is also the highest count accepted.
             o.silent = StartOptions::Silent{64, 1};
         }),
         Words({"--silent=64:1"})},
        {Words({"--tempo=90", "--sound=Holz", "--toggle", "--", "--tempo=100"}), With([](auto& o) {
             // The tempo stays 90 because "--" ends the options: the "--tempo=100" behind it is an
             // operand, neither read nor handed over.
             o.tempo = 90;
             o.sound = "Holz";
             o.run = Run::Toggle;
         }),
         Words({"--tempo=90", "--sound=Holz", "--toggle"})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const ArgumentsRead read = ReadCommandLine(row.arguments);
        EXPECT_FALSE(read.answer.has_value()) << read.answer->err;
        // Compares the whole structure, so an option that also changed a field not its own would
        // fail.
        EXPECT_TRUE(read.options == row.options);
        EXPECT_EQ(read.handOver, row.handOver);
    }
}

// A fault anywhere discards the whole command line. In "--tempo=90 --tempo=9" the message quotes
// '9', and the good 90 before it must not survive in the options or in the words to hand over.
TEST(StartOptions, ABadValueNamesTheOptionAndWhatItAcceptsAndChangesNothing) {
    // The rows for 21 and 276 lie just outside this range; its two ends are accepted in the table
    // of good command lines.
    const std::string tempo = "--tempo takes a whole number of beats per minute from 22 to 275\n";
    // Each bad ramp breaks one rule: 140-100 the order, "/2/" the plus sign, 300 the highest
    // tempo, +0 the smallest step, 65 the most bars, and "100-140/+2" lacks its bars.
    const std::string ramp =
        "--ramp takes FROM-TO/+STEP/BARS, e.g. 100-140/+2/4 (tempos from 22 to 275, FROM below "
        "TO, STEP 1 to 50, BARS 1 to 64), or off\n";
    // The rows miss the colon, then go one below the range for bars heard and one above it for
    // bars silent.
    const std::string silent =
        "--silent takes PLAY:MUTE, bars heard and bars silent, 1 to 64 each, e.g. 2:2, or off\n";
    const struct {
        std::vector<std::string> arguments;
        std::string err;  // after "ruravove: ", without the line that points to --help
    } rows[] = {
        {Words({"--tempo=21"}), "invalid value '21': " + tempo},
        {Words({"--tempo=276"}), "invalid value '276': " + tempo},
        {Words({"--tempo", "90.5"}), "invalid value '90.5': " + tempo},
        {Words({"--tempo=+90"}), "invalid value '+90': " + tempo},
        {Words({"--tempo= 90"}), "invalid value ' 90': " + tempo},
        {Words({"--tempo="}), "invalid value '': " + tempo},
        {Words({"--tempo=99999999999"}), "invalid value '99999999999': " + tempo},
        {Words({"--tempo=90", "--tempo=9"}), "invalid value '9': " + tempo},
        {Words({"--tempo"}), "option '--tempo' requires an argument\n"},
        {Words({"--start", "--stop"}), "--start, --stop and --toggle exclude each other\n"},
        {Words({"--toggle", "--start"}), "--start, --stop and --toggle exclude each other\n"},
        {Words({"--start=now"}), "option '--start' doesn't allow an argument\n"},
        {Words({"--st"}), "option '--st' is ambiguous; possibilities: '--start' '--stop'\n"},
        {Words({"--s=1"}),
         "option '--s' is ambiguous; possibilities: '--sound' '--start' '--stop' '--silent'\n"},
        {Words({"--v"}), "option '--v' is ambiguous; possibilities: '--version' '--volume'\n"},
        {Words({"--tempo=90", "--bogus"}), "unrecognized option '--bogus'\n"},
        {Words({"-t", "90"}), "invalid option -- 't'\n"},
        {Words({"--beats=10"}),
         "invalid value '10': --beats takes 2, 3, 4, 5, 6, 7, 8, 9, 12 or off\n"},
        {Words({"--beats=1"}),
         "invalid value '1': --beats takes 2, 3, 4, 5, 6, 7, 8, 9, 12 or off\n"},
        {Words({"--accent=Bell"}), "invalid value 'Bell': --accent takes bell, louder or none\n"},
        {Words({"--volume=60"}),
         "invalid value '60': --volume takes 100, 70, 50, 35 or 25 (percent)\n"},
        {Words({"--volume=70%"}),
         "invalid value '70%': --volume takes 100, 70, 50, 35 or 25 (percent)\n"},
        {Words({"--ramp=140-100/+2/4"}), "invalid value '140-100/+2/4': " + ramp},
        {Words({"--ramp=100-140/2/4"}), "invalid value '100-140/2/4': " + ramp},
        {Words({"--ramp=100-300/+2/4"}), "invalid value '100-300/+2/4': " + ramp},
        {Words({"--ramp=100-140/+0/4"}), "invalid value '100-140/+0/4': " + ramp},
        {Words({"--ramp=100-140/+2/65"}), "invalid value '100-140/+2/65': " + ramp},
        {Words({"--ramp=100-140/+2"}), "invalid value '100-140/+2': " + ramp},
        {Words({"--silent=2"}), "invalid value '2': " + silent},
        {Words({"--silent=0:2"}), "invalid value '0:2': " + silent},
        {Words({"--silent=2:65"}), "invalid value '2:65': " + silent},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const ArgumentsRead read = ReadCommandLine(row.arguments);
        ASSERT_TRUE(read.answer.has_value());
        EXPECT_EQ(read.answer->status, 2);
        EXPECT_EQ(read.answer->out, "");
        EXPECT_EQ(read.answer->err, "ruravove: " + row.err + kTry);
        EXPECT_TRUE(read.options == StartOptions{});
        // Nothing may reach another copy from a command line that was refused, not even its good
        // words.
        EXPECT_TRUE(read.handOver.empty());
    }
}

// --link and --no-link where Link is built in; a clear fault where it is not.
TEST(StartOptions, LinkJoinsOrLeavesWhereBuiltIn) {
    const std::string none =
        "--link and --no-link need a build with Ableton Link, and this one has none\n";
    const struct {
        std::vector<std::string> arguments;
        // Three states: true joins, false leaves, and nullopt, which the rows with a fault carry,
        // says nothing either way.
        std::optional<bool> link;  // with Link built in
        std::string err;           // with Link built in, else `none`
    } rows[] = {
        {Words({"--link"}), true, ""},
        {Words({"--l", "--link"}), true, ""},
        {Words({"--no-link"}), false, ""},
        {Words({"--no"}), false, ""},
        {Words({"--link", "--no-link"}), std::nullopt, "--link and --no-link exclude each other\n"},
        {Words({"--link=on"}), std::nullopt, "option '--link' doesn't allow an argument\n"},
    };
    const bool built = platform::LinkBuiltIn();
    const std::string help = AnswerOptions(Words({"--help"}))->out;
    // The help must list the pair exactly when the build has Link, so listing it in a build
    // without Link fails too.
    EXPECT_EQ(help.find("--link, --no-link") != std::string::npos, built) << help;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        const ArgumentsRead read = ReadCommandLine(row.arguments);
        // An argument given to --link is refused in either build, so this row keeps its own
        // message. In a build without Link each other row expects `none`, even the one where the
        // two options exclude each other.
        const bool argumentFault = row.arguments[0] == "--link=on";
        const std::string err = built || argumentFault ? row.err : none;
        if (err.empty()) {
            EXPECT_FALSE(read.answer.has_value()) << read.answer->err;
            EXPECT_EQ(read.options.link, row.link);
            // Each word is handed over, repeats included: "--l --link" gives two.
            EXPECT_EQ(read.handOver.size(), row.arguments.size());
        } else {
            ASSERT_TRUE(read.answer.has_value());
            EXPECT_EQ(read.answer->status, 2);
            EXPECT_EQ(read.answer->err, "ruravove: " + err + kTry);
            EXPECT_TRUE(read.options == StartOptions{});
        }
    }
}

// The real program while another copy holds the lock, with no display and a sound output that
// would leave a file behind: an answer at all shows that it came before the lock and the
// window, and no file shows that the sound device stayed closed.
TEST(CommandLine, IsAnsweredWithoutLockWindowOrSoundDevice) {
    ProgramEnvironment program;
    const QString sound = program.runtime.filePath("sound.raw");
    // SDL's disk driver writes the sound to a file instead of a device. Without the next line it
    // would use a file name of its own, and the check at the end would look in the wrong place.
    program.environment.insert("SDL_AUDIODRIVER", "disk");
    program.environment.insert("SDL_DISKAUDIOFILE", sound);
    // The test holds the lock and answers no second start: one that tried would end only
    // after its wait.
    ASSERT_EQ(platform::AcquireSingleInstance(RURAVOVE_APP_ID), platform::InstanceLock::Own);

    // Holds two plain answers and two kinds of refusal, an unknown option and a bad value, since
    // each must come before the lock. Here err is the complete error output, as it is compared
    // without additions.
    const struct {
        const char* option;
        int status;
        const char* outStart;
        std::string err;
    } rows[] = {
        {"--version", 0, kVersion, ""},
        {"--help", 0, kUsage, ""},
        {"--bogus", 2, "", std::string("ruravove: unrecognized option '--bogus'\n") + kTry},
        {"--tempo=300", 2, "",
         std::string("ruravove: invalid value '300': --tempo takes a whole number of beats per "
                     "minute from 22 to 275\n") +
             kTry}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option);
        const ProgramRun run = program.Run({row.option}, 1000);
        // Tells an ordinary exit from a crash; only after an ordinary exit does the status below
        // mean anything.
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(run.status, row.status);
        EXPECT_TRUE(run.out.toStdString().starts_with(row.outStart)) << run.out.toStdString();
        // An exact match, so a stray warning on the error output fails the row as well.
        EXPECT_EQ(run.err.toStdString(), row.err);
    }
    // Looked for once after all the runs, as a file left by any of them would still be there.
    EXPECT_FALSE(QFile::exists(sound));
    // The checks in the loop are EXPECTs, which carry on after a failure, so the lock is given
    // back even when a row fails.
    platform::ReleaseSingleInstance();
}

}  // namespace
