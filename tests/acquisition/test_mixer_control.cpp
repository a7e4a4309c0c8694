// The program's mixer lines on a card's elements: levels in percent, the name table, sources, the two
// copies, the recording list, muting and the [AdvCtl] switch, on fake cards.
#include <gtest/gtest.h>

#include "acquisition/mixer_control.h"
#include "acquisition/mixer_lines.h"
#include "platform/registry.h"
#include "support/fake_sound_mixer.h"

using namespace testing_support;
using platform::MixerSide;

namespace {

// Runs the mixer calls on fake cards registered by device name. "default" is the first mixer, and
// a second one takes part once its name is in the registry. Tests change a card through the calls
// and then look at its elements directly.
class MixerControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetSecondMixer stores its device under this key, and the value would otherwise outlast
        // the test and bring a second mixer into later ones.
        platform::Registry::User().DeleteKey(platform::RegistryRoot::CurrentUser, kMixerSettingsKey);
    }
    void SetSecondMixer(const std::string& device) {
        platform::Registry::User().SetValue(platform::RegistryRoot::CurrentUser, kMixerSettingsKey,
                                            kSecondMixerDeviceValue, device);
    }
    // The value's name is the destination, a blank and the line, as in "Record Microphone"; its
    // data names the card's element.
    void SetLine(const std::string& name, const std::string& elements) {
        platform::Registry::User().SetValue(platform::RegistryRoot::CurrentUser, kMixerLinesKey, name, elements);
    }

    FakeMixerDevices m_Devices;
    int keptSwitch = 0;  // the [AdvCtl] switch as read
    // Both mixers share one block in this copy, so the one saved last wins. The start-up copy
    // below has a block for each mixer, with the second starting at index 30.
    MixerSnapshot settings{};
    MixerStartupCopy startup{};
};

TEST(MixerLevels, PercentToRawAndBackOnRangesThatStartAnywhere) {
    struct Case {
        long minimum, maximum;
        int percent;
        long raw;
    };
    // The raw value is the minimum plus the percentage of the span, with the fraction dropped: 37
    // percent of 31 is 11.47 and gives 11, and 50 percent of -11520..0 is -11520 + 5760 = -5760.
    const Case cases[] = {
        {0, 65535, 100, 65535},
        {0, 65535, 50, 32767},
        {0, 65535, 0, 0},
        {-11520, 0, 0, -11520},
        {-11520, 0, 50, -5760},
        {-11520, 0, 100, 0},
        {0, 31, 50, 15},
        {0, 31, 100, 31},
        {0, 31, 37, 11},
        // Levels outside 0 to 100 are limited.
        {0, 31, 101, 31},
        {0, 31, -5, 0},
        {-11520, 0, 250, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentToRaw(c.percent, c.minimum, c.maximum), c.raw)
            << c.minimum << ".." << c.maximum << " " << c.percent;
    }
    // This direction rounds to the nearest percent instead of dropping the fraction: 32767 of
    // 65535 is 49.999 and must read as 50, the level that was set. On a short range the level can
    // still shift, as 50 percent of 31 is written as 15 and reads as 48.
    EXPECT_EQ(RawToPercent(32767, 0, 65535), 50);
    EXPECT_EQ(RawToPercent(-5760, -11520, 0), 50);
    EXPECT_EQ(RawToPercent(-11520, -11520, 0), 0);
    EXPECT_EQ(RawToPercent(15, 0, 31), 48);
    EXPECT_EQ(RawToPercent(31, 0, 31), 100);
    EXPECT_EQ(RawToPercent(40, 0, 31), 100);  // a raw value beyond the range is the top
    EXPECT_EQ(RawToPercent(5, 5, 5), 0);      // an empty range divides by nothing
    // Every level 0 to 100 comes back as itself on a range of more than 100 steps.
    for (int p = 0; p <= 100; ++p) EXPECT_EQ(RawToPercent(PercentToRaw(p, -11520, 0), -11520, 0), p) << p;
}

