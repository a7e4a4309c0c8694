// The help paragraphs of the sensor dialogs: sensor groups, own sensors and calibration by sensor category.
#include "sensors/sensor_help_texts.h"

#include <algorithm>

namespace {

// Builds the help and step texts of the sensor dialogs from a constant table and fixed paragraphs,
// and gives the timer number of a calibration point. CalibrationHelpText picks a paragraph by
// sensor category and mode, while CalibrationStepTexts puts the sensor name, channel and point
// into a title and instructions that send the user to such a paragraph. Both treat mode 3 as the
// multi-point calibration, so a change to the mode numbers has to reach both. The functions keep
// no changing state and can be called in any order; an unsupported mode, category or point gives
// empty or general text, not an error.
struct CategoryHelp {
    // The key that CalibrationHelpText compares for equality. The rows need no sorting, so 20 can
    // stand between 7 and 8, but a number must appear only once: the search stops at the first
    // match and would never reach a second row.
    int category;
    // Shown for modes 1 and 2. Categories 15 and 19 hold an empty string here, which reaches the
    // caller as the same "" as an unknown category. It must not be a null pointer, because it is
    // turned into a std::string on return.
    const char* onePoint;
    // Shown for mode 3, whatever the number of points: categories 3 and 4 describe three points,
    // the other step-by-step procedures two. Rows 98 and 99 repeat their one-point paragraph
    // because the look-up never falls back from one field to the other.
    const char* multiPoint;
};

// The texts are Windows-1252 bytes, as every text the dialogs show.
constexpr CategoryHelp kCategoryHelp[] = {
    {1,
     "You may perform a one-point calibration for the Voltage Sensor as follows.\n\n"
     "1. Connect the two leads of the Voltage Sensor together (0 V).\n"
     "2. Key in 0 as the Calibration Value.\n"
     "3. Click <OK> and keep the leads together until the calibration is done.",
     "You may perform a two-point calibration for the Voltage Sensor if you have a known voltage reference.\n\n"
     "First Point: connect the two leads together (0 V), key in 0 and click <OK>.\n"
     "Second Point: connect the leads across the voltage reference (for example a fresh 1.5 V cell measured "
     "with a calibrated meter), key in its voltage and click <OK>."},
    {2,
     "You may perform a one-point calibration for the Current sensor as follows.\n\n"
     "1. Leave the two leads of the Current Sensor unconnected, so that no current flows.\n"
     "2. Key in 0 as the Calibration Value.\n"
     "3. Click <OK> and wait until the calibration is done.",
     "You may perform a two-point calibration for the Current Sensor if you have a known current reference.\n\n"
     "First Point: leave the leads unconnected (no current), key in 0 and click <OK>.\n"
     "Second Point: put the sensor in series with the current reference (for example a circuit measured "
     "with a calibrated ammeter), key in the current and click <OK>."},
    {3,
     "You may peform a one-point calibration for the Temperature Sensor if you have a calibrated thermometer.\n\n"
     "1. Put the Temperature Sensor and the thermometer side by side in a beaker of water at room temperature.\n"
     "2. Stir and wait one minute, then key in the thermometer's reading as the Calibration Value.\n"
     "3. Click <OK> and keep the sensor in the water until the calibration is done.",
     "You may peform a three-point calibration for the Temperature Sensor.\n\n"
     "First Point: melting ice (0 \xB0"
     "C): put the sensor in a mixture of crushed ice and water, key in 0.\n"
     "Second Point: water at room temperature, read with a calibrated thermometer: key in its reading.\n"
     "Third Point: boiling water (100 \xB0"
     "C at sea level): key in 100.\n"
     "Stir each time and wait one minute before you click <OK>."},
    {4,
     "You may perform a one-point calibration for the pH sensor if you have a 7pH buffer solution.\n\n"
     "1. Rinse the pH electrode with distilled water and dip it in the pH 7 buffer solution.\n"
     "2. Key in 7 as the Calibration Value.\n"
     "3. Wait until the reading is steady, then click <OK>.",
     "You may perform a three-point calibration of the pH Sensor if you have 3 different pH buffer solutions.\n\n"
     "Use buffers of pH 4, 7 and 10, one for each point. Before each point rinse the electrode with distilled "
     "water, dip it in the buffer, key in the buffer's pH, wait until the reading is steady and click <OK>."},
    {5,
     "You may perform a one-point calibration for the Light sensor as follows.\n\n"
     "1. Cover the window of the Light Sensor completely, so that no light reaches it.\n"
     "2. Key in 0 as the Calibration Value.\n"
     "3. Click <OK> and keep the sensor covered until the calibration is done.",
     "You may perform a two-point calibration of the Light Sensor if you have a handheld calibrated light meter.\n\n"
     "First Point: cover the sensor completely, key in 0 and click <OK>.\n"
     "Second Point: hold the sensor and the light meter side by side under a steady lamp, key in the light "
     "meter's reading and click <OK>."},
    {6,
     "You may perform a one-point calibration for the Force sensor following one of the following two procedures.\n\n"
     "Procedure A: hang the Force Sensor vertically with nothing on its hook, key in 0 and click <OK>.\n"
     "Procedure B: hang a known mass m on the hook, key in its weight m x 9.8 N and click <OK>.",
     "You may perform a two-point calibration of the Force Sensor as follows.\n\n"
     "First Point: hang the sensor vertically with nothing on its hook, key in 0 and click <OK>.\n"
     "Second Point: hang a known mass m (for example 500 g) on the hook, key in its weight m x 9.8 N "
     "(4.9 N for 500 g) and click <OK>."},
    {7,
     "You may perform a one-point calibration for the Pressure Sensor as follows.\n\n"
     "1. Leave the Pressure Sensor open to the air of the room.\n"
     "2. Key in the air pressure of the day (about 101.3 kPa at sea level) as the Calibration Value.\n"
     "3. Click <OK> and wait until the calibration is done.",
     "You may perform a two-point calibration for the Pressure Sensor if you have a calibrated pressure gauge "
     "and a pressure pump.\n\n"
     "First Point: leave the sensor open to the room's air, key in the air pressure of the day and click <OK>.\n"
     "Second Point: connect the sensor and the gauge to the pump, pump to a steady pressure, key in the "
     "gauge's reading and click <OK>."},
    {20,
     "You may perform a one-point calibration for the Pressure Sensor as follows.\n\n"
     "1. Connect the sensor's tube to nothing, so that it measures no pressure difference.\n"
     "2. Key in 0 as the Calibration Value.\n"
     "3. Click <OK> and wait until the calibration is done.",
     "You may perform a two-point calibration for the Pressure Sensor if you have a calibrated pressure gauge "
     "and a pressure pump.\n\n"
     "First Point: leave the tube open (no pressure difference), key in 0 and click <OK>.\n"
     "Second Point: connect the tube and the gauge to the pump, pump to a steady pressure, key in the gauge's "
     "reading and click <OK>."},
    {8,
     "You may perform a one-point calibration for the Colorimeter as follows.\n\n"
     "1. Fill a clean cuvette with distilled water and put it in the Colorimeter.\n"
     "2. Key in 100 (100 % transmittance) as the Calibration Value.\n"
     "3. Close the lid and click <OK>.",
     "You may perform a two-point calibration of the Colorimeter.\n\n"
     "First Point: an empty Colorimeter with the light path blocked by a dark cuvette: key in 0 and click <OK>.\n"
     "Second Point: a cuvette of distilled water: key in 100 and click <OK>."},
    {94,
     "You may perform a one-point calibration for the Colorimeter as follows.\n\n"
     "1. Fill a clean cuvette with distilled water and put it in the Colorimeter.\n"
     "2. Key in 0 (no absorbance) as the Calibration Value.\n"
     "3. Close the lid and click <OK>.",
     "You may perform a two-point calibration of the Colorimeter.\n\n"
     "First Point: a cuvette of distilled water: key in 0 absorbance and click <OK>.\n"
     "Second Point: a cuvette of a standard solution of known absorbance: key in its absorbance and click <OK>."},
    {9,
     "You may perform a one-point calibration for the Conductivity probe as follows.\n\n"
     "1. Rinse the probe with distilled water and dry it; hold it in the air.\n"
     "2. Key in 0 as the Calibration Value.\n"
     "3. Click <OK> and wait until the calibration is done.",
     "You may perform a two-point calibration for the Conductivity Sensor if you have a conductivity reference "
     "solution.\n\n"
     "First Point: the dry probe in the air: key in 0 and click <OK>.\n"
     "Second Point: dip the probe in the reference solution past its hole, key in the solution's conductivity "
     "and click <OK>."},
    {10,
     "You may perform a one-point calibration for the Skin/Body Temperature sensor if you have a calibrated "
     "thermometer.\n\n"
     "1. Put the sensor and the thermometer side by side in water at about body temperature.\n"
     "2. Wait one minute and key in the thermometer's reading.\n"
     "3. Click <OK>.",
     "You may perform a two-point calibration of the Skin/Body Temperature Sensor if you have a calibrated "
     "thermometer.\n\n"
     "First Point: water at room temperature; Second Point: warm water at about 40 \xB0"
     "C. Each time put the "
     "sensor and the thermometer side by side in the water, wait one minute, key in the thermometer's reading "
     "and click <OK>."},
    {11,
     "You may perform a one-point calibration for the Oxygen Gas sensor as follows.\n\n"
     "1. Leave the sensor in fresh air for five minutes.\n"
     "2. Key in 20.9 (% oxygen in air) as the Calibration Value.\n"
     "3. Click <OK>.",
     "You may perform a two-point calibration of the Oxygen Gas sensor as follows.\n\n"
     "First Point: the sensor in pure nitrogen (or a sealed bottle of exhaled air after a long time): key in "
     "the known oxygen content and click <OK>.\n"
     "Second Point: the sensor in fresh air for five minutes: key in 20.9 and click <OK>."},
    {12,
     "You are strongly advised to perform a two point calibration for this sensor.\n\n"
     "If you still want a one-point calibration: lay the accelerometer flat with its arrow horizontal, key in 0 "
     "and click <OK>.",
     "You may perform a two-point calibration for the Low-g Accelerometer by following one of the two procedures.\n\n"
     "Procedure A: First Point, the arrow pointing up: key in 9.8; Second Point, the arrow pointing down: key in "
     "-9.8.\n"
     "Procedure B: First Point, the arrow horizontal: key in 0; Second Point, the arrow pointing up: key in 9.8.\n"
     "Hold the sensor still each time before you click <OK>."},
    {15, "",
     "Two-point calibration of the Dissolved Oxygen Electrode.\n\n"
     "First Point: dip the electrode in a zero-oxygen solution (sodium sulfite in water), key in 0 and click "
     "<OK>.\n"
     "Second Point: rinse the electrode and hold it in water-saturated air above water for five minutes, key in "
     "the saturation value of the water's temperature from the table (for example 9.1 mg/L at 20 \xB0"
     "C) and "
     "click <OK>."},
    {19, "",
     "Two-point calibration of the Ion-Selective Electrode.\n\n"
     "Soak the electrode in the high standard for 30 minutes first.\n"
     "First Point: dip it in the high standard solution, key in its concentration and click <OK>.\n"
     "Second Point: rinse it, dip it in the low standard solution, key in its concentration and click <OK>."},
    {98,
     "Please refer to the sensor manufacturer's instruction manual for details on the proper preparation and "
     "procedure for performing calibration of this sensor.",
     "Please refer to the sensor manufacturer's instruction manual for details on the proper preparation and "
     "procedure for performing calibration of this sensor."},
    {99,
     "Calibration is usually not necessary for this sensor.\n\n"
     "Its readings come from the sensor's own electronics. If the readings look wrong, check the connections, "
     "the sensor's switch settings and its battery, and compare it with a sensor that is known to be good.",
     "Calibration is usually not necessary for this sensor.\n\n"
     "Its readings come from the sensor's own electronics. If the readings look wrong, check the connections, "
     "the sensor's switch settings and its battery, and compare it with a sensor that is known to be good."},
};

}  // namespace

