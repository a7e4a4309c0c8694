// The view's calculator archive: a loaded document with the calculator on writes it, the processed
// channels read it back, and a missing or unwritable archive is said.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <filesystem>

#include "sensors/install_folder.h"
#include "shell/app/vantiro_doc.h"
#include "state/data_file_format.h"
#include "state/file_state.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

class CalcArchiveViewTest : public testing_support::ViewFixture {};

TEST_F(CalcArchiveViewTest, ALoadedDocumentWithTheCalculatorOnWritesTheArchive) {
    const fs::path archive = fs::path(InstallFolderPath(Program())) / "zt_calc.dat";
    fs::remove(archive);
    CVantiroDoc& doc = *m_view->GetDocument();
    doc.m_GeneratorModes[0] = 1;  // the function calculator was on
    doc.m_CalcState.equations = {"CH1*2", "", ""};
    doc.m_FormatCode = 2009213;
    m_view->ApplyDocumentToView();
    EXPECT_TRUE(fs::is_regular_file(archive));
    EXPECT_EQ(m_view->m_Calculator.calcArchiveSaved, 1);
    EXPECT_TRUE(m_boxes->Boxes().empty());

    m_view->m_Calculator.calcEquations = {};
    m_view->LoadCalcSettings();
    EXPECT_EQ(m_view->m_Calculator.calcEquations[0], "CH1*2");
}

TEST_F(CalcArchiveViewTest, AMissingArchiveIsSaid) {
    const fs::path archive = fs::path(InstallFolderPath(Program())) / "zt_calc.dat";
    fs::remove(archive);
    m_view->LoadCalcSettings();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              "Some Settings Files are not installed properly! Please re-install the Vantiro settings files again!");
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "File Not Found - " + archive.string());
}

TEST_F(CalcArchiveViewTest, AnArchiveThatCannotBeWrittenIsSaid) {
    const fs::path archive = fs::path(InstallFolderPath(Program())) / "zt_calc.dat";
    fs::remove(archive);
    fs::create_directory(archive);  // a folder in its place: the rename over it fails
    m_view->SaveCalcSettings();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_NE(m_boxes->Boxes()[0].text.find("zt_calc.dat"), std::string::npos);
    EXPECT_EQ(m_view->m_Calculator.calcArchiveSaved, 0);
}

}  // namespace
