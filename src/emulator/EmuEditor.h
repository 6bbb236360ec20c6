// Model side of the add-virtual-device dialog: the device types that can be emulated.
#pragma once

#include "EmuData.h"

#include <vector>

// Device types of "DeviceListVX5.ini" whose stack can be built for at least one interface.
void LoadDeviceTypes(std::vector<CEmuData>& list);
