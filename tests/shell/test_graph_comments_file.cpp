// Graph comments written through the comment dialog as a user writes them, saved in a data file and
// opened again: every field of each comment comes back, a hidden one stays hidden, and a deletion made
// through the dialog is what the next file keeps. The comments stay on the trace in another window size.
// A file whose comment pixels or sensor range hold extreme numbers opens with its comments on the plot
// and the catalogue's range, and the view draws and follows the mouse over it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <fstream>

#include "display/graph_comments.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "shell/dialogs/comment_dialog.h"
#include "shell/view/form_test.h"
#include "state/data_file_format.h"
#include "state/document_data.h"
#include "state/display_state.h"
#include "state/interaction_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "support/modal_dialog_answerer.h"
#include "support/temp_folder.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

using testing_support::ModalDialogAnswerer;

class GraphCommentsFileTest : public testing_support::ViewFixture {
protected:
    // Right click at p, then "Add/Edit Comment" with the dialog typed into (or its delete confirmed).
    void AddOrEditAt(gfx::Point p, const wxString& typed, bool deleteIt = false) {
        ModalDialogAnswerer answerer([&](wxDialog* dialog) {
            auto* comment = dynamic_cast<CCommentDlg*>(dialog);
            if (!comment) return static_cast<int>(wxID_NONE);
            comment->TransferDataToWindow();
            m_shown = comment->Edit()->GetValue();
            m_deleteOffered = comment->m_bDeleteAllowed;
            if (deleteIt) {
                comment->m_nDeleteRequested = 1;  // what the Delete button does after its Yes
            } else {
                comment->Edit()->SetValue(typed);
            }
            comment->TransferDataFromWindow();
            return static_cast<int>(wxID_OK);
        });
        Program().interaction.rightClickPoint = p;
        m_view->OnCommentAddEdit();
        EXPECT_EQ(answerer.Answered(), 1);
    }
    void SaveAndOpen(const std::string& name) {
        const std::string path = (m_folder.Path() / name).string();
        ASSERT_TRUE(m_view->SaveDocumentToPath(path));
        for (GraphComment& c : Program().texts.graphComments) c = GraphComment{};
        Program().texts.graphCommentCount = 0;
        ASSERT_TRUE(m_view->OpenDataFile(path));
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    }

    testing_support::TempFolder m_folder;
    wxString m_shown;
    bool m_deleteOffered = false;
};

void ExpectSame(const GraphComment& a, const GraphComment& b) {
    EXPECT_EQ(a.anchorX, b.anchorX);
    EXPECT_EQ(a.anchorY, b.anchorY);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.box, b.box);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.displayMode, b.displayMode);
}

TEST_F(GraphCommentsFileTest, CommentsMadeInTheDialogComeBackFromTheFile) {
    const PlotRect& p = Program().display.plotRect;
    ASSERT_GT(p.width, 200);
    const gfx::Point first{p.left + 100, p.top + 200}, second{p.left + p.width - 150, p.top + 120};
    const int mode = Program().display.displayMode;

    // Two lines with a character outside ASCII; the file keeps Windows-1252 bytes and CR LF.
    AddOrEditAt(first, wxString::FromUTF8("Pendulum\nl = 1.2 m, \xC3\xA9t\xC3\xA9"));
    AddOrEditAt(second, "T = 2.2 s");
    ASSERT_EQ(Program().texts.graphCommentCount, 2);
    EXPECT_EQ(Program().texts.graphComments[0].text, "Pendulum\r\nl = 1.2 m, \xE9t\xE9");
    EXPECT_EQ(Program().texts.graphComments[0].displayMode, mode);
    EXPECT_EQ(Program().texts.graphComments[0].visible, 1);
    EXPECT_EQ(CommentLineBreaks(Program().texts.graphComments[0].text), 1);
    // Hide the second through its box.
    const auto& box = Program().texts.graphComments[1].box;
    Program().interaction.rightClickPoint = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    m_view->OnCommentShowHide();
    ASSERT_EQ(Program().texts.graphComments[1].visible, 0);
    const GraphComment madeFirst = Program().texts.graphComments[0], madeSecond = Program().texts.graphComments[1];

    SaveAndOpen("comments.vq6");
    ASSERT_EQ(Program().texts.graphCommentCount, 2);
    ExpectSame(Program().texts.graphComments[0], madeFirst);
    ExpectSame(Program().texts.graphComments[1], madeSecond);

    // The loaded comment opens in the dialog with its text, and may be deleted there.
    AddOrEditAt(first, "", true);
    EXPECT_EQ(m_shown, wxString::FromUTF8("Pendulum\nl = 1.2 m, \xC3\xA9t\xC3\xA9"));
    EXPECT_TRUE(m_deleteOffered);
    ASSERT_EQ(Program().texts.graphCommentCount, 1);
    SaveAndOpen("one-comment.vq6");
    ASSERT_EQ(Program().texts.graphCommentCount, 1);
    ExpectSame(Program().texts.graphComments[0], madeSecond);
}

