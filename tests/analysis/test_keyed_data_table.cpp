// The keyed-in table file, its import and export, and the name and option rules of the table dialog.
#include <gtest/gtest.h>

#include <string>

#include "analysis/keyed_data_table.h"

namespace {

// The row texts mix notations such as "1.000000" and "5e3" on purpose. Values are held as text and
// never reformatted, so the parsed table must equal the source table character for character.
TEST(KeyedTableFile, RoundTripsNamesUnitsAndValueTexts) {
    KeyedDataTable table;
    table.names = {"Time", "Temperature", "Pressure_gauge"};
    // The literal for this unit is split because C is a hexadecimal digit: written as one piece,
    // the compiler would take it into the \x escape. The third unit is empty and must survive the
    // round trip.
    table.units = {"s",
                   "\xB0"
                   "C",
                   ""};
    table.rows = {{"1.000000", "2", "3.5"}, {"-4", "5e3", "6.25"}};
    const std::string text = FormatKeyedTableFile(table);
    // The header holds the row count and three names, separated by TABs. The empty third unit
    // shows only as the TAB right before the line end, and row values are separated by single
    // blanks.
    EXPECT_EQ(text,
              "2\tTime\tTemperature\tPressure_gauge\ns\t\xB0"
              "C\t\n1.000000 2 3.5\n-4 5e3 6.25\n");
    KeyedDataTable read;
    ASSERT_EQ(ParseKeyedTableFile(text, read, nullptr), TableRead::Read);
    EXPECT_EQ(read.names, table.names);
    EXPECT_EQ(read.units, table.units);
    EXPECT_EQ(read.rows, table.rows);
}

// A cleared file says 0 and drops the table's one row, but keeps names and units. The parser
// therefore has to accept a last line without a line end.
TEST(KeyedTableFile, TheClearedFileHasNoLineEndAfterItsUnitsAndReadsBackWithoutRows) {
    KeyedDataTable table;
    table.names = {"CH1", "Height", "CH3"};
    table.units = {"V", "cm", "V"};
    table.rows = {{"1", "2", "3"}};
    const std::string text = FormatClearedKeyedTableFile(table);
    EXPECT_EQ(text, "0\tCH1\tHeight\tCH3\nV\tcm\tV");
    KeyedDataTable read;
    ASSERT_EQ(ParseKeyedTableFile(text, read, nullptr), TableRead::Read);
    EXPECT_EQ(read.names, table.names);
    EXPECT_EQ(read.units, table.units);
    EXPECT_TRUE(read.rows.empty());
}

// The number of rows read is the smaller of the count in the header and the rows present, with a
// negative count taken as 0. A count of 5 over two rows gives 2, and a count of 1 over two rows
// gives 1.
TEST(KeyedTableFile, CountsAreCutToTheRowsPresent) {
    struct Case {
        const char* text;
        size_t rows;
    };
    // The huge count does not fit a 64-bit integer, so it must neither wrap round nor be refused.
    // A file with a bare count, lacking names, units and rows, still counts as read.
    const Case cases[] = {
        {"5\ta\tb\tc\nu\tv\tw\n1 2 3\n4 5 6\n", 2},                 // above the rows present
        {"1\ta\tb\tc\nu\tv\tw\n1 2 3\n4 5 6\n", 1},                 // fewer than present
        {"-3\ta\tb\tc\nu\tv\tw\n1 2 3\n", 0},                       // negative
        {"99999999999999999999999\ta\tb\tc\nu\tv\tw\n1 2 3\n", 1},  // huge
        {"2\r\n", 0},                                               // CRLF and nothing more
        {"2\ta\tb\tc\r\nu\tv\tw\r\n1 2 3\r\n4 5 6\r\n", 2},
    };
    for (const Case& c : cases) {
        KeyedDataTable read;
        ASSERT_EQ(ParseKeyedTableFile(c.text, read, nullptr), TableRead::Read) << c.text;
        EXPECT_EQ(read.rows.size(), c.rows) << c.text;
    }
}

// The parser may write to the caller's table only after the whole text has been accepted. Each
// case therefore starts from a table with one known row and checks that it is still there.
TEST(KeyedTableFile, DamageIsNamedByLineAndChangesNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"3\ta\tb\tc\nu\tv\tw\n1 2 3\n4 x 6\n7 8 9\n", "line 4: \"x\" is not a number."},
        {"3\ta\tb\tc\nu\tv\tw\n1 2 3\n4 5 6\n7 8\n", "line 5: the last row has 2 of its 3 values."},
        {"3\ta\tb\tc\nu\tv\tw\n1 nan 3\n", "line 3: \"nan\" is not a number."},
        {"3\ta\tb\tc\nu\tv\tw\n1 1e999 3\n", "line 3: \"1e999\" is not a number."},
        {"rows\ta\tb\tc\n", "line 1: the row count is missing."},
    };
    for (const Case& c : cases) {
        KeyedDataTable table;
        table.rows = {{"9", "9", "9"}};
        std::string message;
        EXPECT_EQ(ParseKeyedTableFile(c.text, table, &message), TableRead::Damaged) << c.text;
        EXPECT_EQ(message, c.message);
        // CH1 is the name a new table starts with. Finding it here shows that the header's "a",
        // which was parsed before the damage was met, did not reach the table.
        EXPECT_EQ(table.names[0], "CH1");
        EXPECT_EQ(table.rows.size(), 1u);
    }
}