TEST(MixerLevels, CopyVolumesUseTheWholeSixteenBitScaleAndComeBackExactly) {
    // The copy scale runs from 0 at the range's minimum to 65535 at its maximum, wherever the
    // range starts.
    EXPECT_EQ(RawToCopyVolume(31, 0, 31), 65535);
    EXPECT_EQ(RawToCopyVolume(-11520, -11520, 0), 0);
    // Percent would be too coarse for a copy: raw 15 of 31 reads as 48 percent, and 48 percent is
    // written as 14. On the sixteen-bit scale each of the 32 values has to return unchanged.
    for (long raw = 0; raw <= 31; ++raw) EXPECT_EQ(CopyVolumeToRaw(RawToCopyVolume(raw, 0, 31), 0, 31), raw);
    // The span of 11520 is well below 65535, leaving more than five copy steps for each raw step,
    // so neighbouring raw values stay apart. Steps of 7 sample the range from its bottom up to -5.
    for (long raw = -11520; raw <= 0; raw += 7) {
        EXPECT_EQ(CopyVolumeToRaw(RawToCopyVolume(raw, -11520, 0), -11520, 0), raw);
    }
    // A copy from a card with another range still lands inside this one.
    EXPECT_EQ(CopyVolumeToRaw(70000, 0, 31), 31);
}

TEST(MixerLines, RequestedNamesFindTableLinesByTheirRule) {
    const MixerLineTable table = DefaultMixerLineTable();
    struct Case {
        const char* requested;
        LineMatch match;
        const char* line;  // null: none
    };
    // Both rules ignore case. With three letters compared, "MICROPHONE BOOST" still finds
    // Microphone, because whatever follows "mic" is not looked at; with the whole name compared,
    // "Mic" finds nothing.
    const Case cases[] = {
        {"Microphone", LineMatch::FirstThreeLetters, "Microphone"},
        {"Mic", LineMatch::FirstThreeLetters, "Microphone"},
        {"MICROPHONE BOOST", LineMatch::FirstThreeLetters, "Microphone"},
        {"line", LineMatch::FirstThreeLetters, "Line-In"},
        {"Wave", LineMatch::FirstThreeLetters, "Wave"},
        {"Mic", LineMatch::WholeName, nullptr},
        {"microphone", LineMatch::WholeName, "Microphone"},
        {"CD Player", LineMatch::FirstThreeLetters, nullptr},
        // The destination's own line is found only by its whole name.
        {"Vol", LineMatch::FirstThreeLetters, nullptr},
    };
    for (const Case& c : cases) {
        const MixerLineEntry* entry = FindMixerLine(table.record, c.requested, c.match);
        if (c.line) {
            // This has to be an ASSERT: the next check reads through the pointer, and an EXPECT
            // would go on with null.
            ASSERT_NE(entry, nullptr) << c.requested;
            EXPECT_EQ(entry->line, c.line) << c.requested;
        } else {
            EXPECT_EQ(entry, nullptr) << c.requested;
        }
    }
    EXPECT_TRUE(IsDestinationLineName("vOLUME"));
    EXPECT_FALSE(IsDestinationLineName("Volume Control"));
    // Unlike line names, destination names are compared with their case, so "record" is refused.
    EXPECT_FALSE(ParseMixerDestination("record").has_value());
    EXPECT_FALSE(ParseMixerDestination("Speakers").has_value());
}

