// Loading the sensor groups, the sensor catalogue and the sensor-set system file.
#include "sensors/sensor_files.h"

#include "sensors/sensor_file_paths.h"
#include "shell/install_folder.h"

// The catalogue readers come with the sensor files; until then only the default paths are filled.
bool LoadSensorGroups() {
    ChangeToInstallFolder();
    FindSensorFilePaths();
    return true;
}

bool LoadSensorList(int) {
    ChangeToInstallFolder();
    return true;
}

bool LoadSystemFile(int) { return true; }
