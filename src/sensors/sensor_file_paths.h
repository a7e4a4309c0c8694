// The default program folder and the paths of the sensor group and catalogue files in it.
#pragma once

#include <string>

extern std::string g_ClassFilePath;    // class.txt of the default program folder
extern std::string g_SensorsFilePath;  // sensors.txt of the default program folder

// Fills g_InstallFolder (ending with a separator) with the default program folder of this build
// variant, and the default class.txt and sensors.txt paths beside it.
void FindSensorFilePaths();
