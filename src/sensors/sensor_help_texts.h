// The help paragraphs of the sensor dialogs: sensor groups, own sensors and calibration by sensor category.
#pragma once

#include <string>

// "About Sensor Group", with or without its last paragraph (the one that names Change Group Name).
std::string SensorGroupHelpText(bool withChangeGroupName);
// The worked example of the "Define Sensor" dialog.
std::string DefineSensorHelpText();
// "Calibration Information" for a sensor category; calibrationMode 3 is the two- or three-point
// calibration, 1 and 2 one-point ones; any other mode, or a category without a procedure, gives "".
std::string CalibrationHelpText(int category, int calibrationMode);
