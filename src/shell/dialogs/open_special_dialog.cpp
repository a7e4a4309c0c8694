// "Open Special...": the graph dialog, one data file and channel per graph.
#include "shell/dialogs/open_special_dialog.h"

#include <filesystem>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "display/select_channel_dialog.h"
#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "platform/wx_services.h"
#include "state/input_type.h"

namespace {

// Lets the user give each graph one data file and one channel in it. Graph 1 is the reference:
// every later graph is loaded first, then compared with it, and emptied again if the comparison
// refuses it. Browse buttons are enabled one after another, so the files are chosen in order. The
// file, its channel and the two text fields of a graph share one index and are changed together.
constexpr const char* kTitle = "Open Special...";

}  // namespace

// Keeps a reference to `current`, so the caller's settings must outlive the dialog. The controls
// are children of the dialog, which destroys them; the member arrays only point at them.
Copensp::Copensp(wxWindow* parent, const DocumentSettings& current)
    : wxDialog(parent, wxID_ANY, kTitle), m_Current(current) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(4, 6, 8);
    grid->AddGrowableCol(1);
    // Tables, because the ids do not run on: IDC_BROWSE1 is 1179, but IDC_BROWSE2 to IDC_BROWSE4
    // are 1062 to 1064.
    const int browse[4] = {IDC_BROWSE1, IDC_BROWSE2, IDC_BROWSE3, IDC_BROWSE4};
    const int files[4] = {IDC_FILE1, IDC_FILE2, IDC_FILE3, IDC_FILE4};
    const int labels[4] = {IDC_LABEL1, IDC_LABEL2, IDC_LABEL3, IDC_LABEL4};
    for (int k = 1; k <= kOpenSpecialGraphs; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        // Graph 1's name also opens its file dialog, as its picture did.
        auto* name = new wxStaticText(this, k == 1 ? static_cast<int>(IDC_GRAPH1_PICTURE) : static_cast<int>(wxID_ANY),
                                      "Graph " + std::to_string(k));
        if (k == 1) name->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { OnBrowse(1); });
        m_pFile[i] = new wxTextCtrl(this, files[i], "", wxDefaultPosition, wxSize(260, -1), wxTE_READONLY);
        m_pLabel[i] = new wxTextCtrl(this, labels[i], "", wxDefaultPosition, wxSize(220, -1), wxTE_READONLY);
        m_pBrowse[i] = new wxButton(this, browse[i], "Browse...");
        m_pBrowse[i]->Bind(wxEVT_BUTTON, [this, k](wxCommandEvent&) { OnBrowse(k); });
        grid->Add(name, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_pFile[i], 1, wxEXPAND);
        grid->Add(m_pLabel[i], 1, wxEXPAND);
        grid->Add(m_pBrowse[i]);
        // Graphs 2-4 open once the graph before them is chosen.
        if (k > 1) m_pBrowse[i]->Disable();
    }
    sizer->Add(grid, 1, wxEXPAND | wxALL, 10);
    sizer->Add(platform::OkCancelButtons(this, "OK", "Cancel").row, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM,
               10);
    SetSizerAndFit(sizer);
}

// The graph's members are written only at the end, so a cancelled dialog, an unreadable file or a
// cancelled channel choice leaves its earlier file in place.
bool Copensp::LoadGraphFile(int graph) {
    if (graph < 1 || graph > kOpenSpecialGraphs) return false;
    const size_t i = static_cast<size_t>(graph - 1);
    wxFileDialog dialog(this, "Open", "", "*.vq6", "Vantiro Data Files (*.vq6)|*.vq6",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return false;
    std::string path = platform::PathFromWx(dialog.GetPath());
    if (path.empty() && !dialog.GetFilename().empty())
        path = (std::filesystem::path(platform::PathFromWx(dialog.GetDirectory())) /
                platform::PathFromWx(dialog.GetFilename()))
                   .string();
    if (path.empty()) return false;

    GraphFile file;
    std::string message;
    if (!ReadGraphFile(path, m_Current, file, &message)) {
        platform::MessageBox(message, kTitle, platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    // 0 means that no single channel could be picked, so the user is asked.
    int channel = OnlyChannelWithData(file.labels);
    if (channel == 0) {
        Cselectch choose(this);
        choose.m_strFileName = platform::PathForMessage(name);
        choose.m_strChannelNames = file.labels;
        choose.m_nDuration = file.duration;
        if (choose.ShowModal() != wxID_OK) return false;
        channel = choose.m_nSelectedChannel;
    }
    m_nChannel[i] = channel;
    m_pFile[i]->ChangeValue(platform::PathToWx(name));
    // Must come before the move below, which takes the labels away. Channels count from 1: channel
    // 3 shows labels[2].
    m_pLabel[i]->ChangeValue(
        platform::ToWx("Ch" + std::to_string(channel) + ": " + file.labels[static_cast<size_t>(channel - 1)]));
    m_Graphs[i] = std::move(file);
    return true;
}

// m_pBrowse counts from 0, so m_pBrowse[graph] is the button of the next graph: after graph 2,
// index 2 enables the button of graph 3. The test against kOpenSpecialGraphs keeps the last graph
// from indexing past the end.
void Copensp::OnBrowse(int graph) {
    if (!LoadGraphFile(graph)) return;
    if (graph == 1) {
        m_pBrowse[1]->Enable();
        return;
    }
    // LoadGraphFile has already stored the file, so a refused one has to be cleared again.
    const std::string refused = CompareWithFirstGraph(m_Graphs[0], m_Graphs[static_cast<size_t>(graph - 1)]);
    if (!refused.empty()) {
        platform::MessageBox(refused, kTitle, platform::MB_OK | platform::MB_ICONWARNING);
        ClearGraph(graph);
        return;
    }
    // Logger recordings compare four at a time, soundcard recordings two.
    if (graph < kOpenSpecialGraphs && m_Graphs[0].inputType == InputType::UsbLogger)
        m_pBrowse[static_cast<size_t>(graph)]->Enable();
}

// The Browse button stays enabled, so another file can be tried.
void Copensp::ClearGraph(int graph) {
    const size_t i = static_cast<size_t>(graph - 1);
    m_Graphs[i] = GraphFile{};
    m_nChannel[i] = 0;
    m_pFile[i]->ChangeValue("");
    m_pLabel[i]->ChangeValue("");
}