TEST_F(MixerControlTest, LevelsGoToTheElementsTheTableNames) {
    FakeMixerCard& card = m_Devices.Add("default", TypicalCard());
    EXPECT_EQ(GetMixerLineVolume("Record", "VOLUME"), 50);  // Capture -5760 of -11520..0
    EXPECT_EQ(GetMixerLineVolume("Record", "Mic"), 30);     // Mic's capture volume
    EXPECT_EQ(GetMixerLineVolume("Record", "Microphone"), 30);
    EXPECT_EQ(GetMixerLineVolume("Playback", "Volume"), 50);    // Master
    EXPECT_EQ(GetMixerLineVolume("Playback", "Wave"), 65);      // PCM 20 of 31
    // The element exists and can be selected as a source, yet a line without a volume on the
    // requested side has no level, so the result is 999.
    EXPECT_EQ(GetMixerLineVolume("Record", "Line-In"), 999);    // Line has no capture volume
    EXPECT_EQ(GetMixerLineVolume("Record", "CD Player"), 999);  // not in the table
    EXPECT_EQ(GetMixerLineVolume("Speakers", "Volume"), 999);

    EXPECT_TRUE(SetMixerLineVolume("Playback", "Wave", 100));
    EXPECT_EQ(card.Element("PCM").playback.volume, 31);
    EXPECT_TRUE(SetMixerLineVolume("Record", "Volume", 0));
    EXPECT_EQ(card.Element("Capture").capture.volume, -11520);
    // A level above 100 is limited and not refused: 120 writes the top of Mic's 0..100 range and
    // the call succeeds.
    EXPECT_TRUE(SetMixerLineVolume("Record", "Microphone", 120));
    EXPECT_EQ(card.Element("Mic").capture.volume, 100);
    EXPECT_FALSE(SetMixerLineVolume("Record", "Line-In", 50));
}

TEST_F(MixerControlTest, ASoundServerHasOnlyMasterAndCapture) {
    // The arguments of a side are minimum, maximum, current volume and switch state, so Capture
    // starts at half of 0..65536 and switched on.
    FakeMixerCard& card = m_Devices.Add("default", {{"Master", {}, VolumeSwitchSide(0, 65536, 65536, true)},
                                                    {"Capture", VolumeSwitchSide(0, 65536, 32768, true), {}}});
    // No Mic element exists here, so the microphone's line falls back to Capture, where 25 percent
    // of 65536 is 16384. In the same way "Wave" falls back from PCM to Master below.
    EXPECT_TRUE(SetMixerLineVolume("Record", "Microphone", 25));
    EXPECT_EQ(card.Element("Capture").capture.volume, 16384);
    EXPECT_TRUE(SetMixerLineVolume("Playback", "Wave", 50));
    EXPECT_EQ(card.Element("Master").playback.volume, 32768);
    // The server's sides have no sources: nothing to select, but the microphone's line mutes.
    EXPECT_FALSE(SelectMixerSource("Record", "Microphone", 1));
    // Muting uses the same fallback as the volume and turns off Capture's own switch, although
    // that element was refused as a source just above.
    EXPECT_TRUE(SetMixerLineMute("Record", "Microphone", 1));
    EXPECT_FALSE(card.Element("Capture").capture.on);
}

TEST_F(MixerControlTest, AnEmptyRangeIsNoVolumeControl) {
    m_Devices.Add("default", {{"Capture", VolumeSwitchSide(0, 0, 0, true), {}}, {"Master", {}, VolumeSide(0, 31, 31)}});
    // RawToPercent would give 0 for an empty range, which would look like a real level. The line
    // call has to report 999, and setting has to fail.
    EXPECT_EQ(GetMixerLineVolume("Record", "Volume"), 999);
    EXPECT_FALSE(SetMixerLineVolume("Record", "Volume", 50));
}

TEST_F(MixerControlTest, RegistryLinesReplaceAndExtendTheTable) {
    std::vector<FakeMixerElement> elements = TypicalCard();
    // The new element records at 4 of 0..10, which is the 40 percent expected at the end.
    elements.push_back({"CD", VolumeSwitchSide(0, 10, 4, false), {}});
    m_Devices.Add("default", elements);
    // The entry replaces the table's elements and does not go in front of them. Mic does have a
    // capture volume, so the failing volume call below shows that it is no longer tried.
    SetLine("Record Microphone", "Line");  // the user's microphone is on the line jack
    // The blanks around the element's name must be dropped, or no element would match. "CD Player"
    // is not in the default table, so this entry adds a line.
    SetLine("Record CD Player", " CD ");
    EXPECT_FALSE(SetMixerLineVolume("Record", "Microphone", 50));  // Line has no capture volume
    EXPECT_TRUE(SelectMixerSource("Record", "Microphone", 1));
    EXPECT_EQ(GetMixerLineVolume("Record", "CD Player"), 40);
}

