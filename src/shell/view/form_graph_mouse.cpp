// The view's mouse on the graph, its right-click menu, the graph comments, Move To and the display
// options of the Options and Tools menus: thin adapters over the window-free graph mouse.
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/window.h>

#include "analysis/analysis_mode.h"
#include "display/first_run_check.h"
#include "display/graph_comments.h"
#include "display/graph_mouse.h"
#include "display/mem_dc.h"
#include "display/move_to_dialogs.h"
#include "display/move_to_point.h"
#include "display/scope_data.h"
#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "shell/dialogs/comment_dialog.h"
#include "shell/view/form_controls.h"
#include "shell/view/form_test.h"
#include "shell/view/paint_result.h"
#include "shell/app/vantiro_doc.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/text_state.h"
#include "shell/app/program.h"

namespace {

// Identifier of the two-second timer that MoveCursorToTimePoint starts after its click; it must
// differ from the view's other timer numbers, such as the playback's 21.
constexpr int kCursorHoldTimer = 31;

// The data is put together anew at each call from the program state, the document and the view's
// handover, so callers fetch it after changing the scales and not before.
ScopeData DataOfView(const CFormTest& view) {
    return MakeScopeData(Program(), view.GetDocument(), view.Link().m_Handover);
}

}  // namespace

// What the graph mouse needs of the view.
class ViewGraphMouseHost : public GraphMouseHost {
public:
    // The host keeps only a reference, so the view has to outlive it; Mouse() sees to that by
    // storing the host in the view itself.
    explicit ViewGraphMouseHost(CFormTest& view) : m_view(view) {}
    // A null result means that there is no back buffer yet, and the caller has to allow for it.
    gfx::Dc* BackBuffer() override { return m_view.BackBuffer() ? &m_view.BackBuffer()->Dc() : nullptr; }
    // The fonts are fetched from the view at every call, so a changed font is picked up. The
    // returned reference stays valid as long as the host, but the next call overwrites what it
    // refers to.
    const ScopeFonts& Fonts() override {
        std::copy(m_view.Fonts().begin(), m_view.Fonts().end(), m_fonts.begin());
        return m_fonts;
    }
    ScopeData Data() override { return DataOfView(m_view); }
    // The leading colons reach the free function; without them the name would find this member
    // again. The controls follow only when the result carries an active channel.
    void KeepPaintResult(const ScopePaintResult& result) override {
        ::KeepPaintResult(Program(), result);
        if (result.activeChannel) ShowActiveChannel();
    }
    void PaintScope(bool blit) override { m_view.PaintScope(blit); }
    void BlitToScreen() override { m_view.BlitBackBuffer(); }
    bool CaptureRunning() override { return m_view.CaptureRunning(); }
    void ShowActiveChannel() override {
        m_view.UpdateScaleControls();
        m_view.SyncChannelRadios();
    }
    double TimePerDivision() override { return m_view.m_fTimePerDiv; }
    void ShowTimeBaseStep(int k) override {
        // The table is read with the step held to 0 to 9, so a step of 12 shows the last entry.
        // The exchange then writes the new time per division out to the controls.
        m_view.m_fTimePerDiv = Program().document.timeBasePerDivision[static_cast<size_t>(std::clamp(k, 0, 9))];
        m_view.Controls().SetSpinStep(IDC_TIME_SPIN, k);
        m_view.DoDataExchange(false);
    }
    void ShowPositionBar(int position) override {
        m_view.Controls().SetProgramScrollPos(IDC_POSITION_SCROLL, position);
    }
    void ApplyTimeBase(bool centre) override { m_view.ApplyTimeBase(centre ? 1 : 0); }
    void DrawMeasurementMark(int x, int y) override { m_view.DrawMeasurementMark(x, y); }
    // The enlargement wrote the analysis backup.
    void ReloadEnlargementBackup() override { m_view.LoadSettingsFromPath(AnalysisBackupPath(Program().acquisition)); }
    // The check itself is a free function that gets its question and its opening of the readme as
    // callbacks, which keeps windows and message boxes out of it. The view supplies both here.
    void RunFirstMoveCheck() override {
        FirstRunActions actions;
        actions.askToViewReadme = [] {
            return platform::MessageBox(
                       "You have successfully installed \nthe Vantiro software. \n\nYou may view the "
                       "readme file \nfor a procedure on performing a \nsimple check on the input and "
                       "output of \nyour system/software.",
                       "", platform::MB_YESNO) == platform::IDYES;
        };
        // A readme the desktop cannot open is not reported.
        actions.openReadme = [](const std::filesystem::path& readme) {
            platform::OpenWithDefaultProgram(readme.string());
        };
        ::RunFirstMoveCheck(Program(), InstallFolderPath(Program()), actions);
    }

private:
    CFormTest& m_view;
    ScopeFonts m_fonts{};
};

