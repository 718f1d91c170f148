# The program's icon, drawn once as packaging/imagegen.svg and turned into the PNG sizes of the
# hicolor icon theme and a Windows .ico at build time.
#   IMAGEGEN_ICON_DIR   where the made files are
#   IMAGEGEN_ICON_SIZES the PNG sizes; each is ${IMAGEGEN_ICON_DIR}/imagegen-SIZE.png
#   IMAGEGEN_ICON_ICO   the .ico (16, 24, 32, 48 and 256 pixels)
#   target imagegen_icons makes them all

# The names first, so that every directory that includes this file knows them; the commands that
# make the files only once.
set(IMAGEGEN_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/imagegen.svg)
set(IMAGEGEN_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(IMAGEGEN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(IMAGEGEN_ICON_ICO ${IMAGEGEN_ICON_DIR}/imagegen.ico)
include_guard(GLOBAL)

find_program(RSVG_CONVERT rsvg-convert)
find_program(ICOTOOL icotool)
if(NOT RSVG_CONVERT OR NOT ICOTOOL)
  message(FATAL_ERROR "The window's icon needs rsvg-convert and icotool: "
                      "run scripts/install_packages.sh librsvg2-bin icoutils")
endif()

set(icon_pngs "")
foreach(size IN LISTS IMAGEGEN_ICON_SIZES)
  set(png ${IMAGEGEN_ICON_DIR}/imagegen-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${IMAGEGEN_ICON_DIR}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${IMAGEGEN_ICON_SVG}
    DEPENDS ${IMAGEGEN_ICON_SVG}
    COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()

# The 256 px picture stays PNG-compressed inside the .ico, as Windows expects it.
set(ico_inputs "")
foreach(size 16 24 32 48)
  list(APPEND ico_inputs ${IMAGEGEN_ICON_DIR}/imagegen-${size}.png)
endforeach()
add_custom_command(OUTPUT ${IMAGEGEN_ICON_ICO}
  COMMAND ${ICOTOOL} --create --output=${IMAGEGEN_ICON_ICO} ${ico_inputs}
          --raw=${IMAGEGEN_ICON_DIR}/imagegen-256.png
  DEPENDS ${icon_pngs}
  COMMENT "Making the Windows icon" VERBATIM)

add_custom_target(imagegen_icons ALL DEPENDS ${icon_pngs} ${IMAGEGEN_ICON_ICO})