// Overlong input is cut, not refused. The text carries only two names, because cutting the
// 70-character one yields the extra field that fills the third place.
TEST(KeyedTableFile, LongFieldsAndTokensAreCut) {
    const std::string longName(70, 'n');
    // The token is 301 characters long, a 1 and 300 zeros. It still fits a double, and it is
    // stored cut to the token length.
    const std::string longToken = "1" + std::string(300, '0');
    const std::string text = "1\t" + longName + "\tb\nu\tv\tw\n" + longToken + " 2 3\n";
    KeyedDataTable read;
    ASSERT_EQ(ParseKeyedTableFile(text, read, nullptr), TableRead::Read);
    // A field keeps 60 characters, loses the 61st, and the rest becomes the next field.
    EXPECT_EQ(read.names[0], std::string(60, 'n'));
    // Of the 70 characters, 60 are kept and one is lost, which leaves 70 - 61 = 9 for the next
    // field. This pushes "b" to the third name.
    EXPECT_EQ(read.names[1], std::string(9, 'n'));
    EXPECT_EQ(read.names[2], "b");
    EXPECT_EQ(read.units[2], "w");
    EXPECT_EQ(read.rows[0][0].size(), kKeyedTokenLength);
}

// Line ends count as ordinary separators here, so rows are formed purely by counting tokens. Blank
// lines, TABs, leading blanks and CR LF must all give the same two rows, and empty text is a valid
// import of none.
TEST(KeyedImport, TakesThreeTokensARowWhateverTheLines) {
    for (const char* text : {"1 2 3 4 5 6", "1\n2\n3\n4\n5\n6\n", "  1\t2 3\r\n4 5\n\n6"}) {
        std::vector<KeyedRow> rows;
        ASSERT_EQ(ParseKeyedImport(text, rows, nullptr), TableRead::Read) << text;
        EXPECT_EQ(rows, (std::vector<KeyedRow>{{"1", "2", "3"}, {"4", "5", "6"}})) << text;
    }
    std::vector<KeyedRow> rows;
    EXPECT_EQ(ParseKeyedImport("", rows, nullptr), TableRead::Read);
    EXPECT_TRUE(rows.empty());
}

// The same vector goes through both failing calls, so the single row left at the end shows that
// neither call replaced or appended anything.
TEST(KeyedImport, RefusesAShortLastRowOrAWordAndKeepsTheRows) {
    std::vector<KeyedRow> rows{{"7", "8", "9"}};
    std::string message;
    EXPECT_EQ(ParseKeyedImport("1 2 3\n4 5\n", rows, &message), TableRead::Damaged);
    // Five tokens make one full row and leave 5 - 3 = 2 over. The message names the line on which
    // the text ran out.
    EXPECT_EQ(message, "line 2: the last row has 2 of its 3 values.");
    EXPECT_EQ(ParseKeyedImport("1 2 3\n4 5 six\n", rows, &message), TableRead::Damaged);
    EXPECT_EQ(message, "line 2: \"six\" is not a number.");
    EXPECT_EQ(rows.size(), 1u);
}

