// The control column of the form in a real frame: the channel radios follow the active channel, the
// unit captions show their whole text, the column scrolls in a small window, and GTK has nothing to
// complain about while it lays the column out.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "state/acquisition_state.h"
#include "shell/menus/main_menu.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/display_state.h"
#include "state/sensor_catalogue.h"
#include "platform/wx_services.h"
#include "support/recorded_document.h"
#include "support/temp_folder.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

constexpr int kChannelRadios[6] = {IDC_CHANNEL_RADIO1, IDC_CHANNEL_RADIO2, IDC_CHANNEL_RADIO3,
                                   IDC_CHANNEL_RADIO4, IDC_CHANNEL_RADIO5, IDC_CHANNEL_RADIO6};

void Settle(int milliseconds = 200) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        wxYield();
        wxMilliSleep(10);
    }
}

class FormColumnTest : public testing_support::ViewFixture {
protected:
    FormControls& Column() { return m_view->Controls(); }

    // The index of the checked channel radio, -1 for none.
    int CheckedRadio() {
        int checked = -1;
        for (int i = 0; i < 6; ++i)
            if (Column().Radio(kChannelRadios[i])->GetValue()) checked = checked == -1 ? i : -2;
        return checked;
    }

    // A two-channel file as the program saves it, shown as channel 1 only, with `active` as its active
    // channel and the two sensors given.
    void Open(int active, int sensor1, int sensor2, const std::string& unit1 = "V") {
        DocumentData d = testing_support::RecordedDocument(kFormatLogger, 40, InputType::UsbLogger, 10, 400);
        testing_support::ShowCentred(d);
        d.m_ActiveChannel = active;
        d.m_ChannelSensor = {sensor1, sensor2, 0, 0, 0, 0};
        d.m_ChannelMin = {0, 0, 0, 0, 0, 0};
        d.m_ChannelMax = {400, 400, 0, 0, 0, 0};
        d.m_LoggerState = {40, 0, 0, 1};
        SetFixedText(d.m_ChannelUnit[0], unit1);
        SetFixedText(d.m_ChannelUnit[1], "V");
        const std::string path = (m_folder.Path() / ("two" + std::to_string(++m_files) + ".vq6")).string();
        ASSERT_TRUE(SaveDocumentFile(d, path, nullptr));
        ASSERT_TRUE(m_view->OpenDataFile(path));
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    }

    void SendMenu(int command) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(command));
        EXPECT_TRUE(m_frame->ProcessWindowEvent(event));
    }

    // The part of the control that the column shows inside the frame, in screen coordinates.
    wxRect VisiblePart(wxWindow* control) {
        const wxRect column(Column().GetScreenPosition(), Column().GetClientSize());
        return control->GetScreenRect().Intersect(column).Intersect(m_frame->GetScreenRect());
    }

    // The text shows whole: as wide as its extent inside the window, and no other control of its row
    // lies over it.
    void ExpectShownWhole(wxWindow* control, const wxString& text, int needed) {
        ASSERT_NE(control, nullptr);
        EXPECT_GE(VisiblePart(control).width, needed) << "\"" << text << "\" is cut";
        for (wxWindow* sibling : control->GetParent()->GetChildren()) {
            if (sibling == control || !sibling->IsShown()) continue;
            EXPECT_FALSE(sibling->GetRect().Intersects(control->GetRect()))
                << sibling->GetId() << " covers \"" << text << "\"";
        }
    }

    void ScrollColumnTo(wxEventType where) {
        wxScrollWinEvent event(where, 0, wxVERTICAL);
        event.SetEventObject(&Column());
        Column().GetEventHandler()->ProcessEvent(event);
        Settle(100);
    }

    testing_support::TempFolder m_folder;
    int m_files = 0;
};

// Wheel notches through the X server (XTest's buttons 4 and 5): GTK hands them to the widget under the
// pointer as it does a user's.
bool TurnWheelThroughTheServer(bool down, int notches) {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst) return false;
    using OpenDisplay = void* (*)(const char*);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using OnDisplay = int (*)(void*);
    auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
    auto flush = reinterpret_cast<OnDisplay>(dlsym(x11, "XFlush"));
    auto close = reinterpret_cast<OnDisplay>(dlsym(x11, "XCloseDisplay"));
    auto fake = reinterpret_cast<FakeButton>(dlsym(xtst, "XTestFakeButtonEvent"));
    if (!open || !flush || !close || !fake) return false;
    void* display = open(nullptr);
    if (!display) return false;
    const unsigned button = down ? 5 : 4;
    for (int i = 0; i < notches; ++i) {
        fake(display, button, 1, 0);
        fake(display, button, 0, 0);
        flush(display);
        Settle(30);
    }
    close(display);
    return true;
}

