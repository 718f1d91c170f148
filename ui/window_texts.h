// The window's fixed texts.
#pragma once

#include "imagegen_version.h"

namespace imagegen::ui {

// Being inline, this and the texts below are one object each, however many files include the
// header. They are char arrays, so joining two with + needs a std::string on one side, as
// About1Click does.
inline constexpr char kWindowCaption[] =
    "KT5428B/KT5428C Pre-Programmed Player Image File Generator";
// The part before the bar is the text shown, the part after it the file pattern.
inline constexpr char kSaveFilter[] = "Binary File (data area only)|*.img";
inline constexpr char kOpenFilter[] = "Rom Image Files|*.img";
// Ends in .img so that it matches the pattern in kSaveFilter.
inline constexpr char kFirstImageName[] = "kt5428.img";
inline constexpr char kWriteWithoutBootCode[] = "Write the image without boot code?";
inline constexpr char kFileInfoHint[] = "Click on file to get file info";

// The pieces join into one literal at compile time, which works only while IMAGEGEN_VERSION is
// itself a string literal. The file limit is plain text here, so changing a limit elsewhere does
// not update it.
inline constexpr char kStatusLine[] =
    "v" IMAGEGEN_VERSION
    ", max 10000 files, \u00a9 2026 the Image Generator developers, free software. "
    "Always creates a FAT32 filesystem, regardless of size. Always 1 cluster = 1 sector.";

// Every line ends with a carriage return; the first one is empty.
inline constexpr char kAboutText[] =
    "\r"
    "KT5428B Pre-Programmed Player Image Generator\r"
    "\r"
    "This software makes a binary image, that contains the boot code and Ogg Vorbis files,\r"
    "which can be preprogrammed to a nand flash or an SPI flash/eeprom\r"
    "before soldering using a memory programmer.\r"
    "\r"
    "SPI flash/eeprom: burn the image file with any SPI memory programmer.\r"
    "Nand flash: burn the copy with spare areas (*_with_spare.img) with the nand burner,\r"
    "a utility that runs on the KT5428 development board.\r"
    "\r"
    "USB connectivity is impossible or limited with preprogrammed players.\r"
    "\r"
    "Image Generator " IMAGEGEN_VERSION
    ", free software (MIT license) by the Image Generator developers.\r"
    "Questions and fixes: see the README that comes with the program.\r";

}  // namespace imagegen::ui
