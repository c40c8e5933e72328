#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "FakeLinkSession.h"
#include "WindowFixture.h"
#include "app/SecondStart.h"
#include "pendulum/TempoScale.h"
#include "platform/LinkSession.h"
#include "practice/Choices.h"

namespace {

using ApplyOptions = WindowFixture;

StartOptions Read(const std::vector<std::string>& words) {
    const ArgumentsRead read = ReadCommandLine(words);
    EXPECT_FALSE(read.answer) << read.answer->err;
    return read.options;
}

// The command line's practice options land in the window's practice choices as the menu makes
// them; options left out keep what the window had.
TEST_F(ApplyOptions, PracticeOptionsBecomeTheWindowsChoices) {
    const struct {
        std::vector<std::string> words;
        practice::Choices choices;
    } rows[] = {
        {{"--beats=3"}, {3, practice::Accent::Bell, 100, std::nullopt, std::nullopt}},
        {{"--accent=louder", "--volume=35"},
         {3, practice::Accent::Louder, 35, std::nullopt, std::nullopt}},
        {{"--ramp=100-140/+2/4"},
         {3, practice::Accent::Louder, 35, practice::Ramp{2, 4, 140}, std::nullopt}},
        {{"--silent=3:1", "--beats=off"},
         {0, practice::Accent::Louder, 35, practice::Ramp{2, 4, 140}, practice::SilentBars{3, 1}}},
        {{"--ramp=off", "--silent=off", "--accent=none"},
         {0, practice::Accent::None, 35, std::nullopt, std::nullopt}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.words));
        ::ApplyOptions(*window, Read(row.words));
        EXPECT_TRUE(window->PracticeChoices() == row.choices);
    }
}

TEST_F(ApplyOptions, TheTrainersFromSetsTheTempoUnlessTempoDoes) {
    ::ApplyOptions(*window, Read({"--ramp=100-140/+2/4", "--sound=Holz"}));
    EXPECT_EQ(window->Pendulum.SliderTop, *pendulum::SliderTopForBpm(100));
    EXPECT_EQ(window->Combo1->currentText(), "Holz");
    ::ApplyOptions(*window, Read({"--ramp=60-140/+2/4", "--tempo=80"}));
    EXPECT_EQ(window->Pendulum.SliderTop, *pendulum::SliderTopForBpm(80));
    // A tempo alone leaves the practice choices as they are.
    const practice::Choices before = window->PracticeChoices();
    ::ApplyOptions(*window, Read({"--tempo=90"}));
    EXPECT_TRUE(window->PracticeChoices() == before);
}

// --link joins the session a peer runs at 100; a --tempo with it, or handed over later, becomes
// the session's and stays, rather than being moved back to the session's old tempo.
TEST_F(ApplyOptions, LinkJoinsAndATempoGivenBecomesTheSessions) {
    if (!platform::LinkBuiltIn()) GTEST_SKIP() << "built without Link: --link is refused";
    FakeLinkSession session{[this] { return static_cast<double>(sys.now); }};
    sys.link = &session;
    session.peers = 1;
    session.PeerTempo(100);
    const struct {
        std::vector<std::string> words;
        int bpm;  // the weight's, and the last one sent to the session
    } rows[] = {{{"--link", "--tempo=90"}, 90}, {{"--tempo=140"}, 140}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.words));
        ::ApplyOptions(*window, Read(row.words));
        EXPECT_TRUE(session.joined);
        ASSERT_FALSE(session.tempos.empty());
        EXPECT_DOUBLE_EQ(session.tempos.back(), row.bpm);
        QTest::qWait(250);  // the window looks at the session every 100 ms
        EXPECT_EQ(window->Pendulum.SliderTop, *pendulum::SliderTopForBpm(row.bpm));
    }
    ::ApplyOptions(*window, Read({"--no-link"}));
    EXPECT_FALSE(session.joined);
    EXPECT_FALSE(window->LinkJoined());
    sys.link = nullptr;
}

}  // namespace
