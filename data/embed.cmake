# Turns a player image into a C++ source file, after checking that it is the expected image:
# exactly SIZE bytes, starting with the magic "QENT".
# Called with -DINPUT= -DOUTPUT= -DSYMBOL= -DSIZE=
file(SIZE "${INPUT}" actual_size)
if(NOT actual_size EQUAL SIZE)
  message(FATAL_ERROR "${INPUT} has ${actual_size} bytes; the player image must have exactly ${SIZE}")
endif()
file(READ "${INPUT}" magic LIMIT 4)
if(NOT magic STREQUAL "QENT")
  message(FATAL_ERROR "${INPUT} does not begin with the magic \"QENT\"; it is not a player image")
endif()
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include \"model/player_images.h\"\n\n"
  "namespace imagegen {\n\n"
  "const uint8_t ${SYMBOL}[${SIZE}] = {\n  ${bytes}\n};\n\n"
  "}  // namespace imagegen\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