TEST_F(MixerControlTest, NoCardOrNoFittingElementIsAPlainFailure) {
    // Nothing opens.
    EXPECT_EQ(GetMixerLineVolume("Record", "Volume"), 999);
    EXPECT_FALSE(SetMixerLineVolume("Playback", "Volume", 10));
    EXPECT_FALSE(SetMixerLineMute("Playback", "Wave", 1));
    EXPECT_FALSE(SelectMixerSource("Record", "Line-In", 1));
    EXPECT_EQ(MuteAllMixerSources(), 0);
    EXPECT_EQ(ClearMixerSourceSelections(), 0);
    EXPECT_EQ(SaveMixerVolumes(startup), 0);
    // The value is set to 1 first, so that a failed read which stored 0 would be noticed. A later
    // write puts this value back on the card, so a failure must leave it alone.
    keptSwitch = 1;
    GetMixerSwitch(keptSwitch, " Microphone", " Mic Boost");
    EXPECT_EQ(keptSwitch, 1);
    // A card without elements opens, and nothing fits.
    m_Devices.Add("default", {});
    EXPECT_EQ(GetMixerLineVolume("Record", "Volume"), 999);
    EXPECT_EQ(MuteAllMixerSources(), 0);
    // An opened card gives 1 even when it has nothing to save, while the unopened one above gave
    // 0. The copy itself stays all zeros.
    EXPECT_EQ(SaveMixerMutes(settings), 1);
    EXPECT_EQ(settings, MixerSnapshot{});
}

TEST_F(MixerControlTest, SelectingASourceMakesItTheOnlyOneAndANameThatFindsNoneChangesNothing) {
    FakeMixerCard& card = m_Devices.Add("default", TypicalCard());
    // Selecting turns the other sources off, so Mic, which was the selected source, loses its
    // switch here.
    EXPECT_TRUE(SelectMixerSource("Record", "Line-In", 1));
    EXPECT_TRUE(card.Element("Line").capture.on);
    EXPECT_FALSE(card.Element("Mic").capture.on);
    EXPECT_FALSE(card.Element("Stereo Mix").capture.on);
    EXPECT_TRUE(card.Element("Capture").capture.on);  // the destination's own switch is not a source

    // Mic is switched on by hand beside Line, a state that selecting would not leave. Deselecting
    // Line must then touch Line alone and neither clear Mic nor pick a new source.
    card.Element("Mic").capture.on = true;
    EXPECT_TRUE(SelectMixerSource("Record", "Line-In", 0));
    EXPECT_FALSE(card.Element("Line").capture.on);
    EXPECT_TRUE(card.Element("Mic").capture.on);

    // The name lacks the hyphen of "Line-In". The search has to fail before any switch is written,
    // or the card would be left without its source.
    EXPECT_FALSE(SelectMixerSource("Record", "Line In", 1));
    EXPECT_FALSE(SelectMixerSource("Record", "Mic", 1));  // the selection compares whole names
    EXPECT_TRUE(card.Element("Mic").capture.on);
    EXPECT_FALSE(SelectMixerSource("Playback", "Wave", 1));  // the playback side has no list
}

TEST_F(MixerControlTest, MuteIsTheSwitchTurnedOff) {
    FakeMixerCard& card = m_Devices.Add("default", TypicalCard());
    EXPECT_TRUE(SetMixerLineMute("Playback", "Volume", 1));
    EXPECT_FALSE(card.Element("Master").playback.on);
    // For a recording source, the mute and the selection are the same capture switch. Muting the
    // microphone therefore also deselects it, and unmuting selects it again.
    EXPECT_TRUE(SetMixerLineMute("Record", "microphone", 1));
    EXPECT_FALSE(card.Element("Mic").capture.on);
    EXPECT_TRUE(SetMixerLineMute("Record", "Microphone", 0));
    EXPECT_TRUE(card.Element("Mic").capture.on);
    EXPECT_FALSE(SetMixerLineMute("Playback", "Wave", 1));  // PCM has no switch
}

