// The view's initial update: builds the program's whole working state in its fixed order.
#include <wx/combobox.h>
#include <wx/checkbox.h>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "acquisition/mixer_control.h"
#include "display/graph_comments.h"
#include "display/mem_dc.h"
#include "platform/message_box.h"
#include "platform/user_data_folder.h"
#include "platform/user_folders.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_files.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/logger_service_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/view_geometry.h"
#include "shell/app/program.h"

namespace {

// Only red, green and blue are carried over; the alpha value of the wxColour is dropped.
gfx::Colour ToColour(const wxColour& c) { return gfx::Rgb(c.Red(), c.Green(), c.Blue()); }

}  // namespace

// The first call runs the full set-up, which ends by setting m_bSetUpDone; later calls then take
// the shorter path through SetUpAgain. Once m_bDestroyed is set, nothing is built or refreshed.
void CFormTest::OnInitialUpdate() {
    if (m_bDestroyed) return;
    if (m_bSetUpDone) {
        SetUpAgain();
        return;
    }
    SetUpFirstTime();
}

// A new or opened document: the link, the reader thread, the drawing objects, the control panel and
// the mixer's saved start-up state are kept; what depends on the document is read again.
void CFormTest::SetUpAgain() {
    // The rate comes first because it sets generatorMaxFrequency, which SetUpGeneratorControls
    // then uses as the upper end of the frequency scroll bar and as its limit text.
    SetUpDocumentRate();
    SetUpGeneratorControls();
    RefreshGeneratorControls(0);
    OnChangeFilename();
    m_pControls->Layout();
    Repaint();
}

// Takes the sound rate from the document and derives the generator's frequency limit and envelope
// from it. Both set-up paths call this before SetUpGeneratorControls, so the controls show the
// limit of the current document.
void CFormTest::SetUpDocumentRate() {
    CVantiroDoc* doc = GetDocument();
    // Without a document the rate falls back to 44100, which also selects the full-rate limit and
    // envelope below.
    Program().acquisition.soundRate = doc ? doc->m_SoundRate : 44100;
    // The cast drops any fraction of the monitor duration, so 2.5 would be stored as 2.
    if (doc) doc->m_Duration = static_cast<int>(Program().acquisition.monitorDuration);
    Program().acquisition.soundRateF = static_cast<float>(Program().acquisition.soundRate);
    // Generator limits and the decay envelope follow the rate.
    const bool fullRate = Program().acquisition.soundRate == 44100;
    // At 44100 the limit of 22000 stays just under half the rate, 22050. Any other rate gets
    // 10000; at 22050, for example, half the rate is 11025.
    Program().acquisition.generatorMaxFrequency = fullRate ? 22000 : 10000;
    // The envelope is appended to below and this method runs again for later documents, so the old
    // values must go first or the vector would grow with each run.
    m_Setup.generatorEnvelope.clear();
    for (double k : GeneratorDecayEnvelope(fullRate ? 160 : 80))
        m_Setup.generatorEnvelope.push_back(static_cast<float>(k));
}

// Gives the generator and position controls their ranges and starting positions. It needs
// generatorMaxFrequency from SetUpDocumentRate, and it resets the position bar and the stored
// channel positions each time it runs.
void CFormTest::SetUpGeneratorControls() {
    FormControls& c = *m_pControls;
    c.SetProgramScrollRange(IDC_FREQUENCY_SCROLL, 1, Program().acquisition.generatorMaxFrequency);
    c.Text(IDC_FREQUENCY_LIMIT_TEXT)->SetLabel(wxString::Format("%d", Program().acquisition.generatorMaxFrequency));
    c.SetProgramScrollRange(IDC_AMPLITUDE_SCROLL, 0, 20);
    c.SetProgramScrollRange(IDC_POSITION_SCROLL, 0, Program().display.positionBarRange);
    // The bar starts at its middle, and the same value goes into the stored position of each
    // channel so that bar and channels agree. A range of 200 would give 100 for both.
    c.SetProgramScrollPos(IDC_POSITION_SCROLL, Program().display.positionBarRange / 2);
    Program().display.channelScrollPos.fill(Program().display.positionBarRange / 2);
    c.Radio(IDC_GENERATOR_RADIO1)->SetValue(true);
    c.Radio(IDC_GENERATOR_RADIO2)->SetValue(false);
}