TEST_F(FormColumnTest, ChannelRadioFollowsTheActiveChannel) {
    struct Case {
        const char* what;
        int fileActive;  // the file's active channel, -1: no file
        int command;     // a Scope menu command after it, 0: none
        int radio;       // the radio checked afterwards
    };
    const Case cases[] = {
        {"file with channel 2 active", 1, 0, 1},
        {"file with channel 1 active", 0, 0, 0},
        {"View Channel 2 Only", -1, 32782, 1},
        {"View Channel 2 Only after a file with channel 1 active", 0, 32782, 1},
        {"View Channel 1 Only after a file with channel 2 active", 1, 32781, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Column().Radio(IDC_CHANNEL_RADIO1)->SetValue(true);
        m_view->SyncChannelRadios();
        Program().display.activeChannel = 0;
        m_view->OnViewChannel1Only();
        if (c.fileActive >= 0) Open(c.fileActive, 61, 61);
        if (c.command) SendMenu(c.command);
        Settle(50);
        EXPECT_EQ(CheckedRadio(), c.radio);
        // The radio shows the active channel: the one the spins and the position bar change.
        EXPECT_EQ(Program().display.activeChannel, c.radio);
    }
}

TEST_F(FormColumnTest, UnitCaptionShowsItsWholeText) {
    m_frame->Show();
    Settle();
    // Units as files of the user's own sensors give them: the caption shows what was there before.
    for (const char* unit : {"kPa", "\xB5S/cm", "degC", "V", "mol/dm3"}) {
        SCOPED_TRACE(unit);
        Open(0, 76, 61, unit);
        Settle();
        wxStaticText* caption = Column().Text(IDC_UNIT_CAPTION);
        const wxString text = platform::ToWx(unit);
        ASSERT_EQ(caption->GetLabel(), text);
        EXPECT_GE(VisiblePart(caption).width, caption->GetTextExtent(text).x) << "the caption is cut";
        // No other control of the column lies over it.
        for (wxWindow* sibling : caption->GetParent()->GetChildren()) {
            if (sibling == caption || !sibling->IsShown()) continue;
            EXPECT_FALSE(sibling->GetRect().Intersects(caption->GetRect()))
                << sibling->GetId() << " covers the caption";
        }
    }
    for (int id : {IDC_TIME_PRESET_COMBO, IDC_AMP_PRESET_COMBO}) EXPECT_FALSE(Column().FindWindow(id)->IsShown()) << id;
}

// The generator's percent, set by a set-up or by the bar, shows whole after a shorter one.
TEST_F(FormColumnTest, AmplitudePercentShowsItsWholeText) {
    m_frame->Show();
    Settle();
    const auto byRefresh = [this](int step) {
        Program().acquisition.generatorAmplitude[0] = step;
        m_view->RefreshGeneratorControls(0);
    };
    const auto byBar = [this](int step) {
        auto* bar = dynamic_cast<wxScrollBar*>(Column().FindWindow(IDC_AMPLITUDE_SCROLL));
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, IDC_AMPLITUDE_SCROLL,
                            step - Column().ProgramScrollRange(IDC_AMPLITUDE_SCROLL).minimum, wxHORIZONTAL);
        event.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(event);
    };
    for (const auto& [what, set] :
         {std::pair<const char*, std::function<void(int)>>{"a set-up", byRefresh}, {"the bar", byBar}}) {
        SCOPED_TRACE(what);
        byRefresh(0);
        Settle(50);
        ASSERT_EQ(Column().Text(IDC_AMPLITUDE_TEXT)->GetLabel(), "0");
        set(20);
        Settle(50);
        wxStaticText* percent = Column().Text(IDC_AMPLITUDE_TEXT);
        ASSERT_EQ(percent->GetLabel(), "100");
        ExpectShownWhole(percent, "100", percent->GetTextExtent("100").x);
    }
}

// The recorded files' box shows "None" whole.
TEST_F(FormColumnTest, FileNumberBoxShowsNoneWhole) {
    m_frame->Show();
    m_view->ShowRecordedFileControls();
    m_view->FillRecordedFileList(12);
    Settle();
    wxComboBox* files = Column().Combo(IDC_FILE_COMBO);
    ASSERT_EQ(files->GetStringSelection(), "None");
    ExpectShownWhole(files, "None", files->GetSizeFromTextSize(files->GetTextExtent("None").x).x);
}