TEST_F(MixerControlTest, TheOperationUsesTheFirstMixerWithTheDestinationAndStopsThere) {
    // The search asks each mixer in turn for the destination's side. This card has playback only,
    // so "Record" moves on to the usb card, whose Mic at 0 in -1000..1000 is 50 percent.
    m_Devices.Add("default", {{"Master", {}, VolumeSide(0, 31, 31)}});  // no recording side
    FakeMixerCard& second = m_Devices.Add("usb", {{"Mic", VolumeSwitchSide(-1000, 1000, 0, true), {}}});
    SetSecondMixer("usb");
    EXPECT_EQ(GetMixerLineVolume("Record", "Microphone"), 50);
    EXPECT_TRUE(SetMixerLineVolume("Record", "Microphone", 100));
    EXPECT_EQ(second.Element("Mic").capture.volume, 1000);
    // Mixer 0 has the playback side, so "Wave" is looked for there alone: its Master, not mixer 1's PCM.
    m_Devices.Add("usb", {{"PCM", {}, VolumeSide(0, 31, 0)}});
    // Wave falls back to Master at 31 of 31, so the result is 100. Going on to the second mixer
    // would have found PCM at 0.
    EXPECT_EQ(GetMixerLineVolume("Playback", "Wave"), 100);
}

TEST_F(MixerControlTest, TheCopiesKeepEachSourceOfBothSides) {
    FakeMixerCard& card = m_Devices.Add("default", TypicalCard());
    // The three calls fill separate parts of the same copy: selection, mutes and volumes. In each
    // part the index is the source's place on its side, so recording index 1 is Mic while playback
    // index 1 is Line.
    SaveMixerSourceSelection(startup);
    SaveMixerMutes(startup);
    SaveMixerVolumes(startup);
    // Recording sources: Line, Mic, Stereo Mix; playback sources: PCM, Line, Mic.
    EXPECT_EQ(startup[kMixerRecordList][0], 0);
    EXPECT_EQ(startup[kMixerRecordList][1], 1);
    EXPECT_EQ(startup[kMixerRecordList][2], 0);
    EXPECT_EQ(startup[kMixerRecordVolume][1], RawToCopyVolume(30, 0, 100));
    EXPECT_EQ(startup[kMixerPlaybackVolume][0], RawToCopyVolume(20, 0, 31));
    // A mute entry is the reverse of the element's switch: Line's playback switch is off, so 1 is
    // saved, and Mic's capture switch is on, so 0 is saved.
    EXPECT_EQ(startup[kMixerPlaybackMute][1], 1);  // Line plays muted
    EXPECT_EQ(startup[kMixerRecordMute][1], 0);

    // Everything changed, then the start-up copy is written back.
    SetMixerLineVolume("Playback", "Wave", 0);
    SetMixerLineVolume("Record", "Mic", 90);
    SelectMixerSource("Record", "Line-In", 1);
    // Line started muted. Turning it on gives the mute restore something to undo, as the calls
    // above change only volumes and the recording source.
    card.Element("Line").playback.on = true;
    RestoreMixerSourceSelection(startup);
    RestoreMixerMutes(startup);
    RestoreMixerVolumes(startup);
    EXPECT_EQ(card.Element("PCM").playback.volume, 20);
    EXPECT_EQ(card.Element("Mic").capture.volume, 30);
    EXPECT_TRUE(card.Element("Mic").capture.on);
    EXPECT_FALSE(card.Element("Line").capture.on);
    EXPECT_FALSE(card.Element("Line").playback.on);
    EXPECT_EQ(card.Element("Master").playback.volume, 32768);  // the destination's own line is no source
}