// Fills the font and pen tables the painters use. Font heights follow the screen width, while pen
// colours come from the scope colours held at the time of the call, so the colours must be loaded
// beforehand.
void CFormTest::CreateDrawingObjects(int screenWidth) {
    const std::array<int, 13> heights = ScreenFontHeights(screenWidth);
    m_Look.fontHeightBold = heights[0];
    m_Look.fontHeightLarge = heights[1];
    m_Look.fontHeightHuge = heights[12];
    // This height goes into the shared display state, unlike the other four picked out here, which
    // stay in the view's m_Look.
    Program().display.labelFontHeight = heights[3];
    m_Look.fontHeightCaption = heights[9];
    struct FontSpec {
        int weight;
        const char* face;
        int escapement;
    };
    // Row i belongs to heights[i], so rows can't be moved or inserted without changing the height
    // list too. Rows 10 and 11 are the only ones with an escapement of 900; the rest use 0.
    static constexpr FontSpec kFonts[13] = {
        {800, "Arial", 0},         {600, "Arial", 0},    {600, "Symbol", 0}, {600, "Arial", 0}, {600, "Symbol", 0},
        {400, "MS Sans Serif", 0}, {400, "Symbol", 0},   {600, "Arial", 0},  {600, "Arial", 0}, {600, "Arial", 0},
        {600, "Arial", 900},       {600, "Symbol", 900}, {600, "Arial", 0}};
    for (int i = 0; i < 13; ++i)
        m_Fonts[i] = gfx::Font{heights[i], kFonts[i].weight, kFonts[i].face, kFonts[i].escapement};

    // The pens, in the order the painters index them.
    using gfx::Pen;
    using gfx::PenStyle;
    const auto& colours = Program().display.scopeColors;
    const auto& further = kFurtherTraceColorsAtLoad;
    const gfx::Colour orange = gfx::Rgb(255, 128, 64);
    // The position of a pen in this list is its index. One-pixel solid pens take 0 to 17, dotted
    // ones 18 and 19, two-pixel pens 20 to 26, three-pixel pens 27 to 31 and five-pixel pens 32 to
    // 35. Inserting a pen in the middle shifts all later indices. Pens 13 and 14 are both black
    // but hold separate positions, so merging them would shift the rest as well.
    m_Pens = {
        // one-pixel solid pens
        Pen{PenStyle::Solid, 1, colours[kColorChannel1]},
        Pen{PenStyle::Solid, 1, colours[kColorChannel2]},
        Pen{PenStyle::Solid, 1, colours[kColorChannel3]},
        Pen{PenStyle::Solid, 1, colours[kColorXY12]},
        Pen{PenStyle::Solid, 1, colours[kColorXY21]},
        Pen{PenStyle::Solid, 1, colours[kColorXYExtra]},
        Pen{PenStyle::Solid, 1, colours[kColorExtraTrace]},
        Pen{PenStyle::Solid, 1, further[0]},
        Pen{PenStyle::Solid, 1, further[2]},
        Pen{PenStyle::Solid, 1, further[4]},
        Pen{PenStyle::Solid, 1, colours[kColorText]},
        Pen{PenStyle::Solid, 1, gfx::Rgb(0, 255, 0)},
        Pen{PenStyle::Solid, 1, gfx::Rgb(255, 255, 255)},
        Pen{PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)},
        Pen{PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)},
        Pen{PenStyle::Solid, 1, gfx::Rgb(0, 0, 255)},
        Pen{PenStyle::Solid, 1, gfx::Rgb(255, 255, 0)},
        Pen{PenStyle::Solid, 1, orange},
        // one-pixel dotted pens
        Pen{PenStyle::Dot, 1, colours[kColorGrid]},
        Pen{PenStyle::Dot, 1, gfx::Rgb(255, 255, 255)},
        // two-pixel pens
        Pen{PenStyle::Solid, 2, colours[kColorBackground]},
        Pen{PenStyle::Solid, 2, colours[kColorChannel1]},
        Pen{PenStyle::Solid, 2, colours[kColorChannel2]},
        Pen{PenStyle::Solid, 2, colours[kColorChannel3]},
        Pen{PenStyle::Solid, 2, further[0]},
        Pen{PenStyle::Solid, 2, further[2]},
        Pen{PenStyle::Solid, 2, orange},
        // three-pixel pens
        Pen{PenStyle::Solid, 3, further[0]},
        Pen{PenStyle::Solid, 3, further[2]},
        Pen{PenStyle::Solid, 3, colours[kColorInnerRect]},
        Pen{PenStyle::Solid, 3, colours[kColorBackground]},
        Pen{PenStyle::Dot, 3, gfx::Rgb(128, 128, 128)},
        // five-pixel pens
        Pen{PenStyle::Solid, 5, colours[kColorChannel1]},
        Pen{PenStyle::Solid, 5, colours[kColorChannel2]},
        Pen{PenStyle::Solid, 5, colours[kColorChannel3]},
        Pen{PenStyle::Solid, 5, further[0]},
    };
}

