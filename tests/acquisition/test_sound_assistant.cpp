// The sound assistant's pages and the volume-control guide's two pages, without windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/sound_assistant.h"
#include "platform/registry.h"
#include "support/temp_folder.h"

namespace {

// The tests act as the dialog windows: they call the handlers for opening, NEXT, PREVIOUS, OK and
// closing, then compare the view those calls leave behind. OnInitDialog has to come first, as it
// sets up the first page. The assistant receives the guide as a callback and the guide receives
// the mixer's start the same way, so both can be counted without running anything. The assistant's
// closing page shows a support contact read from the registry, which is why its tests begin with
// an isolated home.
struct Walk {
    int problem;
    std::vector<std::string> captions;  // pages 1 to the last, the guide page as "Further Assistance"
};

TEST(SoundAssistant, NextAndPreviousWalkEveryProblem) {
    testing_support::IsolatedHome home;
    // Problems 1, 3, 4 and 5 share this walk of six solutions and the closing page, seven pages in
    // all.
    const std::vector<std::string> six = {"Solution 1", "Solution 2", "Solution 3",        "Solution 4",
                                          "Solution 5", "Solution 6", "Further Assistance"};
    const Walk walks[] = {
        {1, six},
        {2, {"Solution 1", "Solution 2", "Solution 3", "Solution 4", "Further Assistance"}},
        {3, six},
        {4, six},
        {5, six},
        {6, {"Solution 1", "Solution 2", "Solution 3", "Further Assistance"}},
        {7, {"Solution 1", "Solution 1 ...cont", "Further Assistance"}},
        {8, {"Solution 1", "Solution 2", "Solution 3", "Solution 4", "Further Assistance"}},
        {9, {"Solution 1", "Solution 1 ...cont", "Further Assistance"}},
    };
    for (const Walk& walk : walks) {
        const int pages = static_cast<int>(walk.captions.size());
        ASSERT_EQ(AssistantPages::PageCount(walk.problem), pages) << walk.problem;
        int guides = 0;
        AssistantPages assistant(walk.problem, [&](const GuideTexts&) { ++guides; });
        assistant.OnInitDialog();
        EXPECT_EQ(assistant.View().solutionCaption, walk.captions[0]) << walk.problem;
        EXPECT_FALSE(assistant.View().previousEnabled) << walk.problem;
        // Opening has already shown page 1, so the loop starts at 2 and looks up page p at index p
        // - 1.
        for (int page = 2; page <= pages; ++page) {
            assistant.OnNext();
            EXPECT_EQ(assistant.View().solutionCaption, walk.captions[static_cast<size_t>(page - 1)])
                << walk.problem << " page " << page;
        }
        EXPECT_EQ(assistant.View().doneText, "CLOSE") << walk.problem;
        EXPECT_FALSE(assistant.View().nextEnabled) << walk.problem;
        // The default contact appears only while no contact is stored, which the isolated home
        // provides.
        EXPECT_EQ(assistant.View().solutionText, kDefaultSupportContact) << walk.problem;
        // Problems 1 to 5 and 8 run the guide, exactly once on the way forward; 6, 7 and 9 never
        // do.
        const bool hasGuide = walk.problem <= 5 || walk.problem == 8;
        EXPECT_EQ(guides, hasGuide ? 1 : 0) << walk.problem;
        // Back to the first page, one page at a time (problems 7 and 9 jump there at once).
        for (int step = 0; step < pages && assistant.Page() != 1; ++step) assistant.OnPrevious();
        EXPECT_EQ(assistant.Page(), 1) << walk.problem;
        EXPECT_EQ(assistant.View().solutionCaption, "Solution 1") << walk.problem;
        EXPECT_FALSE(assistant.View().previousEnabled) << walk.problem;
        EXPECT_EQ(assistant.View().previousLabel, "") << walk.problem;
    }
}

TEST(SoundAssistant, OpeningPagesAndTheirLabels) {
    testing_support::IsolatedHome home;
    // No guide callback is needed here: this walk stops at page 2, and problems 9 and 6 below have
    // no guide.
    AssistantPages noSound(1, nullptr);
    noSound.OnInitDialog();
    EXPECT_EQ(noSound.View().problemCaption, "NO SOUND HEARD");
    EXPECT_EQ(noSound.View().picture, 199);
    EXPECT_EQ(noSound.View().nextLabel, "Next Solution");
    EXPECT_EQ(noSound.View().hint, "Click <DONE> once problem is solved...");
    noSound.OnNext();
    EXPECT_TRUE(noSound.View().previousEnabled);
    EXPECT_EQ(noSound.View().previousLabel, "Previous Solution");
    EXPECT_EQ(noSound.View().picture, 200);

    // Problems 7 to 9 open without the next label and the hint; 9 ends its check with the contact.
    AssistantPages noUsb(9, nullptr);
    noUsb.OnInitDialog();
    EXPECT_EQ(noUsb.View().nextLabel, "");
    EXPECT_EQ(noUsb.View().hint, "");
    EXPECT_TRUE(noUsb.View().nextEnabled);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(noUsb.View().solutionText.rfind("Check whether your computer has a PS2 Port", 0), 0u);
    EXPECT_NE(noUsb.View().solutionText.find(kDefaultSupportContact), std::string::npos);

    // Problem 6's further-assistance page can be left backwards.
    AssistantPages clipped(6, nullptr);
    clipped.OnInitDialog();
    EXPECT_EQ(clipped.View().nextLabel, "Next Solution");
    // Problem 6 has four pages, so three steps reach its last.
    for (int i = 0; i < 3; ++i) clipped.OnNext();
    EXPECT_EQ(clipped.View().solutionCaption, "Further Assistance");
    EXPECT_TRUE(clipped.View().previousEnabled);
    EXPECT_EQ(clipped.View().previousLabel, "Previous Solution");
    EXPECT_EQ(clipped.View().nextLabel, "");
}

TEST(SoundAssistant, GuidePageRunsTheGuideWithItsTexts) {
    testing_support::IsolatedHome home;
    std::vector<GuideTexts> runs;
    // The texts arrive by reference and are copied, so that they can be examined after the call
    // has ended.
    AssistantPages weak(4, [&](const GuideTexts& texts) { runs.push_back(texts); });
    weak.OnInitDialog();
    for (int i = 0; i < 6; ++i) weak.OnNext();
    ASSERT_EQ(runs.size(), 1u);
    // Empty volume steps make the guide open directly on its recording page, as the guide's own
    // test below shows.
    EXPECT_EQ(runs[0].volumeSteps, "");
    EXPECT_EQ(runs[0].recordingSteps, "1. Increase the volume of the <Microphone> Control");
    EXPECT_EQ(runs[0].inputName, "Microphone");
    EXPECT_EQ(weak.View().hint, "");
    // Past the last page nothing changes and NEXT stays off.
    weak.OnNext();
    EXPECT_EQ(weak.View().solutionCaption, "Further Assistance");
    EXPECT_FALSE(weak.View().nextEnabled);
}

TEST(SoundAssistant, SupportContactIsASetting) {
    testing_support::IsolatedHome home;
    // The value is stored before the assistant is built, so it is in place whenever the contact is
    // read.
    ASSERT_TRUE(platform::Registry::User().SetValue(platform::RegistryRoot::CurrentUser, kAssistantSettingsKey,
                                                    kSupportContactValue, "Call the science lab, room 12."));
    AssistantPages clipped(6, nullptr);
    clipped.OnInitDialog();
    for (int i = 0; i < 3; ++i) clipped.OnNext();
    EXPECT_EQ(clipped.View().solutionText, "Call the science lab, room 12.");
}

TEST(InputSelectGuide, PagesByTheStepsGiven) {
    struct Case {
        const char* name;
        GuideTexts texts;
        std::vector<bool> oks;  // what each OK does: true closes
        int mixerStarts;
        bool opensOnRecordingPage;
    };
    // Each page that is shown starts the mixer once, so a guide with both texts starts it twice.
    // There the first OK only turns the page and returns false, and the second closes.
    const Case cases[] = {
        {"volume steps only", {"1. Volume", "", ""}, {true}, 1, false},
        {"recording steps only", {"", "1. Record", "Microphone"}, {true}, 1, true},
        {"both", {"1. Volume", "1. Record", "Line-In"}, {false, true}, 2, false},
    };
    for (const Case& c : cases) {
        int starts = 0;
        InputSelectGuide guide(c.texts, [&] { ++starts; });
        guide.OnInitDialog();
        EXPECT_EQ(guide.View().recordingPage, c.opensOnRecordingPage) << c.name;
        // The button offers a next page only when both texts are given; a guide with a single page
        // says Finish from the start.
        EXPECT_EQ(guide.View().okText, c.texts.recordingSteps.empty() || c.opensOnRecordingPage ? "Finish" : "Next >>")
            << c.name;
        for (size_t i = 0; i < c.oks.size(); ++i) EXPECT_EQ(guide.OnOK(), c.oks[i]) << c.name << " OK " << i;
        EXPECT_EQ(starts, c.mixerStarts) << c.name;
        // Closing puts the page state back to 1, even after the recording page was shown.
        EXPECT_EQ(guide.PageState(), 1) << c.name;
        if (!c.texts.recordingSteps.empty()) {
            EXPECT_EQ(guide.View().recordingSteps, c.texts.recordingSteps) << c.name;
            EXPECT_EQ(guide.View().title, "Steps for setting the Recording Control") << c.name;
            // Turning to the recording page also empties the volume text, so the two sets of steps
            // are not shown together.
            EXPECT_EQ(guide.View().volumeSteps, "") << c.name;
        }
    }
}

TEST(InputSelectGuide, ClosingOnTheRecordingPageStartsTheNextGuideAfresh) {
    // Both guides get the same texts, so only state left over from the first could make the second
    // behave differently. Neither has a mixer callback, and OK must still work.
    InputSelectGuide first({"1. Volume", "1. Record", "Microphone"}, nullptr);
    first.OnInitDialog();
    EXPECT_FALSE(first.OnOK());
    // State 2 is the recording page; leaving from here by the close box skips the final OK that
    // would otherwise put the state back.
    EXPECT_EQ(first.PageState(), 2);
    first.OnClosed();  // the window's close box
    InputSelectGuide second({"1. Volume", "1. Record", "Microphone"}, nullptr);
    second.OnInitDialog();
    EXPECT_FALSE(second.OnOK()) << "the next guide starts on its volume page";
    EXPECT_TRUE(second.OnOK());
}

}  // namespace