GraphMouse& CFormTest::Mouse() {
    // Both objects are made at the first use. The host has to come first, because the graph mouse
    // is constructed with a reference to it.
    if (!m_pGraphMouse) {
        m_pGraphMouseHost = std::make_unique<ViewGraphMouseHost>(*this);
        m_pGraphMouse = std::make_unique<GraphMouse>(*m_pGraphMouseHost, Program());
    }
    return *m_pGraphMouse;
}

void CFormTest::BlitBackBuffer() {
    // This draws straight to the window, outside a paint event, and changes nothing in the buffer.
    // It may be called before the form or the buffer exists and then does nothing.
    if (!m_pBackBuffer || !m_pForm) return;
    wxClientDC target(m_pForm);
    m_pBackBuffer->CopyTo(target);
}

void CFormTest::BindGraphMouse() {
    auto at = [](const wxMouseEvent& event) { return gfx::Point{event.GetX(), event.GetY()}; };
    // Skipping the event leaves the toolkit's own handling in place, such as giving the form the
    // focus on a press. Until the view's set-up is done the graph mouse hears nothing, so it is
    // not created too early by a stray click.
    m_pForm->Bind(wxEVT_LEFT_DOWN, [this, at](wxMouseEvent& event) {
        event.Skip();
        if (m_bSetUpDone) Mouse().OnLButtonDown(at(event));
    });
    m_pForm->Bind(wxEVT_LEFT_UP, [this, at](wxMouseEvent& event) {
        event.Skip();
        if (m_bSetUpDone) Mouse().OnLButtonUp(at(event));
    });
    m_pForm->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        if (!m_bSetUpDone) return;
        // While the heat lines are on, the double click is used up here and goes no further. The
        // flag is tested before the call, so the decision rests on the state the user clicked in.
        if (!Program().interaction.mouseState.heatLinesOn) event.Skip();
        Mouse().OnLButtonDblClk();
    });
    m_pForm->Bind(wxEVT_MOTION, [this, at](wxMouseEvent& event) {
        event.Skip();
        if (m_bSetUpDone) Mouse().OnMouseMove(at(event));
    });
    m_pForm->Bind(wxEVT_RIGHT_DOWN, [this, at](wxMouseEvent& event) {
        event.Skip();
        if (m_bSetUpDone) Mouse().OnRButtonDown(at(event));
    });
    m_pForm->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        if (!m_bSetUpDone) return;
        const wxPoint screen = event.GetPosition();
        // A menu asked for from the keyboard carries no position; the pointer's place on the
        // screen is used instead.
        OnContextMenu(screen == wxDefaultPosition ? wxGetMousePosition() : screen);
    });
    m_pForm->Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& event) {
        // Before the set-up is done the plot is not consulted at all. For the default cursor the
        // event is skipped, which lets the toolkit choose; otherwise the chosen cursor is handed
        // back in the event.
        const PlotCursor cursor =
            m_bSetUpDone ? ChooseCursor(Program(), {event.GetX(), event.GetY()}) : PlotCursor::Default;
        if (cursor == PlotCursor::Default) {
            event.Skip();
            return;
        }
        event.SetCursor(PlotCursorOf(cursor));
    });
}

// --- The selection, as the analysis commands take it ---------------------------------------------------

std::pair<int, int> CFormTest::SelectionEdges() {
    // The selection counts only when it is not empty and lies wholly within the plot; otherwise
    // the full width is returned. With a plot from 50 to 650, a selection from 100 to 300 is taken
    // as it is, while one from 40 to 300 gives 50 to 650. Callers therefore get a usable pair of
    // columns without testing for a selection.
    const PlotRect& p = Program().display.plotRect;
    const MouseState& m = Program().interaction.mouseState;
    if (m.selectionSet && m.selectionLeft < m.selectionRight && m.selectionLeft >= p.left &&
        m.selectionRight <= p.left + p.width)
        return {m.selectionLeft, m.selectionRight};
    return {p.left, p.left + p.width};
}