// Where a pixel lies across the plot (0 at the left edge, 1 at the right) and down it.
double AcrossPlot(double x) { return (x - Program().display.plotRect.left) / Program().display.plotRect.width; }
double DownPlot(double y) { return (y - Program().display.plotRect.top) / Program().display.plotRect.height; }

// A file made in a smaller window keeps its comment and selection in that window's pixels: opened here
// they land on the same place of the trace, and the file written again keeps the pixels of this window.
TEST_F(GraphCommentsFileTest, AFilesPixelsArePlacedThroughItsPlotRectangle) {
    const std::string path = (m_folder.Path() / "older.vq6").string();
    ASSERT_TRUE(m_view->SaveDocumentToPath(path));
    DocumentData file;
    std::string message;
    ASSERT_TRUE(LoadDocumentFile(Program().document.samplingRateF, file, path, &message)) << message;
    file.m_ViewGeometry.plotRect = {30, 60, 400, 320, 400};
    file.m_ViewGeometry.mouseState = {1, 130, 330};
    GraphComment comment;
    comment.anchorX = 210;  // 45 % across that plot, half way down
    comment.anchorY = 220;
    comment.text = "t peak";
    comment.box = {235, 180, 271, 195};
    comment.visible = 1;
    comment.displayMode = file.m_DisplayMode;
    file.m_Comments[0] = comment;
    file.m_CommentCount = 1;
    ASSERT_TRUE(SaveDocumentFile(file, path, &message)) << message;

    ASSERT_TRUE(m_view->OpenDataFile(path));
    for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    ASSERT_EQ(Program().texts.graphCommentCount, 1);
    const GraphComment& placed = Program().texts.graphComments[0];
    const double pixel = 1.0 / Program().display.plotRect.width;
    EXPECT_NEAR(AcrossPlot(placed.anchorX), 0.45, pixel);
    EXPECT_NEAR(DownPlot(placed.anchorY), 0.5, 1.0 / Program().display.plotRect.height);
    // The box keeps its size and its place beside the anchor.
    EXPECT_NEAR(placed.box[0] - placed.anchorX, 25, 1);
    EXPECT_NEAR(placed.box[3] - placed.anchorY, -25, 1);
    EXPECT_EQ(placed.box[2] - placed.box[0], 36);
    EXPECT_EQ(placed.box[3] - placed.box[1], 15);
    // Both edges of the selection.
    EXPECT_EQ(Program().interaction.mouseState.selectionSet, 1);
    EXPECT_NEAR(AcrossPlot(Program().interaction.mouseState.selectionLeft), 0.25, pixel);
    EXPECT_NEAR(AcrossPlot(Program().interaction.mouseState.selectionRight), 0.75, pixel);
}