// Works out the drawing area and plot from the form's client size, moves stored plot positions
// from the old plot to the new one, then replaces the back buffer and point arrays to fit. The old
// rectangle must be read before it is overwritten, and the arrays sized after it.
void CFormTest::SetUpGeometry() {
    const wxSize client = m_pForm->GetClientSize();
    // GetMetric returns -1 when the platform has no such metric; the lower bound of 0 keeps that
    // from entering the layout as a negative menu height.
    const int menuHeight = std::max(0, wxSystemSettings::GetMetric(wxSYS_MENU_Y, m_pForm));
    const ViewGeometry geometry =
        ComputeViewGeometry(client.GetWidth(), client.GetHeight(), m_pControls->ColumnWidth(), menuHeight);
    Program().display.drawingArea = geometry.area;
    // Comments, measurement points and the selection stay where they are on the trace when the plot
    // changes size.
    const PlotRect before = Program().display.plotRect;
    // The shared rectangle is replaced only after its old value has been copied, because the
    // mapping below needs both the old and the new one.
    Program().display.plotRect = geometry.plot;
    MouseState& mouse = Program().interaction.mouseState;
    // A previous plot without width or height gives no scale to map from, so in that case the
    // stored positions are left alone and the selection is reset further down.
    if (before.width > 0 && before.height > 0) {
        MapGraphComments(Program(), before, Program().display.plotRect);
        const bool rounded = UsesRoundedWidth(Program().display.displayMode);
        // The four values are two points stored as x, y, x, y. The step of 2 sends indices 0 and 2
        // through MapPlotX and 1 and 3 through MapPlotY; only the horizontal mapping takes the
        // rounding choice.
        for (size_t i = 0; i < 4; i += 2) {
            Program().painters.measurementPoints[i] = static_cast<int>(
                MapPlotX(Program().painters.measurementPoints[i], before, Program().display.plotRect, rounded));
            Program().painters.measurementPoints[i + 1] = static_cast<int>(
                MapPlotY(Program().painters.measurementPoints[i + 1], before, Program().display.plotRect));
        }
        // The selection is a range of columns, so only its left and right edges are mapped.
        if (mouse.selectionSet) {
            mouse.selectionLeft =
                static_cast<int>(MapPlotX(mouse.selectionLeft, before, Program().display.plotRect, rounded));
            mouse.selectionRight =
                static_cast<int>(MapPlotX(mouse.selectionRight, before, Program().display.plotRect, rounded));
        }
    }
    // Without a selection the selected columns are the whole plot, whatever its width now.
    if (!mouse.selectionSet || before.width <= 0 || before.height <= 0) ClearSelection(Program());
    // The rectangle takes edges, not a size: left, top, right, bottom. With left 0, menu height
    // 20, width 800 and height 600 it becomes 0, 20, 800, 620.
    const gfx::Rect bufferRect{geometry.area.left, geometry.area.menuHeight, geometry.area.left + geometry.area.width,
                               geometry.area.menuHeight + geometry.area.height};
    // The new buffer replaces the old one, whose picture is not copied across here, so the plot
    // has to be painted again afterwards.
    m_pBackBuffer = std::make_unique<CMemDC>(bufferRect, Program().display.scopeColors[kColorBackground]);
    // Point arrays sized from the plot width, so no painter writes past them after a resize.
    const size_t width = static_cast<size_t>(std::max(0, Program().display.plotRect.width));
    // A plot 600 columns wide gives 2404 entries in each of these 12 arrays and 12004 in each of
    // the 10 wide ones. A width of 0 still leaves 4. Both calls replace the contents with zeros,
    // so pointers into the earlier arrays must not be kept across a call.
    m_PointArrays.assign(12, std::vector<int32_t>(4 * width + 4, 0));
    m_WidePointArrays.assign(10, std::vector<int32_t>(20 * width + 4, 0));
}

