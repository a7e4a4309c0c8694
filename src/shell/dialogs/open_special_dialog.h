// "Open Special...": the graph dialog, one data file and channel per graph.
#pragma once

#include <array>
#include <string>
#include <wx/dialog.h>

#include "shell/app/open_special.h"

class wxButton;
class wxCommandEvent;
class wxTextCtrl;

class Copensp : public wxDialog {
public:
    enum {
        IDD = 236,
        IDC_BROWSE2 = 1062,
        IDC_BROWSE3 = 1063,
        IDC_BROWSE4 = 1064,
        IDC_FILE1 = 1101,
        IDC_FILE2 = 1102,
        IDC_FILE3 = 1103,
        IDC_FILE4 = 1104,
        IDC_BROWSE1 = 1179,
        IDC_LABEL1 = 1182,
        IDC_LABEL2 = 1183,
        IDC_LABEL3 = 1184,
        IDC_LABEL4 = 1185,
        IDC_GRAPH1_PICTURE = 1191,
    };

    // `current` is the document whose reading flags the files are read with.
    Copensp(wxWindow* parent, const DocumentSettings& current);

    // Per graph: the file read for it and the channel chosen in it (1-4; 0: no file for the graph).
    std::array<GraphFile, kOpenSpecialGraphs> m_Graphs;
    std::array<int, kOpenSpecialGraphs> m_nChannel{};

    // Lets the user pick graph k's file and channel; true when both were chosen.
    bool LoadGraphFile(int graph);
    wxButton* Browse(int graph) const { return m_pBrowse[static_cast<size_t>(graph - 1)]; }
    wxTextCtrl* FileEdit(int graph) const { return m_pFile[static_cast<size_t>(graph - 1)]; }
    wxTextCtrl* LabelEdit(int graph) const { return m_pLabel[static_cast<size_t>(graph - 1)]; }

private:
    void OnBrowse(int graph);
    void ClearGraph(int graph);
    const DocumentSettings& m_Current;
    std::array<wxButton*, kOpenSpecialGraphs> m_pBrowse{};
    std::array<wxTextCtrl*, kOpenSpecialGraphs> m_pFile{};
    std::array<wxTextCtrl*, kOpenSpecialGraphs> m_pLabel{};
};
