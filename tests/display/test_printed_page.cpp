// The printed page on a recording surface: its geometry and fonts, the print routines' numbers and
// readouts, the header, and golden call logs of the display modes with and without a measurement.
#include <functional>

#include "display/printed_page.h"
#include "painter_test_fixture.h"
#include "state/file_state.h"
#include "state/text_state.h"
#include "state/program_state.h"

namespace {

using namespace painter_testing;

// The texts written at (x, y) in the log, in order.
std::vector<std::string> TextsAt(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> texts;
    for (const auto& c : calls) {
        // With a start of 0, rfind can only match at the very front, so this is a prefix test and
        // lets through text calls alone. "wrapped", "ellipse" and the other records are skipped.
        if (c.rfind("text ", 0) != 0) continue;
        const size_t quote = c.find('"');
        // The first quote opens the text and the closing one is taken to be the record's last
        // character, so both are cut off. For text 1,2 "ab" the quote is at 9 and the size is 13,
        // which leaves 13 - 9 - 2 = 2 characters.
        const std::string text = c.substr(quote + 1, c.size() - quote - 2);
        // The given words may stand anywhere in the quoted text, and the whole record is kept
        // rather than the text alone, so callers can compare the position together with the words.
        if (text.find(prefix) != std::string::npos) texts.push_back(c);
    }
    return texts;
}
// The quoted texts of the log, in order.
std::vector<std::string> Texts(const std::vector<std::string>& calls) {
    std::vector<std::string> texts;
    for (const auto& c : calls)
        if (c.rfind("text ", 0) == 0) texts.push_back(c.substr(c.find('"') + 1, c.size() - c.find('"') - 2));
    return texts;
}
// Compares the complete text, padding blanks included, where TextsAt accepts a part of it.
bool HasText(const std::vector<std::string>& calls, const std::string& text) {
    for (const auto& t : Texts(calls))
        if (t == text) return true;
    return false;
}

// Runs the page printer against the recording surface and hands back its log. PrintPage prints a
// whole page and Routine a single print routine. Both build a new PagePrinter over the fixture's
// state, so a test sets m_state and m_data first and then calls one of them.
class PrintedPageTest : public PainterTest {
protected:
    // A4 at 300 dpi.
    static constexpr int kW = 2480, kH = 3508, kDpi = 300;

    std::vector<std::string> PrintPage(const PrintMeasurement& m = {}, const std::vector<PrintComment>& comments = {},
                                       int dpi = kDpi) {
        // The log is emptied first, so a test that prints several times gets the calls of the
        // latest page only.
        m_dc.Clear();
        // The new fonts stay in the fixture after the call. Routine prints with whatever fonts are
        // held there, which are the 300 dpi ones unless a page at another resolution was printed
        // before it in the same test.
        m_printFonts = MakePrintFonts(dpi);
        PagePrinter page(m_state, m_dc, m_printFonts, m_data, dpi);
        // Multiplying before dividing matters with integers: 75 dpi gives 2480 * 75 / 300 = 620 by
        // 3508 * 75 / 300 = 877, while 75 / 300 taken first would be 0.
        page.PrintPage(kW * dpi / kDpi, kH * dpi / kDpi, m, comments);
        return m_dc.Calls();
    }
    // Runs one print routine on a fresh log.
    std::vector<std::string> Routine(const std::function<void(PagePrinter&)>& run) {
        m_dc.Clear();
        PagePrinter page(m_state, m_dc, m_printFonts, m_data, kDpi);
        run(page);
        return m_dc.Calls();
    }
    // A measurement with both points placed at two places of the screen plot.
    PrintMeasurement Measured() const {
        // The points are offsets from the plot rectangle as it is at the time of the call, so the
        // display has to be set up before this runs.
        PrintMeasurement m;
        m.readoutShown = true;
        // Together these flags stand for a finished measurement: the next click would start a new
        // one. PeriodReadouts uses the opposite pair for a measurement with only its first point
        // placed.
        m.nextIsFirst = true;
        m.armed = false;
        m.lastStrip = 1;
        m.points = {m_state.display.plotRect.left + 40, m_state.display.plotRect.top + 30,
                    m_state.display.plotRect.left + 200, m_state.display.plotRect.top + 90};
        m.timeDifference = 12.5;
        // The value and horizontal differences agree with the point values below: 0.45 - 0.2 =
        // 0.25 and 0.6 - 0.1 = 0.5. The time difference is set independently of them, so a test
        // may change it alone.
        m.valueDifference = 0.25;
        m.horizontalDifference = 0.5;
        m.pointX1 = 0.1;
        m.pointY1 = 0.2;
        m.pointX2 = 0.6;
        m.pointY2 = 0.45;
        return m;
    }