TEST_F(MixerControlTest, TwoMixersShareTheSettingsCopyAndKeepTheirOwnStartUpBlocks) {
    std::vector<FakeMixerElement> first = {{"Master", {}, VolumeSide(0, 100, 100)},
                                           {"A", {}, VolumeSide(0, 100, 10)},
                                           {"B", {}, VolumeSide(0, 100, 20)},
                                           {"C", {}, VolumeSide(0, 100, 30)},
                                           {"D", {}, VolumeSide(0, 100, 40)}};
    std::vector<FakeMixerElement> second = first;
    // The second card's values are 50 higher, so D is 40 on mixer 0 and 90 on mixer 1 and a saved
    // number tells which card it came from. Master becomes 150, beyond its range, and would show
    // it if a call wrote to it.
    for (FakeMixerElement& e : second) e.playback.volume += 50;
    m_Devices.Add("default", first);
    FakeMixerCard& card1 = m_Devices.Add("usb", second);
    SetSecondMixer("usb");

    SaveMixerVolumes(settings);
    // Mixer 1 is saved after mixer 0 into the same entries, so its 90 replaces the 40.
    EXPECT_EQ(settings[kMixerPlaybackVolume][3], RawToCopyVolume(90, 0, 100));  // source 3 (D) of mixer 1
    SaveMixerVolumes(startup);
    EXPECT_EQ(startup[kMixerPlaybackVolume][3], RawToCopyVolume(40, 0, 100));
    // The second mixer's block starts 30 entries after the first, so its source 3 is entry 33.
    EXPECT_EQ(startup[kMixerPlaybackVolume][33], RawToCopyVolume(90, 0, 100));

    // The settings copy goes to both mixers alike.
    settings[kMixerPlaybackVolume][0] = 0;
    // The one block is written to both cards: entry 0 takes A to 0, while D gets its 90 back.
    // Master of mixer 0 is no source and still reads 100.
    RestoreMixerVolumes(settings);
    EXPECT_EQ(card1.Element("A").playback.volume, 0);
    EXPECT_EQ(card1.Element("D").playback.volume, 90);
    EXPECT_EQ(GetMixerLineVolume("Playback", "Volume"), 100);

    // Without a saved copy every source of both mixers goes to 0.
    SilenceMixerVolumes();
    for (const char* name : {"A", "B", "C", "D"}) EXPECT_EQ(card1.Element(name).playback.volume, 0) << name;
    EXPECT_EQ(card1.Element("Master").playback.volume, 150);
}

TEST_F(MixerControlTest, MuteAllAndClearTellWhatTheyReached) {
    FakeMixerCard& card = m_Devices.Add("default", TypicalCard());
    // Here the result is a count, one for each of Line, Mic and Stereo Mix.
    EXPECT_EQ(ClearMixerSourceSelections(), 3);  // the playback side has no list
    EXPECT_FALSE(card.Element("Mic").capture.on);
    // The result is a code: 2 when both sides were muted, 1 when the card has only a recording
    // side, 3 when recording was muted but playback failed, and 0 when the recording side failed
    // or no mixer opened. The cases below go through the others.
    EXPECT_EQ(MuteAllMixerSources(), 2);
    EXPECT_FALSE(card.Element("Mic").playback.on);
    EXPECT_TRUE(card.Element("Master").playback.on);

    card.Element("Line").failWrites = true;
    EXPECT_EQ(MuteAllMixerSources(), 0);  // Line records too: the recording side failed
    m_Devices.Add("default", {{"Mic", SwitchSide(true), {}}});
    EXPECT_EQ(MuteAllMixerSources(), 1);
    EXPECT_EQ(ClearMixerSourceSelections(), 1);
    FakeMixerCard& failing = m_Devices.Add("default", {{"Mic", SwitchSide(true), {}}, {"PCM", {}, SwitchSide(true)}});
    // Only the playback element refuses the write. Recording has been muted by then, which sets
    // this 3 apart from the 0 that a failing Line gave.
    failing.Element("PCM").failWrites = true;
    EXPECT_EQ(MuteAllMixerSources(), 3);
}

