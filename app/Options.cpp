#include "app/Options.h"

#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

namespace {

constexpr char kName[] = "ruravove";

}  // namespace

std::optional<OptionsAnswer> AnswerOptions(const std::vector<std::string>& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A pendulum metronome: drag the weight or tap the tempo, then press START."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);

    QStringList words{QString::fromLatin1(kName)};
    for (const std::string& argument : arguments) words << QString::fromLocal8Bit(argument);
    if (!parser.parse(words)) {
        return OptionsAnswer{2,
                             {},
                             std::string(kName) + ": " + parser.errorText().toStdString() +
                                 " See '" + kName + " --help'.\n"};
    }
    if (parser.isSet(help)) {
        // Qt's usage line names the executable by the application object, which is not there
        // yet; the command's name stands in its place.
        const QString rest = parser.helpText().section(u'\n', 1);
        return OptionsAnswer{
            0, std::string("Usage: ") + kName + " [options]\n" + rest.toStdString(), {}};
    }
    if (parser.isSet(version))
        return OptionsAnswer{0, std::string(kName) + " " + RURAVOVE_VERSION + "\n", {}};
    return std::nullopt;
}

std::optional<int> AnswerCommandLine(int argc, char** argv) {
    const std::optional<OptionsAnswer> answer =
        AnswerOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!answer) return std::nullopt;
    std::fputs(answer->out.c_str(), stdout);
    std::fputs(answer->err.c_str(), stderr);
    return answer->status;
}