    PrintFonts m_printFonts = MakePrintFonts(kDpi);
};

}  // namespace

TEST(PageGeometryTest, PaperSizesAndResolutionsGiveThePlotAndFonts) {
    struct Case {
        const char* paper;
        int dpi, W, H;
        int PL, PT, PW, PH;
        int text, heading;
    };
    // The expected values follow one pattern. PL and PW are 0.15 and 0.7 of the width, cut down to
    // a multiple of 10: 372 becomes 370 and 1736 becomes 1730. PT and PH are 0.3 and 0.8 of the
    // height, cut down to a multiple of 8: 1052.4 becomes 1048 and 2806.4 becomes 2800. The font
    // heights change with the resolution and not with the paper.
    const Case cases[] = {
        {"A4 300", 300, 2480, 3508, 370, 1048, 1730, 2800, 41, 75},
        {"A4 600", 600, 4961, 7016, 740, 2104, 3470, 5608, 83, 150},
        {"Letter 300", 300, 2550, 3300, 380, 984, 1780, 2640, 41, 75},
        {"Letter 600", 600, 5100, 6600, 760, 1976, 3570, 5280, 83, 150},
    };
    for (const Case& c : cases) {
        const PageGeometry g = ComputePageGeometry(c.W, c.H);
        EXPECT_EQ(g.PL, c.PL) << c.paper;
        EXPECT_EQ(g.PT, c.PT) << c.paper;
        EXPECT_EQ(g.PW, c.PW) << c.paper;
        EXPECT_EQ(g.PH, c.PH) << c.paper;
        const PrintFonts fonts = MakePrintFonts(c.dpi);
        EXPECT_EQ(fonts.text.height, c.text) << c.paper;
        EXPECT_EQ(fonts.heading.height, c.heading) << c.paper;
        EXPECT_TRUE(fonts.text.characterHeight) << c.paper;
        EXPECT_EQ(fonts.rotated.escapement, 900) << c.paper;
        EXPECT_EQ(fonts.rotatedSymbol.face, "Symbol") << c.paper;
    }
}

TEST_F(PrintedPageTest, TheScreenPlotsCornersMapToThePagePlotsCorners) {
    // The mode has to be set before CurrentScreenPlot is called, because the plot it returns
    // depends on the mode, as the last check shows.
    m_state.display.displayMode = DisplayMode::Channel1;
    const PageGeometry g = ComputePageGeometry(kW, kH);
    const ScreenPlot s = CurrentScreenPlot(m_state);
    EXPECT_EQ(MapScreenToPaper(s, g, s.left, s.top), (gfx::Point{g.PL, g.PT}));
    // The lower corner lands at PT + PH / 2, so the full height of the screen plot covers only
    // half of PH: on this page 1048 + 1400 = 2448.
    EXPECT_EQ(MapScreenToPaper(s, g, s.left + s.width, s.top + s.height), (gfx::Point{g.PL + g.PW, g.PT + g.PH / 2}));
    // The X-Y views measure on the plot rounded to 16.
    m_state.display.displayMode = DisplayMode::Channel1VsChannel2;
    EXPECT_EQ(CurrentScreenPlot(m_state).width, m_state.display.plotRect.width16);
}

