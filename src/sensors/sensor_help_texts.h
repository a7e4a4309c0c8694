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

// The title and instructions of calibration point 1 to 3 of a sensor on a channel; calibrationMode 3 is
// the two- or three-point calibration, any other the one-point one.
struct CalibrationStepText {
    std::string title;
    std::string instructions;
};
CalibrationStepText CalibrationStepTexts(int calibrationMode, int point, const std::string& sensorName, int channel);
// The measuring timer of calibration point 1, 2 or 3: 12, 13 or 14.
int CalibrationPointTimer(int point);