// Puts every channel on sensor code 0, describes that code as the "None Selected" entry, and fills
// the two tables indexed by sensor type.
void CFormTest::SetUpSensorDefaults() {
    Program().acquisition.channelSensor.fill(0);
    Program().sensors.sensorName[0] = "None Selected";
    Program().sensors.sensorUnit[0] = "V";
    Program().sensors.sensorMin[0] = -1;
    Program().sensors.sensorMax[0] = 1;
    Program().sensors.sensorDecimals[0] = 2;
    Program().channelCalibration.channelCalibration[0].zeroable = 1;
    Program().channelCalibration.channelCalibration[0].flagB = 0;
    // Both tables are indexed by sensor type, 0 to 20, and must stay the same length. Type 3, for
    // example, has 3 calibration points and smoothing 1, while type 0 has 0 for both.
    static constexpr int kCalibrationPoints[21] = {0, 2, 2, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 2, 2};
    static constexpr int kSmoothing[21] = {0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // std::copy does not check the destination, so typeCalibrationPoints and typeSmoothing each
    // need room for at least 21 values.
    std::copy(std::begin(kCalibrationPoints), std::end(kCalibrationPoints),
              Program().sensors.typeCalibrationPoints.begin());
    std::copy(std::begin(kSmoothing), std::end(kSmoothing), m_ChannelChoice.typeSmoothing.begin());
}

// Turns each channel's group and slot choice into a sensor code, counts the channels that have
// one, and then picks the smoothing. The choices and sensorCodeBySlot must be filled before this
// runs.
void CFormTest::SetUpChannelSensors() {
    m_ActiveChannelCount = 0;
    for (int ch = 0; ch < 5; ++ch) {
        // Each group covers 300 consecutive slots: group 1 with slot 5 gives 305, and group 11
        // with slot 0 gives 3300. A result outside the table yields code 0, no sensor, instead of
        // an invalid read.
        const int slot = m_ChannelChoice.channelGroupChoice[ch] * 300 + m_ChannelChoice.channelSlotChoice[ch];
        const int code = slot >= 0 && slot < kSensorCodeCount ? Program().sensors.sensorCodeBySlot[slot] : 0;
        Program().acquisition.channelSensor[ch] = code;
        // The view keeps its own copy of the code beside the shared one, so code that changes a
        // channel's sensor has two places to update.
        m_ChannelSensorCode[ch] = code;
        if (code != 0) ++m_ActiveChannelCount;
    }
    // Channels 0 to 2 start without smoothing whatever their sensor; only channels 3 and 4 take it
    // from the sensor type.
    for (int ch = 0; ch < 3; ++ch) Program().acquisition.channelSmoothing[ch] = 0;
    for (int ch = 3; ch < 5; ++ch) {
        const int type =
            Program().channelCalibration.channelCalibration[Program().acquisition.channelSensor[ch]].sensorType;
        // This relies on the sensor codes stored by the first loop, since the code leads to the
        // calibration entry and that entry to the type. A type outside 0 to 20 gets smoothing 0.
        Program().acquisition.channelSmoothing[ch] = type >= 0 && type < 21 ? m_ChannelChoice.typeSmoothing[type] : 0;
    }
}

// Asks for the user's data folder and adopts it only if it exists as a directory. Otherwise
// dataFolder keeps the value it had.
void CFormTest::SetUpDataFolder() {
    // An account without a Documents folder gets its documents root in the data home, made here.
    const std::string folder = SetUpUserDataFolder(platform::DocumentsFolder(), InstallFolderPath(Program()),
                                                   Program().acquisition.loggerVariant);
    // With an error code passed in, is_directory reports a failed lookup as false instead of
    // throwing, so an unreachable folder does not stop the start-up.
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) Program().acquisition.dataFolder = folder;
}