TEST_F(PrintedPageTest, TimeAxisNumbers) {
    struct Case {
        const char* what;
        float first, span;
        int manualPoints;
        std::vector<std::string> labels;
    };
    m_state.acquisition.timeBaseIndex = 5;  // seconds
    // The start of the axis and its span are in different units. In the third case a start of
    // 2000000 is printed as 2000.00, which fits a division by this rate, while the span of 5 is
    // already in label units: ten steps of 0.5, of which every other one is labelled, giving
    // labels 1 apart.
    m_data.storedSampleRate = 1000;
    const Case cases[] = {
        {"span 1000 from 0",
         0,
         1000,
         -1,
         {"   0   ", "   100   ", "   200   ", "   300   ", "   400   ", "   500   ", "   600   ", "   700   ",
          "   800   ", "   900   ", "   1000   "}},
        {"span 5: halves with one decimal",
         0,
         5,
         -1,
         {"   0   ", "   0.5   ", "   1   ", "   1.5   ", "   2   ", "   2.5   ", "   3   ", "   3.5   ", "   4   ",
          "   4.5   ", "   5   "}},
        {"beyond 1000 with a small step: every other label",
         2000000,
         5,
         -1,
         {"   2000.00   ", "   2001.00   ", "   2002.00   ", "   2003.00   ", "   2004.00   ", "   2005.00   "}},
        {"25 manual points",
         0,
         5,
         25,
         {"   0   ", "   3   ", "   6   ", "   9   ", "   12   ", "   15   ", "   18   ", "   21   ", "   24   ",
          "   27   ", "   30   "}},
    };
    for (const Case& c : cases) {
        // A count of -1 marks a case without manual sampling. With 25 points the span of 5 no
        // longer decides the labels: 25 over ten steps is 2.5, the labels advance by 3, and the
        // axis therefore ends at 30, beyond the last point.
        m_state.document.manualSampling = c.manualPoints >= 0;
        m_state.document.manualPointCount = c.manualPoints;
        const auto calls = Routine([&](PagePrinter& p) { p.PrintTimeAxisNumbers(c.first, 100, 1000, 1000, c.span); });
        EXPECT_EQ(Texts(calls), c.labels) << c.what;
        EXPECT_TRUE(Contains(calls, "text 100,1032 \"" + c.labels[0] + "\"")) << c.what << ": 32 below the edge";
    }
}

TEST_F(PrintedPageTest, YAxisNumbersShowATinyValueAsZeroAndStripsDropTheSignOfZero) {
    m_state.acquisition.channelSensor[0] = 40;  // -20 to 120, one decimal
    m_state.painters.channelAmpDivTable[0] = {0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f};
    // Step 0 selects 0.2 per division, and 16 divisions of it cover 3.2, exactly the distance
    // between the sensor limits set below. The labels thus run from -1.6 to 1.6, and the fifth of
    // the nine falls on the midpoint of the limits.
    m_state.painters.channelAmpStep[0] = 0;
    m_state.sensors.sensorMin[40] = -1.6 - 3e-9;  // the middle row lands on -3e-9
    m_state.sensors.sensorMax[40] = 1.6 - 3e-9;
    const auto y = Texts(Routine([](PagePrinter& p) { p.PrintYAxisNumbers(1, 500, 2000, 800, 0); }));
    // An ASSERT ends the test here if the count is wrong, so the indexed reads that follow stay
    // inside the vector.
    ASSERT_EQ(y.size(), 9u);
    EXPECT_EQ(y[4], "0");
    EXPECT_EQ(y.front(), "-1.6");
    EXPECT_EQ(y.back(), "1.6");
    // The midpoint moves to -0.001, which is no longer vanishingly small but still rounds to zero
    // at one decimal. Ordinary formatting would keep the minus and give -0.0.
    m_state.sensors.sensorMin[40] = -1.6 - 0.001;
    m_state.sensors.sensorMax[40] = 1.6 - 0.001;
    const auto strip = Texts(Routine([](PagePrinter& p) { p.PrintStripYAxisNumbers(1, 500, 2000, 400); }));
    ASSERT_EQ(strip.size(), 7u) << "the seven inner labels";
    EXPECT_EQ(strip[3], "0.0") << "-0.001 with one decimal";
}

