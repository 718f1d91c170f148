// A build without player firmware: the user gives it at run time.
#include "model/built_in_firmware.h"

namespace imagegen {

const BuiltInFirmwareBytes kBuiltInSpiFirmware;
const BuiltInFirmwareBytes kBuiltInNandFirmware;

}  // namespace imagegen
