# The generated version header, for the command line and the window: `imagegen_version.h`.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/imagegen_version.h @ONLY)
add_library(imagegen_version INTERFACE)
target_include_directories(imagegen_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