TEST_F(PrintedPageTest, PeriodReadouts) {
    m_state.display.displayMode = DisplayMode::Channel1;
    m_state.acquisition.timeBaseIndex = 5;  // seconds
    PrintMeasurement first;
    // Only the first point is placed: the next click is the second one and the measurement is
    // still open. That yields one mark and no text, since there is no difference to report yet.
    first.nextIsFirst = false;
    first.armed = true;
    auto calls =
        Routine([&](PagePrinter& p) { p.PrintPeriodReadout(first, kH, 1730, 2800, 370, 1048, 500, 1200, 900, 1300); });
    EXPECT_EQ(CountPrefix(calls, "polyline"), 1) << "a first point alone gives one mark";
    EXPECT_TRUE(Texts(calls).empty());

    PrintMeasurement heart = Measured();
    // 60 / 0.8333 = 72.003, printed as 72 beats per minute. Both points are placed now, so two
    // marks are expected.
    heart.timeDifference = 0.8333;
    m_state.acquisition.inputType = InputType::Stethoscope;
    calls =
        Routine([&](PagePrinter& p) { p.PrintPeriodReadout(heart, kH, 1730, 2800, 370, 1048, 500, 1200, 900, 1300); });
    EXPECT_TRUE(HasText(calls, "Heart Rate = 72 per minute"));
    EXPECT_EQ(CountPrefix(calls, "polyline"), 2);

    // The same measurement is reported differently for each input type: the stethoscope gets a
    // heart rate, the line input the reciprocal, here 1 / 0.5 = 2.000.
    m_state.acquisition.inputType = InputType::LineInput;
    heart.timeDifference = 0.5;
    calls =
        Routine([&](PagePrinter& p) { p.PrintPeriodReadout(heart, kH, 1730, 2800, 370, 1048, 500, 1200, 900, 1300); });
    EXPECT_TRUE(HasText(calls, "Time Reciprocal (1/t) = 2.000Hz"));
    heart.timeDifference = 0;
    calls =
        Routine([&](PagePrinter& p) { p.PrintPeriodReadout(heart, kH, 1730, 2800, 370, 1048, 500, 1200, 900, 1300); });
    EXPECT_EQ(TextsAt(calls, "Time Reciprocal").size(), 0u) << "no rate of a time difference of 0";
    // The time difference itself must still be printed, which shows that only the reciprocal is
    // dropped and not the whole readout.
    EXPECT_EQ(TextsAt(calls, "Time Difference (t) = ").size(), 1u);
}

TEST_F(PrintedPageTest, GraphCommentsOfAnotherModeAreLeftOutAndAHiddenTextLeavesItsDisc) {
    m_state.display.displayMode = DisplayMode::Channel1;
    // The last field is the display mode a comment belongs to, and 2 is the mode set above. The
    // first two comments match it and the third, with 10, does not. The flag before it tells
    // whether the text is shown.
    const std::vector<PrintComment> comments = {
        {double(m_state.display.plotRect.left + 10), double(m_state.display.plotRect.top + 10),
         m_state.display.plotRect.left + 20, m_state.display.plotRect.top + 40, "shown", true, 2},
        {double(m_state.display.plotRect.left + 50), double(m_state.display.plotRect.top + 10),
         m_state.display.plotRect.left + 60, m_state.display.plotRect.top + 40, "hidden", false, 2},
        {double(m_state.display.plotRect.left + 90), double(m_state.display.plotRect.top + 10),
         m_state.display.plotRect.left + 90, m_state.display.plotRect.top + 40, "other", true, 10},
    };
    const auto calls = Routine([&](PagePrinter& p) {
        p.PrintGraphComments(comments, m_state.display.plotRect.left, m_state.display.plotRect.top, 370, 1048, 1730,
                             2800);
    });
    // Two discs but one text: the hidden comment keeps its disc, and the comment of the other mode
    // leaves neither.
    EXPECT_EQ(CountPrefix(calls, "ellipse"), 2);
    EXPECT_EQ(Texts(calls), (std::vector<std::string>{"shown"}));
    // The anchor (10 screen pixels in) maps to the page, and the disc is 40 pixels round it.
    const int ax = 10 * 1730 / m_state.display.plotRect.width + 370;
    // The factor 0.5 is needed because the 2800 passed in is twice the height the plot takes on
    // paper. The sum is cut to an integer only at the end, whereas the horizontal line above
    // divides in integers before adding 370.
    const int ay = static_cast<int>(10 * 2800 * 0.5 / m_state.display.plotRect.height + 1048);
    EXPECT_TRUE(Contains(calls, "ellipse " + std::to_string(ax - 40) + "," + std::to_string(ay - 40) + "," +
                                    std::to_string(ax + 40) + "," + std::to_string(ay + 40) + " #000000"));
}

