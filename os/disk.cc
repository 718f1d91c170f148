/*
 * Swaps the current disk through one plain pointer; nested DiskInUse objects must end in reverse
 * order.
 */
#include "os/disk.h"

namespace imagegen::os {

namespace {

Disk systemDisk;
Disk* diskInUse = &systemDisk;

}  // namespace

Disk& CurrentDisk() { return *diskInUse; }

DiskInUse::DiskInUse(Disk& disk) : previous_(diskInUse) { diskInUse = &disk; }

DiskInUse::~DiskInUse() { diskInUse = previous_; }

}  // namespace imagegen::os