void CFormTest::DrawTimeSpanReadout(float span, int left, int right, int y) {
    // Without a back buffer there is nothing to draw on, but the readout's texts are still worked
    // out and kept, so the stored result stays in step with the cursors.
    if (!m_pBackBuffer) {
        ScopePaintResult result;
        WriteTimeSpanTexts(Program(), span, left, right, result);
        KeepPaintResult(Program(), result);
        return;
    }
    const ScopeData data = DataOfView(*this);
    ScopeFonts fonts{};
    std::copy(m_Fonts.begin(), m_Fonts.end(), fonts.begin());
    ScopePainter painter(Program(), m_pBackBuffer->Dc(), fonts, data);
    painter.DrawTimeSpanReadout(span, left, right, y);
    KeepPaintResult(Program(), painter.Result());
}

// --- The right-click menu -----------------------------------------------------------------------------

void CFormTest::OnContextMenu(const wxPoint& screen) {
    // PopupMenu returns only when the menu has closed, so the local owner keeps the menu alive
    // long enough. The position arrives in screen coordinates and the form wants its own.
    std::unique_ptr<wxMenu> menu(CreateGraphShortcutMenu());
    // The chosen command reaches the frame like a menu-bar command.
    m_pForm->PopupMenu(menu.get(), m_pForm->ScreenToClient(screen));
}

// --- Clear Measurements and the display options ---------------------------------------------------------

void CFormTest::OnClearMeasurements() { Mouse().OnClearMeasurements(); }

void CFormTest::OnShowGraphCoordinates() {
    Program().interaction.mouseState.showCoordinates = Program().interaction.mouseState.showCoordinates ? 0 : 1;
    PaintScope(true);
}

void CFormTest::OnZoomIn() {
    // Choosing the active tool again puts it away. Turning one tool on turns the other off, so the
    // two zoom flags are not set together by these commands.
    if (Program().interaction.mouseState.zoomInTool) {
        Program().interaction.mouseState.zoomInTool = 0;
        return;
    }
    Program().interaction.mouseState.zoomOutTool = 0;
    Program().interaction.mouseState.zoomInTool = 1;
}

void CFormTest::OnZoomOut() {
    // The mirror of OnZoomIn: the same three outcomes with the two flags exchanged.
    if (Program().interaction.mouseState.zoomOutTool) {
        Program().interaction.mouseState.zoomOutTool = 0;
        return;
    }
    Program().interaction.mouseState.zoomInTool = 0;
    Program().interaction.mouseState.zoomOutTool = 1;
}

void CFormTest::OnAutoDisplayMultiScope() { Program().interaction.autoDisplaySelect = 0; }
void CFormTest::OnAutoDisplayDigitalMeters() { Program().interaction.autoDisplaySelect = 1; }
void CFormTest::OnPlotPenStandard() {
    Program().painters.thickTraces = 0;
    Repaint();
}
void CFormTest::OnPlotPenThick() {
    Program().painters.thickTraces = 1;
    Repaint();
}
// The next input buffer shows the change.
void CFormTest::OnRefreshRateHigh() { Program().files.refreshHigh = 1; }
void CFormTest::OnRefreshRateLow() { Program().files.refreshHigh = 0; }
void CFormTest::OnInterpolationLinear() {
    Program().painters.nonLinearInterpolation = 0;
    PaintScope(true);
}
void CFormTest::OnInterpolationNonLinear() {
    Program().painters.nonLinearInterpolation = 1;
    PaintScope(true);
}

// --- Graph comments -----------------------------------------------------------------------------------

