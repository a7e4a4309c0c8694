// The Quick Settings menu's prepared set-ups: one constant table of the 176 commands and the steps
// every command runs.
#include "shell/app/quick_settings_catalogue.h"

#include <algorithm>
#include <array>

#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/display_state.h"
#include "state/file_state.h"
#include "state/quick_settings_state.h"
#include "shell/app/program.h"

namespace {

using Separator = QuickSettingsRow::Separator;
using Handler = QuickSettingsRow::Handler;

// Turns a Quick Settings command number into a prepared set-up. A lookup finds the command's row
// in this table; the row's flags pick the steps, its experiment number selects a settings section
// and its stem a settings file, and one step runner carries them out on the host and on the shared
// Program() state in a fixed order. Handler::Row rows go straight from the table to the runner,
// while the mechanics sessions and the user's experiments have entry points of their own further
// down. A row with kStepS needs an experiment number other than -1, and a row with kStepF needs a
// stem.
constexpr QuickSettingsRow kCatalogue[] = {
    {33077, "", "User Defined Experiments...", 0, -1, nullptr, false, nullptr, Separator::AfterItem,
     Handler::UserExperiments},
    {32919, "", "Default (Sound Experiment)", kStepL | kStepS | kStepB, 0, nullptr, false, "Default (Sound Experiment)",
     Separator::None, Handler::Row},
    {32920, "", "Default (Induced E.M.F. Experiment)", kStepL | kStepS | kStepB, 1, nullptr, false,
     "Default (Induced E.M.F. Experiment)", Separator::AfterItem, Handler::Row},
    {33289, "Vantiro Biology, RXA", "Task 1: Concentration - Rate of Reaction", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-BIO\\Task 1", false, "RXA Biology Task 1", Separator::None, Handler::Row},
    {33290, "Vantiro Biology, RXA", "Task 2: Temperature - Rate of Reaction", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-BIO\\Task 2", false, "RXA Biology Task 2", Separator::None, Handler::Row},
    {33291, "Vantiro Biology, RXA", "Task 3: Concentration Difference - Rate of Diffusion", kStepF | kStepC | kStepB,
     -1, "\\QS-RXA-BIO\\Task 3", false, "RXA Biology Task 3", Separator::None, Handler::Row},
    {33295, "Vantiro Biology, RXA", "Task 5: Respiration", kStepF | kStepC | kStepB, -1, "\\QS-RXA-BIO\\Task 5", false,
     "RXA Biology Task 5", Separator::None, Handler::Row},
    {33297, "Vantiro Biology, RXA", "Task 6: Photosynthesis", kStepF | kStepC | kStepB, -1, "\\QS-RXA-BIO\\Task 6",
     false, "RXA Biology Task 6", Separator::None, Handler::Row},
    {33298, "Vantiro Biology, RXA", "Task 7: Heart, ECG Sensor && Stethoscope (Part A)", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-BIO\\Task 7A", false, "RXA Biology Task 7A", Separator::None, Handler::Row},
    {33299, "Vantiro Biology, RXA", "Task 7: Heart, ECG Sensor && Stethoscope (Part B)", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-BIO\\Task 7B", false, "RXA Biology Task 7B", Separator::None, Handler::Row},
    {33300, "Vantiro Biology, RXA", "Task 7: Heart, ECG Sensor && Stethoscope (Part C)", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-BIO\\Task 7C", false, "RXA Biology Task 7C", Separator::None, Handler::Row},
    {33301, "Vantiro Chemistry, RXA", "Task 1: Speed of Reaction (Surface Area)", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-CHEM\\Task 1", false, "RXA Chemistry Task 1", Separator::None, Handler::Row},
    {33302, "Vantiro Chemistry, RXA", "Task 2: Speed of Reaction (Concentration)", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-CHEM\\Task 2", false, "RXA Chemistry Task 2", Separator::None, Handler::Row},
    {33303, "Vantiro Chemistry, RXA", "Task 4: Automated Titration, Drop Counter, pH Sensor", kStepF | kStepC | kStepB,
     -1, "\\QS-RXA-CHEM\\Task 4", false, "RXA Chemistry Task 4", Separator::None, Handler::Row},
    {33304, "Vantiro Chemistry, RXA", "Task 6: Chemical Cells and Reactivity of Metals", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-CHEM\\Task 6", false, "RXA Chemistry Task 6", Separator::None, Handler::Row},
    {33305, "Vantiro Chemistry, RXA", "Task 7: Determining Concentration using Colorimeter", kStepF | kStepC | kStepB,
     -1, "\\QS-RXA-CHEM\\Task 7", false, "RXA Chemistry Task 7", Separator::None, Handler::Row},
    {33306, "Vantiro Physics, RXA", "Task 1: Force and Moments", kStepF | kStepC | kStepB, -1, "\\QS-RXA-PHY\\Task 1",
     false, "RXA Physics Task 1", Separator::None, Handler::Row},
    {33307, "Vantiro Physics, RXA", "Task 2: Cooling Curves", kStepF | kStepC | kStepB, -1, "\\QS-RXA-PHY\\Task 2",
     false, "RXA Physics Task 2", Separator::None, Handler::Row},
    {33308, "Vantiro Physics, RXA", "Task 3: Motion of an Object", kStepF | kStepC | kStepB, -1, "\\QS-RXA-PHY\\Task 3",
     false, "RXA Physics Task 3", Separator::None, Handler::Row},
    {33309, "Vantiro Physics, RXA", "Task 4A: Rolling Down a Slope (Motion Sensor)", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-PHY\\Task 4A", false, "RXA Physics Task 4A", Separator::None, Handler::Row},
    {33310, "Vantiro Physics, RXA", "Task 4B: Rolling Down a Slope (Photogates)", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-PHY\\Task 4B", false, "RXA Physics Task 4B", Separator::None, Handler::Row},
    {33311, "Vantiro Physics, RXA", "Task 5A: Acceleration of Free Fall (Pendulum)", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-PHY\\Task 5A", false, "RXA Physics Task 5A", Separator::None, Handler::Row},
    {33312, "Vantiro Physics, RXA", "Task 5B: Acceleration of Free Fall (Train Track)", kStepF | kStepC | kStepB, -1,
     "\\QS-RXA-PHY\\Task 5B", false, "RXA Physics Task 5B", Separator::None, Handler::Row},
    {33313, "Vantiro Physics, RXA", "Task 6A: Induced EMF", kStepF | kStepC | kStepB, -1, "\\QS-RXA-PHY\\Task 6A",
     false, "RXA Physics Task 6A", Separator::None, Handler::Row},
    {33314, "Vantiro Physics, RXA", "Task 6B: Lenz's Law", kStepF | kStepC | kStepB, -1, "\\QS-RXA-PHY\\Task 6B", false,
     "RXA Physics Task 6B", Separator::AfterSubMenu, Handler::Row},
    {32867, "Vantiro KITE Module|Session 1: Vantiro Basics", "Assignment 1-1", kStepL | kStepS | kStepB, 101, nullptr,
     false, "Sound Session 1-1", Separator::None, Handler::Row},
    {32868, "Vantiro KITE Module|Session 1: Vantiro Basics", "Assignment 1-2", kStepL | kStepS | kStepB, 102, nullptr,
     false, "Sound Session 1-2", Separator::None, Handler::Row},
    {32811, "Vantiro KITE Module|Session 2: Vantiro Familiarization", "Assignment 2-1",
     kStepL | kStepI | kStepS | kStepF | kStepB, 201, "KITE_Assignment2_1", false, "Sound Session 2-1", Separator::None,
     Handler::Row},
    {32812, "Vantiro KITE Module|Session 2: Vantiro Familiarization", "Assignment 2-2",
     kStepL | kStepI | kStepS | kStepF | kStepB, 202, "KITE_Assignment2_2", false, "Sound Session 2-2", Separator::None,
     Handler::Row},
    {32869, "Vantiro KITE Module|Session 2: Vantiro Familiarization", "Assignment 2-3", kStepL | kStepS | kStepB, 203,
     nullptr, false, "Sound Session 2-3", Separator::None, Handler::Row},
    {32841, "Vantiro KITE Module", "Session 3: Sound Loudness && Wave Amplitude ", kStepL | kStepS | kStepB, 300,
     nullptr, false, "Sound Session 3", Separator::None, Handler::Row},
    {32842, "Vantiro KITE Module", "Session 4: Sensitivity of Human Hearing", kStepL | kStepS | kStepB, 400, nullptr,
     false, "Sound Session 4", Separator::None, Handler::Row},
    {32844, "Vantiro KITE Module", "Session 5: Lowest Audible Frequency", kStepL | kStepS | kStepB, 500, nullptr, false,
     "Sound Session 5", Separator::None, Handler::Row},
    {32870, "Vantiro KITE Module|Session 6: Sound Pitch && Frequency", "Assignment 6-1", kStepL | kStepS | kStepB, 601,
     nullptr, false, "Sound Session 6-1", Separator::None, Handler::Row},
    {32871, "Vantiro KITE Module|Session 6: Sound Pitch && Frequency", "Assignment 6-2", kStepL | kStepS | kStepB, 602,
     nullptr, false, "Sound Session 6-2", Separator::None, Handler::Row},
    {32872, "Vantiro KITE Module|Session 7: Sound Quality && Harmonics", "Assignment 7-1", kStepL | kStepS | kStepB,
     701, nullptr, false, "Sound Session 7-1", Separator::None, Handler::Row},
    {32873, "Vantiro KITE Module|Session 7: Sound Quality && Harmonics", "Assignment 7-2", kStepL | kStepS | kStepB,
     702, nullptr, false, "Sound Session 7-2", Separator::None, Handler::Row},
    {32874, "Vantiro KITE Module|Session 7: Sound Quality && Harmonics", "Assignment 7-3", kStepL | kStepS | kStepB,
     703, nullptr, false, "Sound Session 7-3", Separator::None, Handler::Row},
    {32875, "Vantiro KITE Module|Session 7: Sound Quality && Harmonics", "Assignment 7-4", kStepL | kStepS | kStepB,
     704, nullptr, false, "Sound Session 7-4", Separator::None, Handler::Row},
    {32846, "Vantiro KITE Module", "Session 8: Two Basic Sounds Produced by Humans", kStepL | kStepS | kStepB, 800,
     nullptr, false, "Sound Session 8", Separator::None, Handler::Row},
    {32876, "Vantiro KITE Module|Session 9: Reflections / Echoes", "Assignment 9-1", kStepL | kStepS | kStepB, 901,
     nullptr, false, "Sound Session 9-1", Separator::None, Handler::Row},
    {32877, "Vantiro KITE Module|Session 9: Reflections / Echoes", "Assignment 9-2", kStepL | kStepS | kStepB, 902,
     nullptr, false, "Sound Session 9-2", Separator::None, Handler::Row},
    {32848, "Vantiro KITE Module", "Session 10: Speed of Sound Determination", kStepL | kStepS | kStepB, 1000, nullptr,
     false, "Sound Session 10", Separator::None, Handler::Row},
    {32849, "Vantiro KITE Module", "Session 11: Concept of Sound \"Radar\"", kStepL | kStepS | kStepB, 1100, nullptr,
     false, "Sound Session 11", Separator::None, Handler::Row},
    {32850, "Vantiro KITE Module", "Session 12: Electromagnetic Induction", kStepL | kStepF | kStepB, -1, "Sound12",
     true, "Sound Session 12", Separator::None, Handler::Row},
    {32851, "Vantiro KITE Module", "Session 13: Faraday's Law", kStepL | kStepF | kStepB, -1, "Sound13", true,
     "Sound Session 13", Separator::None, Handler::Row},
    {33434, nullptr, nullptr, kStepF | kStepB, -1, "Sound14_1", true, "Sound Session 14-1", Separator::None,
     Handler::Row},
    {33435, nullptr, nullptr, kStepF | kStepB, -1, "Sound14_2", true, "Sound Session 14-2", Separator::None,
     Handler::Row},
    {33436, nullptr, nullptr, kStepS | kStepF | kStepB, 1400, "Sound14_3", true, "Sound Session 14-3", Separator::None,
     Handler::Row},
    {33437, nullptr, nullptr, kStepF | kStepB, -1, "Sound15", true, "Sound Session 15", Separator::None, Handler::Row},
    {33113, "Vantiro Thermal Physics Module", "Session 1: Vantiro/qLinker Familiarization",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Thermal_S1", false, "Thermal Physics Module Session 1",
     Separator::None, Handler::Row},
    {33126, "Vantiro Thermal Physics Module", "Session 2: Some Useful Practical Tips",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Thermal_S2", false, "Thermal Physics Module Session 2",
     Separator::None, Handler::Row},
    {33114, "Vantiro Thermal Physics Module", "Session 3: Heat Conduction",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Thermal_S3", false, "Thermal Physics Module Session 3",
     Separator::None, Handler::Row},
    {33115, "Vantiro Thermal Physics Module", "Session 4: Heat Absorption",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Thermal_S4", false, "Thermal Physics Module Session 4",
     Separator::None, Handler::Row},
    {33116, "Vantiro Thermal Physics Module", "Session 5: Heat Radiation",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Thermal_S5", false, "Thermal Physics Module Session 5",
     Separator::None, Handler::Row},
    {33117, "Vantiro Thermal Physics Module", "Session 6: Heat Capacity",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Thermal_S6", false, "Thermal Physics Module Session 6",
     Separator::None, Handler::Row},
    {33118, "Vantiro Thermal Physics Module", "Session 7: Constructing a Resistance Thermometer",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Thermal_S7", false, "Thermal Physics Module Session 7",
     Separator::AfterItem, Handler::Row},
    {33148, "Vantiro Thermal Physics Module", "Appendix A: Heat Capacity (Alternative Method)",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Thermal_S8", false, "Thermal Physics Module Appendix A",
     Separator::None, Handler::Row},
    {33196, "Vantiro Mechanics Module", "Session 1: Motion Graphs && their Interpretation",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics_S01", false, "Mechanics Module Session 1",
     Separator::None, Handler::Row},
    {33197, "Vantiro Mechanics Module", "Session 2: Upward Projection of Ball",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics_S02", false, "Mechanics Module Session 2",
     Separator::None, Handler::Row},
    {33198, "Vantiro Mechanics Module", "Session 3: Freely Falling Bodies",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics_S03", false, "Mechanics Module Session 3",
     Separator::None, Handler::Row},
    {33199, "Vantiro Mechanics Module", "Session 4: Motion on an Incline",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics_S04", false, "Mechanics Module Session 4",
     Separator::None, Handler::Row},
    {33200, "Vantiro Mechanics Module", "Session 5: Newton's Second Law",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics_S05", false, "Mechanics Module Session 5",
     Separator::None, Handler::Row},
    {33201, "Vantiro Mechanics Module", "Session 6: Newton's Third Law",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics_S06", false, "Mechanics Module Session 6",
     Separator::None, Handler::Row},
    {33202, "Vantiro Mechanics Module", "Session 7: Conservation of Momentum",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics_S07", false, "Mechanics Module Session 7",
     Separator::None, Handler::Row},
    {33203, "Vantiro Mechanics Module", "Session 8: Conservation of Energy: KE && PE",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics_S08", false, "Mechanics Module Session 8",
     Separator::None, Handler::Row},
    {33204, "Vantiro Mechanics Module", "Session 9: Hooke's Law", kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB,
     -1, "Mechanics_S09", false, "Mechanics Module Session 9", Separator::None, Handler::Row},
    {33205, "Vantiro Mechanics Module", "Session 10: Simple Harmonic Motion",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics_S10", false, "Mechanics Module Session 10",
     Separator::None, Handler::Row},
    {33206, "Vantiro Mechanics Module", "Session 11: Two-Mass Pulley System",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics_S11", false, "Mechanics Module Session 11",
     Separator::None, Handler::Row},
    {33245, "Vantiro Mechanics Module  (Inquiry Learning)", "Tutorial 3: Differentiation - Graph 1",
     kStepL | kStepQ | kStepF | kStepR | kStepB, -1, "Mechanics2_T03G1", false, "Mechanics Module Tutorial 3 - Graph 1",
     Separator::None, Handler::Row},
    {33246, "Vantiro Mechanics Module  (Inquiry Learning)", "Tutorial 3: Differentiation - Graph 2",
     kStepL | kStepQ | kStepF | kStepR | kStepB, -1, "Mechanics2_T03G2", false, "Mechanics Module Tutorial 3 - Graph 2",
     Separator::None, Handler::Row},
    {33247, "Vantiro Mechanics Module  (Inquiry Learning)",
     "Session 1: Measuring Distance and Plotting Distance-Time Graph",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics2_S01", false, "Mechanics Module Session 1",
     Separator::None, Handler::Row},
    {33248, "Vantiro Mechanics Module  (Inquiry Learning)", "Session 2: Distance, Velocity and Acceleration",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics2_S02", false, "Mechanics Module Session 2",
     Separator::None, Handler::Row},
    {33249, "Vantiro Mechanics Module  (Inquiry Learning)", "Session 3: Newton's Laws of Motion",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics2_S03", false, "Mechanics Module Session 3",
     Separator::None, Handler::Row},
    {33250, "Vantiro Mechanics Module  (Inquiry Learning)", "Session 4: Circular Motion",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics2_S04", false, "Mechanics Module Session 4",
     Separator::None, Handler::Row},
    {33251, "Vantiro Mechanics Module  (Inquiry Learning)", "Session 5: Conservation of Momentum",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics2_S05", false, "Mechanics Module Session 5",
     Separator::None, Handler::Row},
    {33252, "Vantiro Mechanics Module  (Inquiry Learning)", "Session 6: Conversion of Energy",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mechanics2_S06", false, "Mechanics Module Session 6",
     Separator::None, Handler::Row},
    {33278, "DORVALEN-VANTIRO Mechanics Module", "Session 1: Uniform Motion",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mech_Ger1", false, "1", Separator::None,
     Handler::MechanicsSession},
    {33279, "DORVALEN-VANTIRO Mechanics Module", "Session 2: Uniform Acceleration",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mech_Ger2", false, "2", Separator::None,
     Handler::MechanicsSession},
    {33280, "DORVALEN-VANTIRO Mechanics Module", "Session 3: Acceleration of Free Fall",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mech_Ger3", false, "3", Separator::None,
     Handler::MechanicsSession},
    {33281, "DORVALEN-VANTIRO Mechanics Module", "Session 4: Newton's First Law",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mech_Ger4", false, "4", Separator::None,
     Handler::MechanicsSession},
    {33282, "DORVALEN-VANTIRO Mechanics Module", "Session 5: Newton's Second Law",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mech_Ger5", false, "5", Separator::None,
     Handler::MechanicsSession},
    {33283, "DORVALEN-VANTIRO Mechanics Module", "Session 6: Newton's Third Law",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mech_Ger6", false, "6", Separator::None,
     Handler::MechanicsSession},
    {33284, "DORVALEN-VANTIRO Mechanics Module", "Session 7: Inelastic Collision",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mech_Ger7", false, "7", Separator::None,
     Handler::MechanicsSession},
    {33285, "DORVALEN-VANTIRO Mechanics Module", "Session 8: Elastic Collision",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mech_Ger8", false, "8", Separator::None,
     Handler::MechanicsSession},
    {33286, "DORVALEN-VANTIRO Mechanics Module", "Session 9: Simple Harmonic Motion - Spiral Spring",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mech_Ger9", false, "9", Separator::None,
     Handler::MechanicsSession},
    {33287, "DORVALEN-VANTIRO Mechanics Module", "Session 10: Simple Harmonic Motion - Sample Pendulum",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "Mech_Ger10", false, "10", Separator::None,
     Handler::MechanicsSession},
    {33207, "Vantiro Electricity && Electronics Module", "Session 1: Simple Electric Circuits",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S01", false, "e Module Session 1",
     Separator::None, Handler::Row},
    {33208, "Vantiro Electricity && Electronics Module", "Session 2: Current Flow && Resistance",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S02", false, "e Module Session 2",
     Separator::None, Handler::Row},
    {33209, "Vantiro Electricity && Electronics Module", "Session 3: Cell's Internal Resistance",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S03", false, "e Module Session 3",
     Separator::None, Handler::Row},
    {33210, "Vantiro Electricity && Electronics Module", "Session 4: Potential Difference && Wire's Length",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S04", false, "e Module Session 4",
     Separator::None, Handler::Row},
    {33211, "Vantiro Electricity && Electronics Module", "Session 5: Current && Wire's Length",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S05", false, "e Module Session 5",
     Separator::None, Handler::Row},
    {33212, "Vantiro Electricity && Electronics Module", "Session 6: Determining the Resistance of a Resistor",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S06", false, "e Module Session 6",
     Separator::None, Handler::Row},
    {33213, "Vantiro Electricity && Electronics Module", "Session 7: Determining the Resistance of a Light Bulb",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S07", false, "e Module Session 7",
     Separator::None, Handler::Row},
    {33214, "Vantiro Electricity && Electronics Module", "Session 8: VI Characteristics - Resistor && Light Bulb",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S08", false, "e Module Session 8",
     Separator::None, Handler::Row},
    {33215, "Vantiro Electricity && Electronics Module", "Session 9: VI Characteristics - Diode",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S09", false, "e Module Session 9",
     Separator::None, Handler::Row},
    {33216, "Vantiro Electricity && Electronics Module", "Session 10: Resistors in Series",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S10", false, "e Module Session 10",
     Separator::None, Handler::Row},
    {33217, "Vantiro Electricity && Electronics Module", "Session 11: Resistors in Parallel",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S11", false, "e Module Session 11",
     Separator::AfterItem, Handler::Row},
    {33218, "Vantiro Electricity && Electronics Module", "Session 12: Magnetic Effect of Current in Straight Wire",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S12", false, "e Module Session 12",
     Separator::None, Handler::Row},
    {33219, "Vantiro Electricity && Electronics Module", "Session 13: Magnetic Effect of Current in Coil",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S13", false, "e Module Session 13",
     Separator::None, Handler::Row},
    {33220, "Vantiro Electricity && Electronics Module", "Session 14: Force on Current-Carrying Conductor",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S14", false, "e Module Session 14",
     Separator::None, Handler::Row},
    {33221, "Vantiro Electricity && Electronics Module", "Session 15: Direct Current Motor",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S15", false, "e Module Session 15",
     Separator::AfterItem, Handler::Row},
    {33222, "Vantiro Electricity && Electronics Module", "Session 16: Faraday's Law",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S16", false, "e Module Session 16",
     Separator::None, Handler::Row},
    {33223, "Vantiro Electricity && Electronics Module", "Session 17: Lenz's Law",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S17", false, "e Module Session 17",
     Separator::None, Handler::Row},
    {33224, "Vantiro Electricity && Electronics Module", "Session 18: EMF Induced in Long Coil",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S18", false, "e Module Session 18",
     Separator::None, Handler::Row},
    {33225, "Vantiro Electricity && Electronics Module", "Session 19: Transformer",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S19", false, "e Module Session 19",
     Separator::AfterItem, Handler::Row},
    {33226, "Vantiro Electricity && Electronics Module", "Session 20: Capacitor Charging && Discharging",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S20", false, "e Module Session 20",
     Separator::None, Handler::Row},
    {33227, "Vantiro Electricity && Electronics Module", "Session 21: Half-wave Rectification",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S21", false, "e Module Session 21",
     Separator::None, Handler::Row},
    {33228, "Vantiro Electricity && Electronics Module", "Session 22: Smoothed Rectification",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S22", false, "e Module Session 22",
     Separator::AfterItem, Handler::Row},
    {33229, "Vantiro Electricity && Electronics Module", "Session 23: Basic Logic Gates",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S23", false, "e Module Session 23",
     Separator::None, Handler::Row},
    {33230, "Vantiro Electricity && Electronics Module", "Session 24: Combining Logic Gates",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S24", false, "e Module Session 24",
     Separator::None, Handler::Row},
    {33231, "Vantiro Electricity && Electronics Module", "Session 25: Set-Reset Flip-Flop",
     kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1, "eModule_S25", false, "e Module Session 25",
     Separator::AfterSubMenu, Handler::Row},
    {33172, "Vantiro Biology", "Session 1: Diffusion", kStepL | kStepI | kStepF | kStepC | kStepB, -1, "bio01", false,
     "Biology Session 1", Separator::None, Handler::Row},
    {33179, "Vantiro Biology", "Session 2: Osmosis", kStepL | kStepF | kStepC | kStepB, -1, "bio02", false,
     "Biology Session 2", Separator::None, Handler::Row},
    {33185, "Vantiro Biology", "Session 3: Surface Area to Volume Ratio", kStepL | kStepF | kStepC | kStepB, -1,
     "bio03", false, "Biology Session 3", Separator::AfterItem, Handler::Row},
    {33184, "Vantiro Biology", "Session 4: Enzyme - Effect of Enzyme Concentration", kStepL | kStepF | kStepC | kStepB,
     -1, "bio04", false, "Biology Session 4", Separator::None, Handler::Row},
    {33177, "Vantiro Biology", "Session 5: Enzyme - Effect of Substrate Concentration",
     kStepL | kStepF | kStepC | kStepB, -1, "bio05", false, "Biology Session 5", Separator::None, Handler::Row},
    {33178, "Vantiro Biology", "Session 6: Enzyme - Effect of Temperature", kStepL | kStepF | kStepC | kStepB, -1,
     "bio06", false, "Biology Session 6", Separator::AfterItem, Handler::Row},
    {33183, "Vantiro Biology", "Session 7: Identifying an Unknown Enzyme", kStepL | kStepF | kStepC | kStepB, -1,
     "bio07", false, "Biology Session 7", Separator::None, Handler::Row},
    {33182, "Vantiro Biology", "Session 8: Distinguishing Full Cream Milk from Skim Milk",
     kStepL | kStepF | kStepC | kStepB, -1, "bio08", false, "Biology Session 8", Separator::AfterItem, Handler::Row},
    {33176, "Vantiro Biology", "Session 9: Is Oxygen Given Off During Photosynthesis?", kStepF | kStepC | kStepB, -1,
     "bio09", false, "Biology Session 9", Separator::None, Handler::Row},
    {33167, "Vantiro Biology", "Session 10: Effect of Carbon Dioxide on Photosynthesis",
     kStepL | kStepF | kStepC | kStepB, -1, "bio10", false, "Biology Session 10", Separator::AfterItem, Handler::Row},
    {33168, "Vantiro Biology", "Session 11: Monitoring ECG and Heart Rate", kStepL | kStepF | kStepC | kStepB, -1,
     "bio11", false, "Biology Session 11", Separator::None, Handler::Row},
    {33169, "Vantiro Biology", "Session 12: Listening to and Measuring Heartbeat", kStepL | kStepF | kStepC | kStepB,
     -1, "bio12", false, "Biology Session 12", Separator::AfterItem, Handler::Row},
    {33170, "Vantiro Biology", "Session 13: Transpiration Through Leaves", kStepL | kStepF | kStepC | kStepB, -1,
     "bio13", false, "Biology Session 13", Separator::None, Handler::Row},
    {33171, "Vantiro Biology", "Session 14: Transpiration - Effect of Light Intensity",
     kStepL | kStepF | kStepC | kStepB, -1, "bio14", false, "Biology Session 14", Separator::AfterItem, Handler::Row},
    {33166, "Vantiro Biology", "Session 15: The Use of Oxygen During Respiration", kStepL | kStepF | kStepC | kStepB,
     -1, "bio15", false, "Biology Session 15", Separator::None, Handler::Row},
    {33173, "Vantiro Biology", "Session 16: Is Carbon Dioxide Given Off During Respiration?",
     kStepL | kStepF | kStepC | kStepB, -1, "bio16", false, "Biology Session 16", Separator::None, Handler::Row},
    {33174, "Vantiro Biology", "Session 17: Non-Germinating and Germinating Seeds", kStepL | kStepF | kStepC | kStepB,
     -1, "bio17", false, "Biology Session 17", Separator::AfterItem, Handler::Row},
    {33175, "Vantiro Biology", "Session 18: Perspiration", kStepL | kStepF | kStepC | kStepB, -1, "bio18", false,
     "Biology Session 18", Separator::None, Handler::Row},
    {33181, "Vantiro Biology", "Session 19: Effect of Huddling Together", kStepL | kStepF | kStepC | kStepB, -1,
     "bio19", false, "Biology Session 19", Separator::AfterItem, Handler::Row},
    {33180, "Vantiro Biology", "Session 20: Interdependence of Animal and Plant", kStepL | kStepF | kStepC | kStepB, -1,
     "bio20", false, "Biology Session 20", Separator::None, Handler::Row},
    {33149, "Vantiro Chemistry", "Session 1: Ionic and Covalent Compounds", kStepL | kStepF | kStepC | kStepB, -1,
     "chem01", false, "Chemistry Session 1", Separator::None, Handler::Row},
    {33150, "Vantiro Chemistry", "Session 2: Strong, Weak and Non-Electrolytes", kStepL | kStepF | kStepC | kStepB, -1,
     "chem02", false, "Chemistry Session 2", Separator::None, Handler::Row},
    {33151, "Vantiro Chemistry", "Session 3: Creating Chemical Cells", kStepL | kStepF | kStepC | kStepB, -1, "chem03",
     false, "Chemistry Session 3", Separator::None, Handler::Row},
    {33152, "Vantiro Chemistry", "Session 4: Concentration and Conductivity", kStepL | kStepF | kStepC | kStepB, -1,
     "chem04", false, "Chemistry Session 4", Separator::AfterItem, Handler::Row},
    {33153, "Vantiro Chemistry", "Session 5: Freezing and Melting", kStepL | kStepF | kStepC | kStepB, -1, "chem05",
     false, "Chemistry Session 5", Separator::None, Handler::Row},
    {33154, "Vantiro Chemistry", "Session 6: Salts in Water", kStepL | kStepF | kStepC | kStepB, -1, "chem06", false,
     "Chemistry Session 6", Separator::None, Handler::Row},
    {33155, "Vantiro Chemistry", "Session 7: Endothermic and Exothermic Reactions", kStepL | kStepF | kStepC | kStepB,
     -1, "chem07", false, "Chemistry Session 7", Separator::None, Handler::Row},
    {33156, "Vantiro Chemistry", "Session 8: Heat of Neutralization", kStepL | kStepF | kStepC | kStepB, -1, "chem08",
     false, "Chemistry Session 8", Separator::AfterItem, Handler::Row},
    {33157, "Vantiro Chemistry", "Session 9: Speed of Reaction - Surface Area", kStepL | kStepF | kStepC | kStepB, -1,
     "chem09", false, "Chemistry Session 9", Separator::None, Handler::Row},
    {33158, "Vantiro Chemistry", "Session 10: Speed of Reaction - Temperature", kStepL | kStepF | kStepC | kStepB, -1,
     "chem10", false, "Chemistry Session 10", Separator::None, Handler::Row},
    {33159, "Vantiro Chemistry", "Session 11: Speed of Reaction - Concentration", kStepL | kStepF | kStepC | kStepB, -1,
     "chem11", false, "Chemistry Session 11", Separator::AfterItem, Handler::Row},
    {33160, "Vantiro Chemistry", "Session 12: Acid or Base?", kStepL | kStepF | kStepC | kStepB, -1, "chem12", false,
     "Chemistry Session 12", Separator::None, Handler::Row},
    {33161, "Vantiro Chemistry", "Session 13: Heat on Acid", kStepL | kStepF | kStepC | kStepB, -1, "chem13", false,
     "Chemistry Session 13", Separator::AfterItem, Handler::Row},
    {33162, "Vantiro Chemistry", "Session 14: Titration using pH Sensor (1)", kStepL | kStepF | kStepC | kStepB, -1,
     "chem14", false, "Chemistry Session 14", Separator::None, Handler::Row},
    {33163, "Vantiro Chemistry", "Session 15: Titration using pH Sensor (2)", kStepL | kStepF | kStepC | kStepB, -1,
     "chem15", false, "Chemistry Session 15", Separator::None, Handler::Row},
    {33164, "Vantiro Chemistry", "Session 16: Titration using Conductivity Sensor", kStepL | kStepF | kStepC | kStepB,
     -1, "chem16", false, "Chemistry Session 16", Separator::None, Handler::Row},
    {33165, "Vantiro Chemistry", "Session 17: Colorimeter", kStepL | kStepF | kStepC | kStepB, -1, "chem17", false,
     "Chemistry Session 17", Separator::None, Handler::Row},
    {32995, nullptr, nullptr, kStepL | kStepS, 2001, nullptr, false, nullptr, Separator::None, Handler::Row},
    {32996, nullptr, nullptr, kStepL | kStepS, 2002, nullptr, false, nullptr, Separator::None, Handler::Row},
    {32997, nullptr, nullptr, kStepL | kStepS, 2003, nullptr, false, nullptr, Separator::None, Handler::Row},
    {32998, nullptr, nullptr, kStepL | kStepS, 2004, nullptr, false, nullptr, Separator::None, Handler::Row},
    {32999, nullptr, nullptr, kStepL | kStepS, 2005, nullptr, false, nullptr, Separator::None, Handler::Row},
    {33035, nullptr, nullptr, kStepL | kStepS, 4, nullptr, false, nullptr, Separator::None, Handler::Row},
    {33037, nullptr, nullptr, kStepL | kStepS, 3, nullptr, false, nullptr, Separator::None, Handler::Row},
    {33065, nullptr, nullptr, kStepL | kStepS, 5, nullptr, false, nullptr, Separator::None, Handler::Row},
    {33082, nullptr, nullptr, 0, -1, nullptr, false, nullptr, Separator::None, Handler::EModule},
    {33131, nullptr, nullptr, kStepL | kStepF | kStepB, -1, "Thermal_Default_Setting", false,
     "Default (Thermal Physics Experiment)", Separator::None, Handler::Row},
    {33386, nullptr, nullptr, kStepL | kStepF | kStepC | kStepB, -1, "chem19", false, "Chemistry Session 19",
     Separator::None, Handler::Row},
    {33387, nullptr, nullptr, kStepL | kStepF | kStepC | kStepB, -1, "chem20", false, "Chemistry Session 20",
     Separator::None, Handler::Row},
    {33388, nullptr, nullptr, kStepL | kStepF | kStepC | kStepB, -1, "chem21", false, "Chemistry Session 21",
     Separator::None, Handler::Row},
    {33389, nullptr, nullptr, kStepL | kStepF | kStepC | kStepB, -1, "chem22", false, "Chemistry Session 22",
     Separator::None, Handler::Row},
    {33324, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech01", false, "Mechanics Session 1",
     Separator::None, Handler::Row},
    {33325, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech02", false, "Mechanics Session 2",
     Separator::None, Handler::Row},
    {33326, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech03", false, "Mechanics Session 3",
     Separator::None, Handler::Row},
    {33327, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech04", false, "Mechanics Session 4",
     Separator::None, Handler::Row},
    {33328, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech05", false, "Mechanics Session 5",
     Separator::None, Handler::Row},
    {33329, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech06", false, "Mechanics Session 6",
     Separator::None, Handler::Row},
    {33330, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech07", false, "Mechanics Session 7",
     Separator::None, Handler::Row},
    {33331, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech08", false, "Mechanics Session 8",
     Separator::None, Handler::Row},
    {33332, nullptr, nullptr, kStepF | kStepC, -1, "QS-Ger-Mech\\Mech09", false, nullptr, Separator::None,
     Handler::Row},
    {33333, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech10", false, "Mechanics Session 10",
     Separator::None, Handler::Row},
    {33334, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech11", false, "Mechanics Session 11",
     Separator::None, Handler::Row},
    {33335, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech12", false, "Mechanics Session 12",
     Separator::None, Handler::Row},
    {33336, nullptr, nullptr, kStepF | kStepC | kStepB, -1, "QS-Ger-Mech\\Mech13", false, "Mechanics Session 13",
     Separator::None, Handler::Row},
};

// The first of ten consecutive command numbers, 33278 to 33287 in the table.
// RunMechanicsModuleSession subtracts this value to get the session, so the ten commands must stay
// in one unbroken run and in session order.
constexpr int kFirstMechanicsSession = 33278;
// Compared with the entries of acquisition.channelSensor after a user experiment has been loaded;
// a channel holding this number gets the drop counter set-up.
constexpr int kDropCounter = 100;
// A second sensor number that leads to the same set-up as kDropCounter. The two are tested
// together, so the first channel with either of them ends the search.
constexpr int kTitrationDropCounter = 313;

}  // namespace

// Hands out a view of the table without copying it, with the rows in table order. The table has
// static storage, so the span stays valid as long as the program runs, and its length follows from
// the array, so a new row needs no count changed here.
std::span<const QuickSettingsRow> QuickSettingsCatalogue() { return kCatalogue; }

// Returns a pointer into the constant table, or null for a command that has no row. The caller
// doesn't own the row and needn't worry about its lifetime. A row is returned whatever its handler
// is, so a caller that wants to run its steps has to look at the handler too, as
// RunQuickSettingsCommand does.
const QuickSettingsRow* FindQuickSettingsRow(int command) {
    // A linear search, because the rows stand in menu order and not in order of command number:
    // 33077 comes before 32919. If two rows had the same command, the first would win and the
    // second could not be reached this way.
    const auto found = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                    [command](const QuickSettingsRow& row) { return row.command == command; });
    // For a plain array the iterators are pointers, so the match can be returned as it is. The end
    // pointer must be turned into null here, since it points past the last row and must not be
    // read.
    return found == std::end(kCatalogue) ? nullptr : found;
}

// Builds the file name from a table stem in three steps: backslashes become forward slashes, one
// leading slash goes, and the extension is added. "\\QS-RXA-BIO\\Task 1" with logger variant 3
// gives "QS-RXA-BIO/Task 1.vq3", and with variant 5 "QS-RXA-BIO/Task 1.vq6". A null or empty stem
// gives the bare extension, so callers without a file should not ask for a name.
std::string QuickSettingsFileName(const char* stem, bool alwaysVq6, int loggerVariant) {
    // A std::string must not be built from a null pointer, and rows without a file hold a null
    // stem, so null becomes an empty string first.
    std::string name = stem ? stem : "";
    // This comes before the test for a leading slash, which looks for '/' alone. In the other
    // order a stem that starts with a backslash would keep its separator.
    std::replace(name.begin(), name.end(), '\\', '/');
    // Without its leading slash the name is a relative path; with it, it would count as a path
    // from the root. The empty test has to come first, because front() on an empty string is
    // undefined. One slash is removed, not a whole run of them.
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    // The conditional binds more loosely than || and ==, so this reads as (alwaysVq6 or variant 5)
    // ? ".vq6" : ".vq3". "Sound12", whose row sets alwaysVq6, becomes "Sound12.vq6" for every
    // variant, while "bio01" becomes "bio01.vq6" for variant 5 and "bio01.vq3" for the rest.
    // RunMechanicsModuleSession repeats the variant rule, so change both together.
    return name + (alwaysVq6 || loggerVariant == 5 ? ".vq6" : ".vq3");
}

// Runs the chosen steps in the order written here, whatever order the flags have in the table:
// reset, folder, loads, clearing, reference flag, banner. The mask arrives as uint8_t and eight
// different flags are tested, so a further flag with a bit of its own would need a wider type
// here. experiment matters only with kStepS, and fileName only with kStepF. Nothing is returned,
// so a caller can't tell from this call whether a load failed.
void RunQuickSettingsSteps(QuickSettingsCommandHost& host, uint8_t steps, int experiment, const std::string& fileName,
                           const std::string& title) {
    // Starts true so that a set-up without any load step still gets its banner. Either load can
    // turn it false and nothing sets it back, so one failure out of two is enough to suppress the
    // banner.
    bool loaded = true;
    // Puts the input source fields back to zero before the loads run, so values that a section or
    // a file sets for them afterwards are kept. Moved below the loads, this would wipe them.
    if (steps & kStepL) {
        Program().acquisition.importRuns = 0;
        Program().acquisition.usbInput = 0;
        Program().acquisition.loggerOscMode = 0;
    }
    // Turns equalization off and drops its sums together, so that sums gathered under the former
    // set-up can't be carried into a later run. This too happens before a file is loaded.
    if (steps & kStepQ) {
        Program().bufferCycle.equalizationOn = 0;
        // The empty braces assign a fresh value-initialised object, which clears the whole member
        // at once and keeps working if its size changes. The sums live in the host's run state,
        // not in Program(), so both places have to be reset.
        host.QuickSettingsRun().equalizationSums = {};
    }
    // This must stay ahead of both loads, since changing the current folder affects how relative
    // names resolve from then on. The names built from the table are relative ones.
    if (steps & kStepI) host.MakeInstallFolderCurrent();
    // The flag is tested first, so the host isn't asked to load a section when the row has none
    // and experiment is -1. A failure is noted but doesn't stop the steps that follow.
    if ((steps & kStepS) && !host.LoadQuickSettingsSection(experiment)) loaded = false;
    // Runs after the section, so where both set the same value the file has the last word. Command
    // 32811, for example, loads section 201 and then its KITE_Assignment2_1 file. The file is
    // tried even when the section failed, and a success here doesn't undo that failure in loaded.
    if ((steps & kStepF) && !host.LoadQuickSettingsFile(fileName)) loaded = false;
    // Doesn't look at loaded, so a command with this flag clears the data even when its file could
    // not be loaded. RunUserExperimentChoice differs here: it leaves the recording alone after a
    // failed load.
    if (steps & kStepC) host.ClearAllData();
    // Marks the reference check as done without running one here. Like the clearing, this doesn't
    // depend on the loads.
    if (steps & kStepR) Program().quickSettings.referenceCheckDone = 1;
    // Comes last so that the banner announces a set-up that is complete, and is skipped after a
    // failed load so that it doesn't name settings that aren't in force. The false marks a load;
    // RunUserExperimentChoice passes true after a save.
    if ((steps & kStepB) && loaded) host.ShowSettingsFileBanner(title, false);
}

// Runs a command straight from its table row. False means the command has no row or its row
// belongs to another handler, and then nothing has been changed, so the caller can go on to try
// another route. True means the command was taken care of here, not that its file was loaded: the
// step runner doesn't report failures back.
bool RunQuickSettingsCommand(QuickSettingsCommandHost& host, int command, int loggerVariant) {
    const QuickSettingsRow* row = FindQuickSettingsRow(command);
    // The null test has to stand first, because the handler is read through the pointer. Rows for
    // the user's experiments, the mechanics sessions and Handler::EModule end here, although the
    // lookup found them.
    if (!row || row->handler != Handler::Row) return false;
    // A row without a stem must get an empty name; passing its null stem on would give just ".vq3"
    // or ".vq6". Command 32919 has no stem and gets "", while 33113 gets "Thermal_S1.vq3", or
    // "Thermal_S1.vq6" for variant 5.
    const std::string fileName = row->stem ? QuickSettingsFileName(row->stem, row->alwaysVq6, loggerVariant) : "";
    // The title may be null in the table, as for command 32995, and a std::string can't be made
    // from null, hence the empty text. Such rows have no kStepB, so the empty title isn't shown.
    RunQuickSettingsSteps(host, row->steps, row->experiment, fileName, row->title ? row->title : "");
    // One command needs more than its flags can say. This part must follow the ordinary steps,
    // since the drop counter set-up works on the settings that the file has just brought in.
    if (command == kTitrationTaskCommand) {
        // The drop counter of channel 2 keeps the file's display mode and the sensor-box section.
        host.QuickSettingsRun().dropCounterKeepSetup = 1;
        // The flag is raised just around this call. It has to be set before the set-up starts and
        // taken down straight afterwards, or a later drop counter set-up for another experiment
        // would also run in the keeping mode.
        host.RunDropCounterSetup(2);
        host.QuickSettingsRun().dropCounterKeepSetup = 0;
        // A second clearing, after the set-up of channel 2, so that the experiment starts empty
        // even if that set-up left something behind. The clearing among the row's own steps came
        // too early for this.
        host.OnClearAllData();
    }
    // Reached for every Handler::Row command, including those whose section or file could not be
    // loaded.
    return true;
}

// Runs one of the ten mechanics sessions from its command number alone, without reading the table.
// File name, title and steps are worked out here and match the rows 33278 to 33287, so editing
// such a row doesn't change what runs; keep the two in step. A command outside the range does
// nothing.
void RunMechanicsModuleSession(QuickSettingsCommandHost& host, int command, int loggerVariant) {
    // The zero-based session: 33278 gives 0 and 33287 gives 9.
    const int index = command - kFirstMechanicsSession;
    // Rejects commands on both sides of the range. 33277 gives -1 and 33288 gives 10; without this
    // test the latter would ask for the file of a session 11, which the table doesn't have.
    if (index < 0 || index > 9) return;
    // Files and titles count from 1, hence the added one. Command 33280 has index 2 and becomes
    // "3". There is no zero padding: the tenth session is "10" and the first is "1", as in the
    // stems of the table.
    const std::string session = std::to_string(index + 1);
    // Command 33287 loads "Mech_Ger10.vq3", or "Mech_Ger10.vq6" for variant 5, under the title
    // "10". The -1 is a filler for the experiment number, which goes unread because kStepS is not
    // in the mask. The extension is chosen by the same variant rule as in QuickSettingsFileName.
    RunQuickSettingsSteps(host, kStepL | kStepQ | kStepF | kStepC | kStepR | kStepB, -1,
                          "Mech_Ger" + session + (loggerVariant == 5 ? ".vq6" : ".vq3"), session);
}

// Loads a user experiment when load is true and saves the current set-up as one when it is false.
// The name is used exactly as given, so the caller supplies folder and extension. The branches
// differ in when they reset the run: loading does it after the file was read successfully, saving
// does it at the start, so there the run is reset even if the save fails.
void RunUserExperimentChoice(QuickSettingsCommandHost& host, bool load, const std::string& fileName,
                             const std::string& title) {
    // Shared by both branches, because each calls it at a different moment. It captures the host
    // by reference and is used within this call alone, so the reference can't outlive the host.
    const auto resetRun = [&host] {
        // A count of zero makes the samples held so far no longer count as a recording. That is
        // why the load branch waits for a successful read before it calls this.
        Program().acquisition.sampleCount = 0;
        // Results derived from the former run go together with its samples; left in place, they
        // would be compared or added up with values from the next run.
        host.QuickSettingsRun().prevToneFrequency = {};
        host.QuickSettingsRun().equalizationSums = {};
    };
    // The load branch returns on its own, so the code after it is the save branch.
    if (load) {
        // The folder is changed before the file is opened, so a relative name is looked up from
        // the install folder. It stays changed when the load fails.
        host.MakeInstallFolderCurrent();
        // The loader's box said that the current settings stay: so does the recording.
        if (!host.LoadQuickSettingsFile(fileName)) return;
        // From here on the file is known to be loaded, so the old run can be given up. Done any
        // earlier, a failed load would cost the user the recording.
        resetRun();
        host.OnClearAllData();
        // The false tells the banner that the settings were loaded; the save branch passes true.
        // It is shown before the drop counter set-up, which may still follow.
        host.ShowSettingsFileBanner(title, false);
        // Taken after the load, so this is the display mode in force with the new settings and not
        // the one from before. It is kept because the drop counter set-up below may change the
        // mode, and is put back after the loop.
        const int displayMode = Program().display.displayMode;
        // Looks at channels 1 to 5 in order and sets up the first that has a drop counter. With
        // sensor 100 on channel 2 and 313 on channel 4, channel 2 is set up and channel 4 is left
        // alone.
        for (int channel = 1; channel <= 5; ++channel) {
            // Channels count from 1 and the array from 0, so channel 5 reads element 4. The cast
            // to size_t is harmless because the channel is at least 1 here.
            const int sensor = Program().acquisition.channelSensor[static_cast<size_t>(channel - 1)];
            if (sensor == kDropCounter || sensor == kTitrationDropCounter) {
                // Takes the channel number from 1, not the array index, just like the titration
                // command's call with channel 2. dropCounterKeepSetup isn't raised here, which is
                // why the display mode is saved and restored by hand.
                host.RunDropCounterSetup(channel);
                // One set-up per experiment: without the break a further drop counter on a later
                // channel would run the set-up again on top of the first.
                break;
            }
        }
        // The mode was kept as an int, so ToDisplayMode turns it back into what the field takes.
        // This must come after the loop. When no channel had a drop counter, it just writes back
        // the mode read above.
        Program().display.displayMode = ToDisplayMode(displayMode);
        // Drawn last, so that the view shows the restored display mode and not one that the drop
        // counter set-up left for a moment.
        host.Repaint();
        return;
    }
    // Start of the save branch. The reset comes before the save, so the document is written with a
    // sample count of zero, as a set-up without a recording.
    resetRun();
    // As for loading, a relative name has to resolve from the install folder, so that an
    // experiment saved here is found again under the same name.
    host.MakeInstallFolderCurrent();
    // Holds the meter values while the document is saved. The braces zero it, and its two rows of
    // three must match the part of meterValues that the loops below walk through.
    std::array<std::array<double, 3>, 2> kept{};
    // Moves each value out and leaves zero behind, so that the saved experiment doesn't carry the
    // readings of the moment. If meterValues[0][1] is 2.5, then kept[0][1] becomes 2.5, the save
    // finds 0.0 there, and the loop after the save puts 2.5 back.
    for (size_t row = 0; row < 2; ++row)
        for (size_t c = 0; c < 3; ++c) {
            // The copy must come before the zero on the next line; in the other order there would
            // be nothing left to restore.
            kept[row][c] = Program().files.meterValues[row][c];
            Program().files.meterValues[row][c] = 0.0;
        }
    // The result is kept instead of being acted on at once, because the meter values must go back
    // whether or not the document could be written. An early return here would leave them at zero.
    const bool saved = host.SaveDocument(fileName);
    // Runs on success and on failure alike, over the same two by three entries as the loop above.
    // If one of the two loops is resized, the other and the kept array have to follow, or some
    // readings would stay zero.
    for (size_t row = 0; row < 2; ++row)
        for (size_t c = 0; c < 3; ++c) Program().files.meterValues[row][c] = kept[row][c];
    // Shown after the readings are back, so the program is in its normal state by then. A failed
    // save shows no banner, and this function reports nothing else to its caller.
    if (saved) host.ShowSettingsFileBanner(title, true);
}