// Starts from the paragraphs common to both variants and appends the last one on demand, so the
// shared wording exists once. Adjacent literals are joined with nothing in between, so a piece
// that breaks off in mid-sentence needs its own trailing space, and a paragraph break needs its
// explicit pair of line feeds.
std::string SensorGroupHelpText(bool withChangeGroupName) {
    std::string text =
        "About Sensor Group\n\n"
        "The sensor configurations of many brands of sensors are consolidated into groups, so that each group "
        "lists the sensors of one kind or of one maker.\n\n"
        "Group 1 is suited to the maker's own sensors. Sensors of other brands are found in another group.\n\n"
        "The group number of a sensor can be obtained from the maker or its distributors.";
    if (withChangeGroupName) {
        // The two line feeds come first because the base text ends without one; the new paragraph
        // would otherwise run on from the last sentence.
        text +=
            "\n\nA group can be given a name of your own: click <Change Group Name ...>, choose Group 2 or "
            "above and key in the new name.";
    }
    return text;
}

// The sample values are fixed wording and are not taken from the sensor tables, so a change to the
// dialog's fields has to be carried over here by hand.
std::string DefineSensorHelpText() {
    // The literal is broken off after each \xB0 because a hexadecimal escape takes in every hex
    // digit that follows. Written in one piece, \xB0C would be read as the single value B0C, too
    // large for a char, instead of a degree sign and the letter C. The calibration table splits
    // its texts for the same reason, so keep the breaks when rewording.
    return "Define Sensor - an example\n\n"
           "A temperature sensor that you have built gives readings from -10 to 110 \xB0"
           "C:\n\n"
           "Sensor Group: Group 1\n"
           "Sensor Name: Temperature Sensor\n"
           "Unit: \xB0"
           "C\n"
           "Minimum: -10\n"
           "Maximum: 110\n"
           "Decimal Places: 1\n\n"
           "Click <OK>, and calibrate the sensor before you use it.";
}

