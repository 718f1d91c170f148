# Turns a player firmware file into a C++ source file, after checking that it is that firmware:
# exactly SIZE bytes, beginning with the LEADING bytes (hexadecimal).
# Called with -DINPUT= -DOUTPUT= -DSYMBOL= -DSIZE= -DLEADING=
if(NOT EXISTS "${INPUT}" OR IS_DIRECTORY "${INPUT}")
  message(FATAL_ERROR "${INPUT} is not there; the folder must hold the player firmware file")
endif()
file(SIZE "${INPUT}" actual_size)
if(NOT actual_size EQUAL SIZE)
  message(FATAL_ERROR "${INPUT} has ${actual_size} bytes; the player firmware has exactly ${SIZE}")
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${LEADING}" leading_digits)
string(SUBSTRING "${hex}" 0 ${leading_digits} found)
if(NOT found STREQUAL LEADING)
  message(FATAL_ERROR "${INPUT} begins with ${found}, but the player firmware begins with ${LEADING}")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include \"model/built_in_firmware.h\"\n\n"
  "namespace imagegen {\n\n"
  "namespace {\n"
  "const uint8_t kBytes[${SIZE}] = {\n  ${bytes}\n};\n"
  "}  // namespace\n\n"
  "const BuiltInFirmwareBytes ${SYMBOL}{kBytes, ${SIZE}};\n\n"
  "}  // namespace imagegen\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