// After the window changes size the comments' anchors stay on the same place of the trace.
TEST_F(GraphCommentsFileTest, AResizeKeepsTheCommentsOnTheTrace) {
    m_frame->SetClientSize(1200, 900);
    m_frame->Show();
    wxTheApp->Yield();
    const PlotRect before = Program().display.plotRect;
    const gfx::Point at{before.left + before.width / 4, before.top + before.height / 3};
    AddOrEditAt(at, "T = 2.2 s");
    ASSERT_EQ(Program().texts.graphCommentCount, 1);
    const int boxWidth = Program().texts.graphComments[0].box[2] - Program().texts.graphComments[0].box[0];

    m_frame->SetClientSize(900, 650);
    for (int i = 0; i < 20 && Program().display.plotRect.width == before.width; ++i) {
        wxTheApp->Yield();
        wxMilliSleep(10);
    }
    ASSERT_NE(Program().display.plotRect.width, before.width) << "the plot did not follow the window";
    const GraphComment& moved = Program().texts.graphComments[0];
    EXPECT_NEAR(AcrossPlot(moved.anchorX), 0.25, 1.0 / Program().display.plotRect.width);
    EXPECT_NEAR(DownPlot(moved.anchorY), 1.0 / 3, 1.0 / Program().display.plotRect.height);
    EXPECT_NEAR(moved.box[0] - moved.anchorX, 25, 1);
    EXPECT_EQ(moved.box[2] - moved.box[0], boxWidth);
}

// A band dragged over the trace stays over the same stretch of it when the window changes size, and the
// analysis commands take that stretch.
TEST_F(GraphCommentsFileTest, AResizeKeepsTheSelectionOnTheTrace) {
    m_frame->SetClientSize(1200, 900);
    m_frame->Show();
    wxTheApp->Yield();
    Program().display.displayMode = DisplayMode::Channel1;
    const PlotRect before = Program().display.plotRect;
    wxWindow* form = m_view->FormWindow();
    ASSERT_NE(form, nullptr);
    auto send = [&](wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        event.SetEventObject(form);
        form->GetEventHandler()->ProcessEvent(event);
    };
    const int y = before.top + before.height / 2;
    send(wxEVT_LEFT_DOWN, before.left + before.width * 3 / 10, y);
    send(wxEVT_MOTION, before.left + before.width / 2, y);
    send(wxEVT_MOTION, before.left + before.width * 6 / 10, y);
    send(wxEVT_LEFT_UP, before.left + before.width * 6 / 10, y);
    const MouseState& m = Program().interaction.mouseState;
    ASSERT_EQ(m.selectionSet, 1);
    ASSERT_NEAR(AcrossPlot(m.selectionLeft), 0.3, 1.0 / before.width);

    for (const wxSize size : {wxSize(900, 650), wxSize(1100, 800)}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        const int width = Program().display.plotRect.width;
        m_frame->SetClientSize(size);
        for (int i = 0; i < 20 && Program().display.plotRect.width == width; ++i) {
            wxTheApp->Yield();
            wxMilliSleep(10);
        }
        ASSERT_NE(Program().display.plotRect.width, width) << "the plot did not follow the window";
        const double pixel = 2.0 / Program().display.plotRect.width;
        EXPECT_EQ(m.selectionSet, 1);
        EXPECT_NEAR(AcrossPlot(m.selectionLeft), 0.3, pixel);
        EXPECT_NEAR(AcrossPlot(m.selectionRight), 0.6, pixel);
        const std::pair<int, int> edges = m_view->SelectionEdges();
        EXPECT_EQ(edges.first, m.selectionLeft);
        EXPECT_EQ(edges.second, m.selectionRight);
    }
}