TEST(AdvancedMixerNames, TheFirstTwoNamesOfTheSection) {
    struct Case {
        const char* text;
        bool found;
        const char* line;
        const char* control;
    };
    // A name is the text in front of a percent sign and keeps one blank before it, even where a
    // line break stood. The section's name is compared with its case, a following section ends the
    // search, and names after the second are ignored. With fewer than two names both results stay
    // empty.
    const Case cases[] = {
        {"[ON_RUN]\nX 1\n[AdvCtl]\nMicrophone %\nMic Boost %\n", true, " Microphone", " Mic Boost"},
        {"[AdvCtl] Microphone % AGC %", true, " Microphone", " AGC"},
        {"[AdvCtl]\r\nVolume Control %\r\nMute %\r\nMore % words %\r\n", true, " Volume Control", " Mute"},
        {"[AdvCtl]\nMicrophone %\n[S_0001]\nMute %\n", false, "", ""},
        {"[AdvCtl]\nMicrophone %\nMic Boost\n", false, "", ""},
        {"[ADVCTL]\nMicrophone % AGC %\n", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // The strings are made anew for each case; names left by an earlier case would spoil the
        // checks for empty results.
        std::string line, control;
        EXPECT_EQ(ReadAdvancedMixerNames(c.text, line, control), c.found) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_EQ(control, c.control) << c.text;
    }
}

TEST_F(MixerControlTest, TheAdvancedSwitchIsFoundByItsFirstNineLetters) {
    FakeMixerCard& card = m_Devices.Add("default", {{"Master", {}, VolumeSwitchSide(0, 31, 31, true)},
                                                    {"Mic", VolumeSwitchSide(0, 31, 10, true), {}},
                                                    {"Mic Boost (+20dB)", {}, SwitchSide(true)},
                                                    {"AGC", {}, SwitchSide(true)},
                                                    {"Mute", {}, SwitchSide(false)}});
    // Read at start-up with the names as jw.ini gives them, a blank before each.
    GetMixerSwitch(keptSwitch, " Microphone", " Mic Boost");
    // "Mic Boost" without its leading blank is exactly nine letters long, so the rest of "Mic
    // Boost (+20dB)" is not compared. The value began at 0, so the 1 was read from the card.
    EXPECT_EQ(keptSwitch, 1);
    // The last argument 1 turns the switch off. With 0 the kept value is written, not simply "on",
    // so what was read at start-up decides the result.
    SetMixerSwitch(keptSwitch, " Microphone", " Mic Boost", 1);
    EXPECT_FALSE(card.Element("Mic Boost (+20dB)").playback.on);
    SetMixerSwitch(keptSwitch, " Microphone", " Mic Boost", 0);
    EXPECT_TRUE(card.Element("Mic Boost (+20dB)").playback.on);

    // A name shorter than nine letters matches whole.
    SetMixerSwitch(keptSwitch, " Microphone", " AG", 1);
    EXPECT_TRUE(card.Element("AGC").playback.on);
    SetMixerSwitch(keptSwitch, " Volume Control", " Mute", 1);
    EXPECT_FALSE(card.Element("Mute").playback.on);
    // The kept value is not tied to one switch. The 1 was read from Mic Boost, so Mute ends up on
    // although this card had it off from the start.
    SetMixerSwitch(keptSwitch, " Volume Control", " Mute", 0);  // the kept state (1) goes back
    EXPECT_TRUE(card.Element("Mute").playback.on);

    // The microphone's line must be there.
    m_Devices.Add("default", {{"Master", {}, VolumeSide(0, 31, 31)}, {"AGC", {}, SwitchSide(true)}});
    // AGC is on, so a read that went through would store 1. Starting from 0 makes it visible that
    // the missing microphone line stops the read.
    keptSwitch = 0;
    GetMixerSwitch(keptSwitch, " Microphone", " AGC");
    EXPECT_EQ(keptSwitch, 0);
}

}  // namespace