void CFormTest::OnCommentAddEdit() {
    // The buffer is needed only to measure text: the height and width of the dialog font are
    // passed on when a comment is added or edited.
    if (!m_pBackBuffer) return;
    gfx::Dc& dc = m_pBackBuffer->Dc();
    dc.SelectFont(m_Fonts[kFontDialog]);
    const int h = dc.GetTextExtent("Ag").cy, w = dc.GetTextExtent("x").cx;
    // The place comes from the stored right click, as the pointer has since moved to the menu. It
    // is a copy, so events handled while the dialog is open cannot shift the comment.
    const gfx::Point p = Program().interaction.rightClickPoint;
    const int index = FindCommentToEdit(Program(), p);
    // The limit stops new comments only. On a full graph a click that finds a comment still leads
    // to the dialog, where it can be edited or deleted.
    if (index < 0 && Program().texts.graphCommentCount >= kMaxGraphComments) {
        platform::MessageBox("The graph holds ten comments already: edit or delete one of them first.", "Vantiro",
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    CCommentDlg dialog(GetFrame());
    if (index >= 0) {
        dialog.m_strComment = Program().texts.graphComments[static_cast<size_t>(index)].text;
        dialog.m_bDeleteAllowed = true;
    }
    if (dialog.ShowModal() != wxID_OK) return;
    // The index is tested as well, because a new comment has nothing to delete.
    if (dialog.m_nDeleteRequested && index >= 0) {
        DeleteComment(Program(), index);
        Repaint();
        return;
    }
    if (index < 0)
        AddComment(Program(), p, dialog.m_strComment, h, w);
    else
        EditComment(Program(), index, dialog.m_strComment, h, w);
    PaintScope(true);
}

void CFormTest::OnCommentShowHide() {
    const int index = FindCommentToToggle(Program(), Program().interaction.rightClickPoint);
    if (index < 0) return;
    ToggleComment(Program(), index);
    Repaint();
}

// --- Move To ------------------------------------------------------------------------------------------

void CFormTest::OnMoveToMarkPoint() {
    // The dialogs' ranges and the marked point read the codes with the channels' current scales.
    UpdateChannelScales();
    const ScopeData data = DataOfView(*this);
    // The function holds its own copy of the data, taken after the scales were updated, so it does
    // not depend on the local variable while a dialog keeps it.
    const WindowRangeOf rangeOf = [data](int channel) { return VisibleWindowRange(Program(), channel, data); };
    auto markWanted = [] {
        return platform::MessageBox("To mark the point on the graph?", "Decide the mark!", platform::MB_YESNO) ==
               platform::IDYES;
    };
    if (Program().display.displayMode == DisplayMode::Channel1VsChannel2 ||
        Program().display.displayMode == DisplayMode::Channel2VsChannel1) {
        ComputeXYVisibleRanges(Program());
        CPosCh1VSCh2 dialog(GetFrame(), Program(), rangeOf);
        // The question about the mark is asked only after OK. The channel and value are then read
        // from the interaction state and not from the dialog object.
        if (dialog.ShowModal() != wxID_OK || !markWanted()) return;
        MoveCursorToXYPoint(Program().interaction.xYMoveChannel, Program().interaction.xYMoveValue);
    } else {
        // The mode starts at 0, so a cancelled dialog leaves no old mode behind. A declined mark
        // still keeps the mode just chosen.
        Program().interaction.moveMode = 0;
        CPosDblClk dialog(GetFrame(), Program(), rangeOf);
        if (dialog.ShowModal() != wxID_OK) return;
        Program().interaction.moveMode = dialog.m_nMode;
        if (!markWanted()) return;
        // The stored channel counts from 0 and MoveCursorToTimePoint from 1, so a stored 2 means
        // channel 3.
        MoveCursorToTimePoint(Program().interaction.moveChannel + 1, Program().interaction.moveMode,
                              Program().interaction.moveValue);
    }
    if (m_pForm) m_pForm->Update();
}

void CFormTest::MoveCursorToTimePoint(int channel, int mode, float value) {
    const ScopeData data = DataOfView(*this);
    const std::optional<gfx::Point> point = TimeViewPoint(Program(), channel, mode == 1, value, data);
    // No point means that the value has no place on the graph as shown; the cursor then stays
    // where it is and the timer is not started.
    if (!point) return;
    ClickAt(*point);
    SetTimer(kCursorHoldTimer, 2000);
}

void CFormTest::MoveCursorToXYPoint(int choice, float value) {
    const ScopeData data = DataOfView(*this);
    const std::optional<gfx::Point> point = XYViewPoint(Program(), choice, value, data);
    if (!point) return;
    // Both flags must be set before ClickAt, because its events are handled before it returns.
    Program().interaction.mouseState.armed = 1;
    Program().interaction.mouseState.nextIsFirst = 1;
    ClickAt(*point);
}

void CFormTest::ClickAt(gfx::Point point) {
    if (!m_pForm) return;
    // The pointer follows where the desktop lets a program move it (X11; not Wayland).
    m_pForm->WarpPointer(point.x, point.y);
    // The press and the release go directly to the form's handlers, so the bindings of
    // BindGraphMouse treat them as a real click, even where the pointer could not be moved. They
    // carry the form's own coordinates, and the release has to follow or the graph mouse would be
    // left with half a click.
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent click(type);
        click.SetPosition(wxPoint(point.x, point.y));
        click.SetLeftDown(type == wxEVT_LEFT_DOWN);
        click.SetEventObject(m_pForm);
        m_pForm->GetEventHandler()->ProcessEvent(click);
    }
}
