#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ProgramRun.h"
#include "app/Options.h"

namespace {

std::vector<std::string> Words(std::initializer_list<const char*> words) {
    return {words.begin(), words.end()};
}

TEST(Options, AnswerHelpVersionAndUnknownOptionsAndLeaveTheRestToTheStartUp) {
    const std::string usage = "Usage: ruravove [options]\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string outStart;
        std::string err;
    } rows[] = {
        {Words({"--version"}), 0, "ruravove 1.0.0\n", ""},
        {Words({"-v"}), 0, "ruravove 1.0.0\n", ""},
        {Words({"--help"}), 0, usage, ""},
        {Words({"-h"}), 0, usage, ""},
        {Words({"--version", "--help"}), 0, usage, ""},
        {Words({"--tempo=90"}), 2, "",
         "ruravove: Unknown option 'tempo'. See 'ruravove --help'.\n"},
        {Words({"-x", "--y"}), 2, "", "ruravove: Unknown options: x, y. See 'ruravove --help'.\n"},
        {Words({"--version=2"}), 2, "",
         "ruravove: Unexpected value after '--version'. See 'ruravove --help'.\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.front());
        const std::optional<OptionsAnswer> answer = AnswerOptions(row.arguments);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->status, row.status);
        EXPECT_TRUE(answer->out.starts_with(row.outStart)) << answer->out;
        EXPECT_EQ(answer->err, row.err);
    }
    for (const auto& start : {Words({}), Words({"Klack"}), Words({"a", "b c"})})
        EXPECT_FALSE(AnswerOptions(start).has_value());
}

TEST(Options, HelpNamesEveryOption) {
    const std::string help = AnswerOptions(Words({"--help"}))->out;
    for (const char* option : {"-h, --help", "-v, --version"})
        EXPECT_NE(help.find(option), std::string::npos) << help;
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
        const char* errStart;
    } rows[] = {{"--version", 0, "ruravove 1.0.0\n", ""},
                {"--help", 0, "Usage: ruravove [options]\n", ""},
                {"--bogus", 2, "", "ruravove: Unknown option 'bogus'."}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option);
        const ProgramRun run = program.Run({row.option});
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(run.status, row.status);
        EXPECT_TRUE(run.out.toStdString().starts_with(row.outStart)) << run.out.toStdString();
        EXPECT_TRUE(run.err.toStdString().starts_with(row.errStart)) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), row.errStart[0] ? 1 : 0) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(sound));
    close(held);
}

}  // namespace