TEST_F(GraphCommentsFileTest, ExtremeNumbersInAFileOpenOnThePlotWithASaneRange) {
    std::ofstream(std::filesystem::path(InstallFolderPath(Program())) / "recordread")
        << "1";  // no prompt at the first move
    const std::string base = (m_folder.Path() / "base.vq6").string();
    ASSERT_TRUE(m_view->SaveDocumentToPath(base));
    const PlotRect plot = Program().display.plotRect;
    ASSERT_GT(plot.width, 0);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr int kVoltage = 61;  // -10 to 10 V in the catalogue
    struct Case {
        const char* field;
        std::function<void(DocumentData&, GraphComment&)> make;
    };
    const Case cases[] = {
        {"box near INT_MAX",
         [](DocumentData&, GraphComment& c) {
             c.box = {2147483600, 2147483600, INT_MAX, INT_MAX};
         }},
        {"box INT_MIN to INT_MAX",
         [](DocumentData&, GraphComment& c) {
             c.box = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
         }},
        {"box edges reversed",
         [](DocumentData&, GraphComment& c) {
             c.box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
         }},
        {"anchor x 1e300", [](DocumentData&, GraphComment& c) { c.anchorX = 1e300; }},
        {"anchor x nan", [](DocumentData&, GraphComment& c) { c.anchorX = std::nan(""); }},
        {"anchor y -inf", [&](DocumentData&, GraphComment& c) { c.anchorY = -kInf; }},
        {"saved plot at INT_MIN",
         [](DocumentData& d, GraphComment&) {
             d.m_ViewGeometry.plotRect = {INT_MIN, INT_MAX, 1, 1, 16};
         }},
        {"channel maximum 1e308", [](DocumentData& d, GraphComment&) { d.m_ChannelMax[0] = 1e308; }},
        {"channel minimum -1e308", [](DocumentData& d, GraphComment&) { d.m_ChannelMin[0] = -1e308; }},
        {"range -1e308 to 1e308",
         [](DocumentData& d, GraphComment&) { d.m_ChannelMin[0] = -1e308, d.m_ChannelMax[0] = 1e308; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        DocumentData file;
        std::string message;
        ASSERT_TRUE(LoadDocumentFile(Program().document.samplingRateF, file, base, &message)) << message;
        file.m_ChannelSensor[0] = kVoltage;
        file.m_ChannelMin[0] = -5;
        file.m_ChannelMax[0] = 5;
        GraphComment comment;
        comment.anchorX = plot.left + plot.width / 2;
        comment.anchorY = plot.top + plot.height / 2;
        comment.text = "peak\r\nsecond line";
        comment.box = CommentBox(static_cast<int>(comment.anchorX) + 25, static_cast<int>(comment.anchorY) - 25,
                                 comment.text, 12, 7);
        comment.visible = 1;
        comment.displayMode = file.m_DisplayMode;
        c.make(file, comment);
        file.m_Comments[0] = comment;
        file.m_CommentCount = 1;
        const std::string path = (m_folder.Path() / "extreme.vq6").string();
        ASSERT_TRUE(SaveDocumentFile(file, path, &message)) << message;

        wxTEST_DIALOG(m_view->OnFileOpen(), wxExpectModal<wxFileDialog>(platform::PathToWx(path)));
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
        ASSERT_EQ(Program().texts.graphCommentCount, 1);
        const GraphComment& kept = Program().texts.graphComments[0];
        const PlotRect& p = Program().display.plotRect;
        EXPECT_TRUE(kept.anchorX >= p.left && kept.anchorX <= p.left + p.width) << kept.anchorX;
        EXPECT_TRUE(kept.anchorY >= p.top && kept.anchorY <= p.top + p.height) << kept.anchorY;
        for (int edge : {kept.box[0], kept.box[2]})
            EXPECT_TRUE(std::abs(edge - (p.left + p.width / 2)) <= p.width) << edge;
        for (int edge : {kept.box[1], kept.box[3]})
            EXPECT_TRUE(std::abs(edge - (p.top + p.height / 2)) <= p.height) << edge;
        EXPECT_LE(kept.box[0], kept.box[2]);
        EXPECT_LE(kept.box[1], kept.box[3]);
        EXPECT_EQ(kept.text, comment.text);
        // A range beyond any sensor's is not taken: the catalogue's stays, or the file's when it is sane.
        const double min = Program().sensors.sensorMin[kVoltage], max = Program().sensors.sensorMax[kVoltage];
        EXPECT_TRUE(std::isfinite(max - min) && min < max && std::fabs(min) <= 1e9 && std::fabs(max) <= 1e9)
            << min << " to " << max;

        // Drawn, and the mouse followed over the plot.
        m_view->Repaint();
        wxMouseEvent move(wxEVT_MOTION);
        move.m_x = p.left + p.width / 3;
        move.m_y = p.top + p.height / 3;
        move.SetEventObject(m_view->FormWindow());
        m_view->FormWindow()->GetEventHandler()->ProcessEvent(move);
        m_view->Repaint();
    }
}

}  // namespace
