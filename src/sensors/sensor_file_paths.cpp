// The default program folder and the paths of the sensor group and catalogue files in it.
#include "sensors/sensor_file_paths.h"

#include "platform/user_folders.h"
#include "shell/globals_acquisition.h"

std::string g_ClassFilePath;
std::string g_SensorsFilePath;

void FindSensorFilePaths() {
    g_InstallFolder = platform::ProgramFolderPath(g_LoggerVariant).string();
    g_ClassFilePath = g_InstallFolder + "class.txt";
    g_SensorsFilePath = g_InstallFolder + "sensors.txt";
}