TEST_F(PrintedPageTest, HeaderParticularsAndChannelList) {
    m_state.display.displayMode = DisplayMode::LoggerDigitalMeters;  // prints no plot
    m_state.files.printTexts = {"A title of well over forty characters, printed whole", "Ann", "7B",
                                "Line one\r\nLine two"};
    m_state.acquisition.inputType = InputType::UsbLogger;
    m_state.acquisition.usbInput = 1;
    m_state.sensors.sensorName[40] = "Temperature";
    // Index 0 is CH1. A sensor of 0 keeps a channel out of the list, so CH1, CH3 and CH4 are
    // candidates, and variant 3 does not list CH4.
    m_state.acquisition.channelSensor = {40, 0, 40, 40, 0, 0};
    for (int variant : {5, 3}) {
        m_state.acquisition.loggerVariant = variant;
        const auto calls = PrintPage();
        // The positions fit fractions of the 2480 by 3508 page with the decimals cut off: 1240 is
        // half the width, 248 a tenth and 1364 is 0.55 of it, while 771 is 0.22 of the height.
        EXPECT_TRUE(Contains(calls, "text 1240,771 \"A title of well over forty characters, printed whole\""));
        EXPECT_TRUE(Contains(calls, "text 248,350 \"Name: Ann\""));
        EXPECT_TRUE(Contains(calls, "text 248,420 \"Class: 7B\""));
        EXPECT_TRUE(Contains(calls, "wrapped 248,2806,2356,3508 \"Comments: Line one\r\nLine two\""));
        const auto channels = TextsAt(calls, ": Temperature");
        // CH2 has no sensor: CH3 takes the next line.
        ASSERT_EQ(channels.size(), variant == 5 ? 3u : 2u) << variant;
        EXPECT_EQ(channels[0], "text 1364,350 \"CH1: Temperature\"");
        EXPECT_EQ(channels[1], "text 1364,420 \"CH3: Temperature\"");
        if (variant == 5) {
            // The lines are 2 % of the height apart, 70.16 pixels, and each position is cut
            // separately: 350.8, 420.96 and 491.12 give 350, 420 and 491, so the steps are not all
            // equal.
            EXPECT_EQ(channels[2], "text 1364,491 \"CH4: Temperature\"");
        }
        EXPECT_EQ(CountPrefix(calls, "lineto"), 0) << "mode 33 prints no plot";
    }
}

TEST_F(PrintedPageTest, StatisticsStartFourTextHeightsBelowThePlotTop) {
    m_state.display.displayMode = DisplayMode::LoggerDigitalMeters;
    m_state.painters.statisticsShown = 1;
    for (int k = 1; k <= 7; ++k) StatisticsLine(m_state.texts, k) = "s" + std::to_string(k);
    const auto calls = PrintPage();
    const int h = gfx::CellHeightOf(m_printFonts.text);
    // This is 0.3 of the height cut to 1052, not the 1048 of the page geometry, which is also
    // brought down to a multiple of 8. Line k of the statistics then stands at top + (k + 3) * h.
    const int top = static_cast<int>(0.3 * kH);
    EXPECT_TRUE(Contains(calls, "text 1240," + std::to_string(top + 4 * h) + " \"s1\""));
    EXPECT_TRUE(Contains(calls, "text 1240," + std::to_string(top + 10 * h) + " \"s7\""));
}

TEST_F(PrintedPageTest, TwoStripReadoutCarriesTheUnitOfTheStripMeasured) {
    m_state.display.displayMode = DisplayMode::DualSeparate;
    m_state.sensors.sensorUnit[0] = "V";
    m_state.acquisition.channelSensor = {40, 0, 0, 0, 0, 0};
    PrintMeasurement m = Measured();
    // Strip 1 takes the unit of the first channel, which has sensor 40, and strip 0 that of the
    // second, which has sensor 0 and so the "V" set above. Comparing whole vectors also requires
    // that the readout appears exactly once.
    m.lastStrip = 1;
    EXPECT_EQ(TextsAt(PrintPage(m), "Amplitude Difference is  "),
              (std::vector<std::string>{"text 1235,1106 \"Amplitude Difference is  0.250<C\""}));
    m.lastStrip = 0;
    EXPECT_EQ(TextsAt(PrintPage(m), "Amplitude Difference is  "),
              (std::vector<std::string>{"text 1235,1106 \"Amplitude Difference is  0.250V\""}));
}

TEST_F(PrintedPageTest, ModeOnePrintsEachYScaleWithItsOwnChannelsStep) {
    m_state.display.displayMode = DisplayMode::DualOverlap;
    m_state.painters.channelAmpStep[0] = 0;  // 0.2 per division
    m_state.painters.channelAmpStep[1] = 2;  // 0.05 per division
    const auto texts = Texts(PrintPage());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "-1.6"), texts.end()) << "CH1 from -8 x 0.2";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "-0.4"), texts.end()) << "CH2 from -8 x 0.05";
}