// Checks the mode, then searches the table by category. Category 3 gives its one-point text for
// modes 1 and 2 and its three-point text for mode 3; category 15 gives "" for mode 1 and its
// two-point text for mode 3. From "" alone the caller cannot tell an unknown mode or category from
// a procedure that does not exist.
std::string CalibrationHelpText(int category, int calibrationMode) {
    // Without this test a mode such as 0 or 4 would get the one-point text, since the choice below
    // only asks whether the mode is 3.
    if (calibrationMode < 1 || calibrationMode > 3) return "";
    for (const CategoryHelp& help : kCategoryHelp) {
        // The first hit ends the search even when the chosen text is empty.
        if (help.category == category) return calibrationMode == 3 ? help.multiPoint : help.onePoint;
    }
    // Reached when no row has the category, for example 13.
    return "";
}

// Title and instructions are chosen by separate tests of mode and point. Mode 3, point 2 and the
// name "pH" give the title "Two or Three-Point Calibration ( Second Point - pH )" and a second
// step that speaks of the Second Point. Unlike CalibrationHelpText, this accepts any mode:
// whatever is not 3 counts as one-point, and the point is then ignored.
CalibrationStepText CalibrationStepTexts(int calibrationMode, int point, const std::string& sensorName, int channel) {
    // Indexed by point - 1. A further point would need an entry here, a title branch and a wider
    // bound in the instructions test, all together.
    static constexpr const char* kOrdinals[] = {"First", "Second", "Third"};
    CalibrationStepText text;
    // Step 1 is the same in both variants, so it is built once and ends with the line feed that
    // step 2 relies on. The channel is printed as given, with no range check or offset.
    const std::string connect = "1. Please connect the " + sensorName + " to Channel " + std::to_string(channel) +
                                " of the qLinker as shown in the diagram below.\n";
    const bool multiPoint = calibrationMode == 3;
    if (!multiPoint) {
        text.title = "One-Point Calibration - " + sensorName;
    } else if (point == 1) {
        text.title = "Two or Three-Point Calibration ( First Point - " + sensorName + " )";
    } else if (point == 2) {
        text.title = "Two or Three-Point Calibration ( Second Point - " + sensorName + " )";
    } else if (point == 3) {
        // There is no final else: mode 3 with a point outside 1 to 3 leaves the title empty,
        // though the instructions are still filled in below.
        text.title = "Two or Three-Point Calibration (Third Point - " + sensorName + " )";
    }
    // The bounds guard the index into kOrdinals: point 0 would read before its first element and
    // point 4 past its last.
    if (multiPoint && point >= 1 && point <= 3) {
        // The ordinal matches the "First Point", "Second Point" and "Third Point" headings in the
        // multi-point help, which is how the user finds the right part; reword both sides
        // together.
        text.instructions = connect +
                            "2. Please click <Calibration Information> button and follow the instructions for " +
                            kOrdinals[point - 1] + " Point Calibration.\n3.Click <OK> to start calibration.";
    } else {
        // Also used for mode 3 with a point out of range, so the wording names no point.
        text.instructions = connect +
                            "2. Please click <Calibration Information> button and follow the instructions.\n3.Click "
                            "<OK> to start calibration.";
    }
    return text;
}

// The point is clamped before the addition, so the result stays within 12 to 14: point 2 gives 13,
// point 0 is raised to 1 and gives 12, point 7 is lowered to 3 and gives 14. The offset of 11
// relies on points counted from 1; counted from 0, the first two points would share timer 12.
int CalibrationPointTimer(int point) { return 11 + std::clamp(point, 1, 3); }
