# Copies the static library INPUT to OUTPUT with every global symbol it defines given PREFIX,
# in its definitions and in its own references to them: cmake -DNM=... -DOBJCOPY=...
# -DINPUT=... -DOUTPUT=... -DPREFIX=... -P rename_symbols.cmake
execute_process(COMMAND ${NM} --defined-only --extern-only --format=posix ${INPUT}
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} cannot list ${INPUT}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(map "")
foreach(line IN LISTS lines)
  # "name T value size"; member headers end in ':'.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_.$]*) [TDRBCVWG] ")
    string(APPEND map "${CMAKE_MATCH_1} ${PREFIX}${CMAKE_MATCH_1}\n")
    # MinGW reaches a variable through a pointer stub, .refptr.NAME, which the linker keeps once
    # for the whole program: unrenamed, another library's stub would lead to its own NAME.
    string(APPEND map ".refptr.${CMAKE_MATCH_1} .refptr.${PREFIX}${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(map STREQUAL "")
  message(FATAL_ERROR "${INPUT} defines no symbols")
endif()
file(WRITE ${OUTPUT}.map "${map}")
execute_process(COMMAND ${OBJCOPY} --redefine-syms=${OUTPUT}.map ${INPUT} ${OUTPUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJCOPY} cannot rename the symbols of ${INPUT}")
endif()