// While the column scrolls, a wheel turn over a control without the focus scrolls the column and
// changes no value.
TEST_F(FormColumnTest, TheWheelScrollsTheColumnAndChangesNoControl) {
    m_frame->Maximize(false);
    m_frame->SetSize(0, 0, 800, 600);
    m_frame->Show();
    Settle(400);
    const auto values = [this] {
        return std::vector<int>{Program().acquisition.timeBaseIndex,
                                Column().Spin(IDC_TIME_SPIN)->GetValue(),
                                Column().Spin(IDC_AMP_SPIN)->GetValue(),
                                Column().Combo(IDC_CHANNEL_COMBO)->GetSelection(),
                                Column().Combo(IDC_WAVEFORM_COMBO)->GetSelection(),
                                Column().Slider(IDC_POSITION_SLIDER)->GetValue(),
                                Column().ProgramScrollPos(IDC_FREQUENCY_SCROLL)};
    };
    for (int id : {IDC_TIME_SPIN, IDC_AMP_SPIN, IDC_CHANNEL_COMBO, IDC_WAVEFORM_COMBO, IDC_POSITION_SLIDER,
                   IDC_FREQUENCY_SCROLL}) {
        SCOPED_TRACE(id);
        ScrollColumnTo(wxEVT_SCROLLWIN_TOP);
        m_view->FormWindow()->SetFocus();
        wxWindow* control = Column().FindWindow(id);
        ASSERT_TRUE(control->IsEnabled());
        // The control's middle brought into the window, the pointer over it.
        int unitX = 0, unitY = 0;
        Column().GetScrollPixelsPerUnit(&unitX, &unitY);
        const int top = control->GetScreenPosition().y - Column().GetScreenPosition().y;
        Column().Scroll(-1, std::max(0, (top - 150) / std::max(1, unitY)));
        Settle(100);
        const wxRect shown = VisiblePart(control);
        ASSERT_FALSE(shown.IsEmpty()) << "the control is out of the window";
        wxUIActionSimulator pointer;
        const wxPoint middle(shown.x + shown.width / 2, shown.y + shown.height / 2);
        ASSERT_TRUE(pointer.MouseMove(middle));
        for (int i = 0; i < 100 && wxGetMousePosition() != middle; ++i) Settle(10);
        const std::vector<int> before = values();
        int startX = 0, startY = 0;
        Column().GetViewStart(&startX, &startY);

        // Toward the side the column can scroll to.
        const bool down = startY == 0;
        ASSERT_TRUE(TurnWheelThroughTheServer(down, 2));
        Settle(100);
        EXPECT_EQ(values(), before) << "a wheel turn changed a control";
        int x = 0, y = 0;
        Column().GetViewStart(&x, &y);
        EXPECT_NE(y, startY) << "the column did not scroll";
        EXPECT_EQ(y > startY, down) << "the column scrolled the wrong way";
    }
}

// At 800x600 every control of the column can be brought into the window.
TEST_F(FormColumnTest, ColumnScrollsInASmallWindow) {
    m_frame->Maximize(false);
    m_frame->SetSize(0, 0, 800, 600);
    m_frame->Show();
    m_view->ShowRecordedFileControls();
    Settle(400);
    // The window keeps the size it was given: the column does not stretch it.
    ASSERT_EQ(m_frame->GetSize(), wxSize(800, 600));
    // The column's own scroll bar, taken to its end as a drag of its thumb does.
    wxScrollWinEvent bottom(wxEVT_SCROLLWIN_BOTTOM, 0, wxVERTICAL);
    bottom.SetEventObject(&Column());
    Column().GetEventHandler()->ProcessEvent(bottom);
    Settle(100);
    for (int id : {IDC_POSITION_SCROLL, IDC_POSITION_SLIDER, IDC_AUTO_RADIO, IDC_MANUAL_RADIO, IDC_OSC_CHECK,
                   IDC_MANUAL_SCOPE_CHECK, IDC_SET_TRIGGER_BUTTON, IDC_FILE_COMBO, IDC_IMPORT_BUTTON}) {
        wxWindow* control = Column().FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(VisiblePart(control).GetSize(), control->GetSize()) << id << " lies outside the window";
    }
    // Back at the top, the generator's button shows again.
    wxScrollWinEvent top(wxEVT_SCROLLWIN_TOP, 0, wxVERTICAL);
    top.SetEventObject(&Column());
    Column().GetEventHandler()->ProcessEvent(top);
    Settle(100);
    wxWindow* generator = Column().FindWindow(IDC_GENERATOR_BUTTON);
    EXPECT_EQ(VisiblePart(generator).GetSize(), generator->GetSize());
}

// GTK writes its complaints about the sizes it is given to stderr: the start's stderr goes to a file.
class FormStartTest : public testing_support::ViewFixture {
protected:
    void SetUp() override {
        std::fflush(stderr);
        m_savedStderr = dup(STDERR_FILENO);
        const int file = open(m_stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        dup2(file, STDERR_FILENO);
        close(file);
        SetUpView();
    }
    void TearDown() override {
        TearDownView();
        RestoreStderr();
    }
    void RestoreStderr() {
        if (m_savedStderr < 0) return;
        std::fflush(stderr);
        dup2(m_savedStderr, STDERR_FILENO);
        close(m_savedStderr);
        m_savedStderr = -1;
    }
    std::string Written() {
        RestoreStderr();
        std::ifstream in(m_stderrPath);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testing_support::TempFolder m_folder;
    std::string m_stderrPath = (m_folder.Path() / "stderr.txt").string();
    int m_savedStderr = -1;
};

TEST_F(FormStartTest, NoGtkCriticalWhileTheFormAppears) {
    m_frame->Show();
    Settle(400);
    for (const wxSize size : {wxSize(800, 600), wxSize(1280, 1024)}) {
        m_frame->Maximize(false);
        m_frame->SetSize(size);
        Settle(200);
    }
    const std::string written = Written();
    EXPECT_EQ(written.find("Gtk-CRITICAL"), std::string::npos) << written;
    EXPECT_EQ(written.find("Gtk-WARNING"), std::string::npos) << written;
}

}  // namespace
