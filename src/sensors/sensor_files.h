// Loading the sensor groups, the sensor catalogue and the sensor-set system file.
#pragma once

// Reads class.txt into the group names; false (after its message) when the file is missing.
bool LoadSensorGroups();
// Reads the catalogue of a sensor set; false (after its message) when the file is missing.
bool LoadSensorList(int sensorSet);
// Reads kpx.ini of the sensor set (silent when it is missing).
bool LoadSystemFile(int sensorSet);
