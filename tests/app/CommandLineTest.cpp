#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "ProgramRun.h"
#include "app/Options.h"
#include "platform/LinkSession.h"

namespace {

std::vector<std::string> Words(std::initializer_list<const char*> words) {
    return {words.begin(), words.end()};
}

constexpr char kTry[] = "Try 'ruravove --help' for more information.\n";
constexpr char kUsage[] = "Usage: ruravove [OPTION]...\n";
constexpr char kVersion[] = "ruravove 1.0.0\n";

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
        {Words({"--tempo=90"}), 2, "", "ruravove: unrecognized option '--tempo=90'\n"},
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
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->status, row.status);
        EXPECT_TRUE(answer->out.starts_with(row.outStart)) << answer->out;
        EXPECT_EQ(answer->err, row.err.empty() ? "" : row.err + kTry);
    }
}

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
        SCOPED_TRACE(row.arguments.empty() ? "(none)" : row.arguments.front());
        const ArgumentsRead read = ReadCommandLine(row.arguments);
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
    QTemporaryDir runtime;
    for (const std::vector<std::string>& words : taken) {
        SCOPED_TRACE(words.front());
        const ArgumentsRead read = ReadCommandLine(words);
        EXPECT_FALSE(read.answer.has_value()) << read.answer->err;
        QProcess qt;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        qt.setProcessEnvironment(environment);
        QStringList arguments;
        for (const std::string& word : words) arguments << QString::fromStdString(word);
        qt.start(QT_ARGV_PROBE, arguments);
        ASSERT_TRUE(qt.waitForFinished(10000));
        EXPECT_EQ(qt.readAllStandardOutput(), "") << "Qt left some of it";
    }
}

TEST(Options, HelpNamesEveryOptionAndEndsWithWhereToReportBugs) {
    const std::string help = AnswerOptions(Words({"--help"}))->out;
    for (const char* option : {"-h, --help", "-v, --version", "-platform", "-display", "-style"})
        EXPECT_NE(help.find(option), std::string::npos) << option << " in\n" << help;
    EXPECT_TRUE(help.ends_with("\nReport bugs to: " RURAVOVE_BUG_ADDRESS
                               "\nruravove home page: <" RURAVOVE_HOMEPAGE ">\n"))
        << help;
}

// A build with Link says that it is, as a whole, under Link's licence.
TEST(Options, VersionGivesCopyrightAndLicence) {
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

// The real program while another copy holds the lock, with no display and a sound output that
// would leave a file behind: an answer at all shows that it came before the lock and the
// window, and no file shows that the sound device stayed closed.
TEST(CommandLine, IsAnsweredWithoutLockWindowOrSoundDevice) {
    ProgramEnvironment program;
    const QString sound = program.runtime.filePath("sound.raw");
    program.environment.insert("SDL_AUDIODRIVER", "disk");
    program.environment.insert("SDL_DISKAUDIOFILE", sound);
    const QString lock = program.runtime.filePath(QString("ruravove-%1.lock").arg(getuid()));
    const int held = open(lock.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    const struct {
        const char* option;
        int status;
        const char* outStart;
        std::string err;
    } rows[] = {
        {"--version", 0, kVersion, ""},
        {"--help", 0, kUsage, ""},
        {"--bogus", 2, "", std::string("ruravove: unrecognized option '--bogus'\n") + kTry}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option);
        const ProgramRun run = program.Run({row.option});
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(run.status, row.status);
        EXPECT_TRUE(run.out.toStdString().starts_with(row.outStart)) << run.out.toStdString();
        EXPECT_EQ(run.err.toStdString(), row.err);
    }
    EXPECT_FALSE(QFile::exists(sound));
    close(held);
}

}  // namespace