// Builds everything that lasts as long as the view, and so must run once. Later steps use what
// earlier ones leave behind: colours before pens, the rate before the wave formats, sensor files
// before channel sensors, and the link's arrays before its reader thread.
void CFormTest::SetUpFirstTime() {
    FormControls& c = *m_pControls;
    // Steps 2-4: font faces are fixed in CreateDrawingObjects; the file dialogs start unused.
    DoDataExchange(false);
    // The colours must be in place before CreateDrawingObjects builds pens from them and
    // SetUpGeometry creates the back buffer with the background colour.
    LoadColorsAtStart();
    SetUpDocumentRate();
    CreateDrawingObjects(wxSystemSettings::GetMetric(wxSYS_SCREEN_X));
    SetUpGeometry();
    m_LoggerStepFactor = Program().acquisition.loggerVariant == 1 ? 10 : 1;
    m_Link.AllocateBlockArrays();
    OnViewChannel1Only();

    // Playback and recording formats are both built from the rate that SetUpDocumentRate has just
    // stored, so the two agree.
    m_WaveOutFormat = StereoPcmFormat(Program().acquisition.soundRate);
    m_WaveInFormat = StereoPcmFormat(Program().acquisition.soundRate);
    m_nWaveInDevices = CountWaveInputDevices();
    m_nWaveInDevice = -1;
    m_nWaveOutDevice = -1;

    // Dividing by 20.0 rather than 20 keeps fractions: a step of 1000 becomes 50.0 and a step of 5
    // becomes 0.25.
    for (size_t i = 0; i < m_TimePerDivSteps.size(); ++i)
        m_TimePerDivSteps[i] = Program().display.timeBaseSteps[i] / 20.0;
    // Each channel gets its own copy of the same scale, with the steps divided by 8000. A step of
    // 1600 gives 0.2.
    for (auto& channel : m_AmpPerDivSteps) {
        for (size_t i = 0; i < channel.size(); ++i) channel[i] = g_AmpDivSteps[i] / 8000.0;
    }
    CreateCtrlPanel();

    c.Spin(IDC_TIME_SPIN)->SetRange(0, 9);
    c.Spin(IDC_TIME_SPIN)->SetValue(0);
    c.Spin(IDC_AMP_SPIN)->SetRange(0, 5);
    c.Spin(IDC_AMP_SPIN)->SetValue(0);
    // These members must be set before the DoDataExchange call below, which writes them into the
    // edit boxes. Passing true there would read the boxes instead and overwrite both values.
    m_fTimePerDiv = 50;
    m_fAmpPerDiv = 0.2f;
    DoDataExchange(false);
    ApplyTimeBase(0);
    ApplyAmplitudeScale();

    SetUpGeneratorControls();
    wxSlider* slider = c.Slider(IDC_POSITION_SLIDER);
    slider->SetRange(m_Look.sliderMin, m_Look.sliderMax);
    // An eighth of the range between ticks divides the slider into eight parts; a range of -40 to
    // 40 would put a tick every 10.
    slider->SetTickFreq((m_Look.sliderMax - m_Look.sliderMin) / 8);
    slider->SetPageSize(4);
    slider->SetValue(0);

    // The starting values are stored after the scroll ranges were set and before
    // RefreshGeneratorControls runs, so the controls can show them. The amplitude of 4 lies within
    // the scroll range of 0 to 20.
    Program().acquisition.generatorAmplitude = {4, 0};
    Program().acquisition.generatorFrequency = {500, 500};
    Program().acquisition.generatorWaveform = {0, 0, 0};
    RefreshGeneratorControls(0);
    c.Radio(IDC_AUTO_RADIO)->SetValue(true);

    AllocateAcquisitionBuffers(MaxDurationIndex(InputType::SoundSensor), 0);
    c.Edit(IDC_FREQUENCY_EDIT)->SelectAll();
    c.Edit(IDC_FREQUENCY_EDIT)->ShowPosition(0);

    m_FaceColour = ToColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The view can be set up without a document, so the running flags are reset only when there is
    // one.
    if (CVantiroDoc* doc = GetDocument()) {
        doc->m_CaptureRunning = 0;
        doc->m_GeneratorRunning = false;
    }
    StartButtonAnimation(172);
    StartButtonAnimation(171);

    // Entry 0 and the per-type tables are filled before the sensor groups, sensor list and system
    // file are read.
    SetUpSensorDefaults();
    LoadSensorGroups(Program(), m_SensorFiles);
    m_nSensorSet = 50;
    LoadSensorList(Program(), m_SensorFiles, m_nSensorSet);
    for (int ch = 0; ch < 5; ++ch) {
        // Channels 0 to 2 start in group 1. Channels 3 and 4 start in group 11, except for variant
        // 5, which uses group 1 throughout. With slot 0 these choices stand for table positions
        // 300 and 3300 in SetUpChannelSensors.
        m_ChannelChoice.channelGroupChoice[ch] = (ch < 3 || Program().acquisition.loggerVariant == 5) ? 1 : 11;
        m_ChannelChoice.channelSlotChoice[ch] = 0;
    }
    if (Program().acquisition.loggerVariant == 5) {
        m_LoggerSetupValues.fill(0);
        // The release store makes the writes before it, such as the cleared set-up values, visible
        // to a thread that reads this flag with acquire ordering and sees the new value.
        m_Link.m_Handover.loggerType99.store(0, std::memory_order_release);
    } else {
        m_Link.m_Handover.loggerType99.store(1, std::memory_order_release);
    }
    LoadSystemFile(Program(), m_SensorFiles, m_nSensorSet);
    // The versions are compared only after both the sensor list and the system file have been
    // loaded. A mismatch shows the warning, and the set-up continues once it is dismissed.
    if (Program().sensors.systemFileVersion != Program().sensors.sensorListVersion) {
        platform::MessageBox(
            "Vantiro may not work properly due to system files (kpx.ini and sensors.txt) inconsistency!\n\n"
            "Please update the system files properly. For help, please contact your Vantiro supplier.",
            "WARNING", platform::MB_OK | platform::MB_ICONWARNING);
    }
    if (Program().acquisition.loggerVariant == 5) LoadAutoIdTable(m_nSensorSet);

    // Pseudo-sensors: the internal temperature sensor and the box's calibration input.
    Program().sensors.sensorName[660] = "Temperature (-40 to 125\260C) ";
    // Entry 660 borrows its unit, type and calibration values from entry 578, so this block has to
    // come after the sensor files are loaded. The range, decimals, kind, offset, gain and window
    // are its own.
    Program().sensors.sensorUnit[660] = Program().sensors.sensorUnit[578];
    Program().sensors.sensorMin[660] = -40;
    Program().sensors.sensorMax[660] = 125;
    Program().sensors.sensorDecimals[660] = 1;
    ChannelCalibration& internal = Program().channelCalibration.channelCalibration[660];
    const ChannelCalibration& source = Program().channelCalibration.channelCalibration[578];
    internal.zeroable = source.zeroable;
    internal.flagB = source.flagB;
    internal.sensorType = source.sensorType;
    internal.referenceValues = source.referenceValues;
    internal.coefficients = source.coefficients;
    internal.kind = 1;
    internal.offset = -52.9712;
    internal.gain = 66;
    internal.windowLow = -11;
    internal.windowHigh = 11;
    Program().sensors.sensorName[654] = "qLinker Calibration";
    Program().sensors.sensorUnit[654] = "V";
    Program().sensors.sensorMin[654] = -5;
    Program().sensors.sensorMax[654] = 5;
    Program().sensors.sensorDecimals[654] = 2;
    // Only zeroable is set for this entry's calibration; its other calibration fields keep what
    // they already hold.
    Program().channelCalibration.channelCalibration[654].zeroable = 0;

    UpdateScaleControls();
    c.Check(IDC_MANUAL_SCOPE_CHECK)->SetLabel("MANUAL SCOPE OFF");
    Program().acquisition.dropCounterSettings = {50, 0.05};
    LoadQuickSettingsSection(2);
    for (auto& text : Program().texts.statisticsTexts) text.clear();

    // Radios 4 to 6 only for processed channels; the delivered variant shows radio 4 for the logger.
    c.Radio(IDC_CHANNEL_RADIO4)->Show(Program().acquisition.loggerVariant == 5);
    c.Radio(IDC_CHANNEL_RADIO5)->Hide();
    c.Radio(IDC_CHANNEL_RADIO6)->Hide();

    OnInitUsbInterface();
    ChangeToInstallFolder(Program());
    Program().acquisition.usbInput = 1;
    // The callback captures this view and calls its receive procedure, so the view must outlive
    // the reader. The block arrays, the USB input flag and loggerType99 are all set before the
    // reader starts.
    m_Link.StartReader([this] { LoggerReceiveThreadProc(); });

    // By now the sensor tables and channel choices have been loaded, so codes can be looked up;
    // this replaces the zeros that SetUpSensorDefaults put in channelSensor.
    SetUpChannelSensors();
    // These display settings have six entries, one more than the five channels that carry sensors.
    // All start on step 0, the same step that ApplyTimeBase was given above.
    for (int ch = 0; ch < 6; ++ch) {
        Program().display.channelAmpCode[ch] = g_AmpDivSteps[0];
        Program().display.channelTimeSpan[ch] = static_cast<float>(Program().display.timeBaseSteps[0]);
        Program().display.channelTimeSpanAlt[ch] = static_cast<float>(Program().display.timeBaseSteps[0]);
    }
    c.Button(IDC_SET_TRIGGER_BUTTON)->Disable();
    Program().display.displayMode = DisplayMode::Channel1;
    m_TriggerSlope = 1;
    m_TriggerLevel = 50;
    m_TriggerSource = 0;
    Program().acquisition.loggerOscMode = 0;
    LoadQuickSettingsSection(30);
    ClearAllData();
    SetUpDataFolder();

    CheckFullDuplex();
    LoadGainTuningSettings();
    SaveAutoGainParameters();
    // The mixer's sources, mutes and volumes are saved before the two ApplyAdvancedMixerControls
    // calls, so the start-up copy holds the state from before those calls. Moving the saves below
    // them would lose that.
    SaveMixerSourceSelection(m_MixerStartupCopy);
    SaveMixerMutes(m_MixerStartupCopy);
    SaveMixerVolumes(m_MixerStartupCopy);
    ApplyAdvancedMixerControls(Program(), m_MixerSwitchState, 2);
    ApplyAdvancedMixerControls(Program(), m_MixerSwitchState, 0);
    CreateDataViewer();
    if (Program().acquisition.loggerVariant == 4) {
        m_Setup.digitalTimer = 1;
        OnQlinkerKslMini();
    }
    // From here on OnInitialUpdate goes through SetUpAgain, so the reader thread, the drawing
    // objects and the start-up copy of the mixer are not made a second time.
    m_bSetUpDone = true;
    OnChangeFilename();
    m_pControls->Layout();
    m_pForm->Layout();
    Repaint();
}