// The export has no header, only rows, which is exactly the form the import takes. Texts such as
// "4e-3" pass through unchanged.
TEST(KeyedImport, ExportThenImportRestoresTheValueTexts) {
    const std::vector<KeyedRow> rows{{"1.000000", "-2.500000", "3"}, {"4e-3", "5", "0.000001"}};
    const std::string text = FormatKeyedExport(rows);
    EXPECT_EQ(text, "1.000000 -2.500000 3\n4e-3 5 0.000001\n");
    std::vector<KeyedRow> back;
    ASSERT_EQ(ParseKeyedImport(text, back, nullptr), TableRead::Read);
    EXPECT_EQ(back, rows);
}

// Names keep 49 characters and units 9. Inputs of 50 and 10 characters pin the limit exactly,
// being the shortest that lose a character.
TEST(KeyedTableNames, BlanksBecomeUnderscoresAndLengthsAreCut) {
    EXPECT_EQ(NormalizeColumnName("Time of fall"), "Time_of_fall");
    EXPECT_EQ(NormalizeColumnName(std::string(60, 'a')), std::string(49, 'a'));
    EXPECT_EQ(NormalizeColumnName(std::string(50, 'a')), std::string(49, 'a'));
    EXPECT_EQ(NormalizeColumnUnit("m s"), "m_s");
    EXPECT_EQ(NormalizeColumnUnit("abcdefghijkl"), "abcdefghi");
    EXPECT_EQ(NormalizeColumnUnit("abcdefghij"), "abcdefghi");
}

TEST(KeyedTableValues, NumbersAreWholeFiniteTokensWithAPoint) {
    double v = 0;
    EXPECT_TRUE(ParseTableNumber("2.5", v));
    EXPECT_EQ(v, 2.5);
    EXPECT_TRUE(ParseTableNumber("+3", v));
    EXPECT_TRUE(ParseTableNumber("-1e-3", v));
    // The whole token has to be a finite number: a decimal comma, a trailing letter, an inner
    // blank or a lone point fails, and so does 1e400, which overflows a double.
    for (const char* bad : {"", "2,5", "2.5x", "inf", "nan", "1e400", "- 1", "."})
        EXPECT_FALSE(ParseTableNumber(bad, v)) << bad;
    // Values are written with six decimals, which also hides the float error: -0.1f is not exactly
    // -0.1, yet prints as -0.100000.
    EXPECT_EQ(FormatKeyedValue(2.5f), "2.500000");
    EXPECT_EQ(FormatKeyedValue(-0.1f), "-0.100000");
}

// The two flags are passed by reference and hold the state after the click. Only when both are 0
// does the function act, and then it sets the box that was clicked; other states pass through
// unchanged.
TEST(KeyedTableOptions, PointOrLineStaysTicked) {
    struct Case {
        bool clickedPoint;
        int point, line, wantPoint, wantLine;
    };
    const Case cases[] = {
        {true, 0, 0, 1, 0},   // POINT unticked while LINE is off: ticked again
        {false, 0, 0, 0, 1},  // LINE unticked while POINT is off: ticked again
        {true, 0, 1, 0, 1},  {false, 1, 0, 1, 0}, {true, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        int point = c.point, line = c.line;
        KeepPointOrLine(c.clickedPoint, point, line);
        EXPECT_EQ(point, c.wantPoint);
        EXPECT_EQ(line, c.wantLine);
    }
}

// The first argument wins whenever it is not empty; the second is only the fallback.
TEST(KeyedTableFolder, WithoutADataFolderTheProgramFolderIsUsed) {
    EXPECT_EQ(TableFolder("", "/prog"), std::filesystem::path("/prog"));
    EXPECT_EQ(TableFolder("/docs/data", "/prog"), std::filesystem::path("/docs/data"));
}

}  // namespace
