// The user's data folder under Documents and its starter data file.
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/user_data_folder.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::string bytes;
    // The success flag is dropped: the texts expected by the tests are not empty, so a failed read
    // shows up as a mismatch.
    platform::ReadWholeFile(file, bytes);
    return bytes;
}

TEST(UserDataFolderTest, FirstStartMakesTheFolderAndCopiesTheStarterFromTheProgramFolder) {
    testing_support::TempFolder documents, program;
    program.Write("zt_da_00.vq6", "starter");
    // Variant 5 selects both the folder name Vantiro_v60 and the starter's ending vq6. The
    // returned path has no separator at its end.
    const std::string folder = SetUpUserDataFolder(documents.Path(), program.Path(), 5);
    EXPECT_EQ(folder, (documents.Path() / "Kelvary" / "Vantiro_v60").string());
    EXPECT_EQ(Read(documents.Path() / "Kelvary" / "Vantiro_v60" / "zt_da_00.vq6"), "starter");
}

TEST(UserDataFolderTest, AnExistingStarterFileIsLeftAsItIs) {
    testing_support::TempFolder documents, program;
    program.Write("zt_da_00.vq6", "starter");
    // The user's file differs in content from the shipped starter, so an overwrite could not go
    // unnoticed.
    documents.Write("Kelvary/Vantiro_v60/zt_da_00.vq6", "the user's own data");
    SetUpUserDataFolder(documents.Path(), program.Path(), 5);
    EXPECT_EQ(Read(documents.Path() / "Kelvary" / "Vantiro_v60" / "zt_da_00.vq6"), "the user's own data");
}

TEST(UserDataFolderTest, AMissingStarterStillMakesTheFolderAndTheOtherVariantUsesItsNames) {
    testing_support::TempFolder documents, program;
    // The program folder is empty, so there is nothing to copy. Variant 3 switches the folder to
    // v30 and the ending to vq3, and no empty file may be left in the starter's place.
    const std::string folder = SetUpUserDataFolder(documents.Path(), program.Path(), 3);
    EXPECT_EQ(folder, (documents.Path() / "Kelvary" / "Vantiro_v30").string());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(fs::path(folder) / "zt_da_00.vq3"));
}

}  // namespace