// Moves values between the view's members and the panel's controls: true reads the controls into
// the members, false writes the members out. Before the panel exists it does nothing, and the
// members keep their values.
void CFormTest::DoDataExchange(bool saveAndValidate) {
    if (!m_pControls) return;
    FormControls& c = *m_pControls;
    static constexpr int kChannelRadios[6] = {IDC_CHANNEL_RADIO1, IDC_CHANNEL_RADIO2, IDC_CHANNEL_RADIO3,
                                              IDC_CHANNEL_RADIO4, IDC_CHANNEL_RADIO5, IDC_CHANNEL_RADIO6};
    if (saveAndValidate) {
        m_strChannelCombo = platform::FromWx(c.Combo(IDC_CHANNEL_COMBO)->GetValue());
        m_strTimePreset = platform::FromWx(c.Combo(IDC_TIME_PRESET_COMBO)->GetValue());
        m_nFrequencyScroll = c.ProgramScrollPos(IDC_FREQUENCY_SCROLL);
        m_strGeneratorChannel = platform::FromWx(c.Combo(IDC_GENERATOR_CHANNEL_COMBO)->GetValue());
        // The index stays -1 when no channel button is checked, and the writing half below accepts
        // that value by leaving the buttons as they are.
        m_nScopeChannelRadio = -1;
        for (int i = 0; i < 6; ++i) {
            if (c.Radio(kChannelRadios[i])->GetValue()) m_nScopeChannelRadio = i;
        }
        long frequency = 0;
        double time = 0, amp = 0;
        // The results of the conversions are not checked, so a box without a number, such as an
        // empty one, leaves the 0 set above. ToCDouble expects a decimal point whatever the user's
        // locale, matching FromCDouble in the writing half.
        c.Edit(IDC_FREQUENCY_EDIT)->GetValue().ToLong(&frequency);
        c.Edit(IDC_TIME_PER_DIV_EDIT)->GetValue().ToCDouble(&time);
        c.Edit(IDC_AMP_PER_DIV_EDIT)->GetValue().ToCDouble(&amp);
        m_nGeneratorFrequency = static_cast<int>(frequency);
        m_fTimePerDiv = static_cast<float>(time);
        m_fAmpPerDiv = static_cast<float>(amp);
        long percent = 0;
        // The amplitude is read back from a label, not an edit box. This works because the label
        // is written as a bare number below; adding a unit such as a leading sign or word would
        // break the conversion.
        c.Text(IDC_AMPLITUDE_TEXT)->GetLabel().ToLong(&percent);
        m_nGeneratorAmplitude = static_cast<int>(percent);
        m_nAmplitudeScroll = c.ProgramScrollPos(IDC_AMPLITUDE_SCROLL);
        m_nOscCheck = c.Check(IDC_OSC_CHECK)->GetValue() ? 1 : 0;
        return;
    }
    c.Combo(IDC_CHANNEL_COMBO)->SetValue(platform::ToWx(m_strChannelCombo));
    c.Combo(IDC_TIME_PRESET_COMBO)->SetValue(platform::ToWx(m_strTimePreset));
    c.SetProgramScrollPos(IDC_FREQUENCY_SCROLL, m_nFrequencyScroll);
    c.Combo(IDC_GENERATOR_CHANNEL_COMBO)->SetValue(platform::ToWx(m_strGeneratorChannel));
    // -1 selects none of the group's buttons (GTK always checks one; the value stays -1 for the program).
    if (m_nScopeChannelRadio >= 0 && m_nScopeChannelRadio < 6)
        c.Radio(kChannelRadios[m_nScopeChannelRadio])->SetValue(true);
    // ChangeValue, unlike SetValue, sends no text event, so filling the boxes here does not
    // trigger handlers as if the user had typed.
    c.Edit(IDC_FREQUENCY_EDIT)->ChangeValue(wxString::Format("%d", m_nGeneratorFrequency));
    c.Edit(IDC_TIME_PER_DIV_EDIT)->ChangeValue(wxString::FromCDouble(m_fTimePerDiv));
    // The default format shows six significant digits, which hides the float's rounding: 0.2f
    // widens to about 0.200000003 but appears as 0.2.
    c.Edit(IDC_AMP_PER_DIV_EDIT)->ChangeValue(wxString::FromCDouble(m_fAmpPerDiv));
    c.SetCaption(IDC_AMPLITUDE_TEXT, wxString::Format("%d", m_nGeneratorAmplitude));
    c.SetProgramScrollPos(IDC_AMPLITUDE_SCROLL, m_nAmplitudeScroll);
    // Any value other than 0 checks the box, while reading it back gives exactly 0 or 1, so a 2
    // would return as 1.
    c.Check(IDC_OSC_CHECK)->SetValue(m_nOscCheck != 0);
}