TEST_F(PrintedPageTest, GoldenPages) {
    struct Page {
        const char* name;
        // Stored as a function and run inside the loop, because the state it changes is set up
        // afresh for each page. Entries that leave out the last field print without a measurement.
        std::function<void()> setUp;
        bool measured = false;
    };
    const Page pages[] = {
        {"print_mode01", [this] { m_state.display.displayMode = DisplayMode::DualOverlap; }},
        {"print_mode01_measured", [this] { m_state.display.displayMode = DisplayMode::DualOverlap; }, true},
        {"print_mode02", [this] { m_state.display.displayMode = DisplayMode::Channel1; }},
        {"print_mode10_measured", [this] { m_state.display.displayMode = DisplayMode::DualSeparate; }, true},
        {"print_mode11",
         [this] {
             m_state.display.displayMode = DisplayMode::ThreeOverlap;
             m_data.capturedChannelCount = 3;
         }},
        {"print_mode12",
         [this] {
             m_state.display.displayMode = DisplayMode::ThreeSeparate;
             m_data.capturedChannelCount = 3;
         }},
        {"print_mode21_measured", [this] { m_state.display.displayMode = DisplayMode::Channel1VsChannel2; }, true},
        {"print_mode30", [this] { m_state.display.displayMode = DisplayMode::MultiScope; }},
        {"print_mode33_header_and_comments",
         [this] {
             m_state.display.displayMode = DisplayMode::LoggerDigitalMeters;
             m_state.files.printTexts = {"Cooling", "Ann", "7B", "A comment"};
         }},
        {"print_mode51_measured",
         [this] {
             LoggerInput();
             m_state.display.displayMode = DisplayMode::DigitalChannel1;
         },
         true},
        {"print_mode53",
         [this] {
             LoggerInput();
             m_state.display.displayMode = DisplayMode::AnalogDigitalSeparate;
         }},
        {"print_mode54_measured",
         [this] {
             LoggerInput();
             m_state.display.displayMode = DisplayMode::AnalogDigitalOverlap;
         },
         true},
        {"print_mode55",
         [this] {
             LoggerInput();
             m_state.display.displayMode = DisplayMode::FiveChannelsOverlap;
             m_data.loggerChannelEnabled.fill(true);
         }},
        {"print_mode56",
         [this] {
             LoggerInput();
             m_state.display.displayMode = DisplayMode::FourChannelsOverlap;
         }},
        {"print_mode64",
         [this] {
             m_state.display.displayMode = DisplayMode::ChannelsAAndBOverlap;
             m_state.painters.channelA = 1;
             m_state.painters.channelB = 2;
         }},
        {"print_mode65",
         [this] {
             m_state.display.displayMode = DisplayMode::ChannelsAAndBSeparate;
             m_state.painters.channelA = 1;
             m_state.painters.channelB = 2;
         }},
        {"print_mode66_measured",
         [this] {
             m_state.display.displayMode = DisplayMode::ChannelAVsB;
             m_state.painters.channelA = 1;
             m_state.painters.channelB = 2;
         },
         true},
    };
    for (const Page& page : pages) {
        // GoogleTest calls SetUp once for the whole test, so the loop repeats it for each page.
        // Otherwise the channel counts, logger input and enabled channels of one page could reach
        // the golden logs of the next.
        SetUp();
        m_state.files.printTexts = {"Title", "Name", "Class", "Comments"};
        // Runs after the default texts, so that a page can replace them as mode 33 does, and
        // before the comment and the measurement are built, because those read the display state.
        // The comment takes the page's own mode, without which it would be left out.
        page.setUp();
        const std::vector<PrintComment> comments = {
            {double(m_state.display.plotRect.left + 30), double(m_state.display.plotRect.top + 20),
             m_state.display.plotRect.left + 40, m_state.display.plotRect.top + 50, "note", true,
             m_state.display.displayMode}};
        // A page at 75 dpi keeps the logs short.
        PrintPage(page.measured ? Measured() : PrintMeasurement{}, comments, 75);
        // The log that PrintPage returned is not used here: the golden check works on the calls
        // still held by the recording surface, so nothing may draw or clear in between.
        ExpectGolden(page.name);
    }
}
