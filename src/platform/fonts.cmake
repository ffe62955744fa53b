# fonts.cmake: the fonts the program holds in itself, converted at build time from
# Debian's console fonts (console-setup-linux) and Hershey fonts (hershey-fonts-data)
# by tools/fontgen.cpp. Sets TALVEN_FONT_SOURCES to the generated source.
set(TALVEN_CONSOLE_FONTS /usr/share/consolefonts)
set(TALVEN_HERSHEY_FONTS /usr/share/hershey-fonts)
set(TALVEN_PSF_NAMES FullGreek-VGA8 FullGreek-VGA14)
# The Hershey faces, in fontgen's order: Gothic, Small, Sans-serif, Triplex.
set(TALVEN_HERSHEY_FILES
    ${TALVEN_HERSHEY_FONTS}/gothiceng.jhf
    ${TALVEN_HERSHEY_FONTS}/rowmans.jhf
    ${TALVEN_HERSHEY_FONTS}/futural.jhf
    ${TALVEN_HERSHEY_FONTS}/rowmant.jhf)

foreach(file ${TALVEN_HERSHEY_FILES})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Font file ${file} is missing: install the Debian package "
                        "hershey-fonts-data (`make deps` does).")
  endif()
endforeach()

set(TALVEN_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${TALVEN_FONT_DIR})
set(TALVEN_PSF_FILES)
foreach(name ${TALVEN_PSF_NAMES})
  set(gz ${TALVEN_CONSOLE_FONTS}/${name}.psf.gz)
  if(NOT EXISTS ${gz})
    message(FATAL_ERROR "Font file ${gz} is missing: install the Debian package "
                        "console-setup-linux (`make deps` does).")
  endif()
  add_custom_command(
    OUTPUT ${TALVEN_FONT_DIR}/${name}.psf
    COMMAND sh -c "gzip -dc '${gz}' > '${TALVEN_FONT_DIR}/${name}.psf'"
    DEPENDS ${gz}
    COMMENT "Unpacking ${name}"
    VERBATIM)
  list(APPEND TALVEN_PSF_FILES ${TALVEN_FONT_DIR}/${name}.psf)
endforeach()

# The converter runs on the build machine; it shares the code page table with the program.
# A cross build (the web page) brings one built for the build machine instead.
if(NOT TARGET talven-fontgen)
  add_executable(talven-fontgen tools/fontgen.cpp src/platform/cp737.cpp)
  target_include_directories(talven-fontgen PRIVATE src)
endif()

add_custom_command(
  OUTPUT ${TALVEN_FONT_DIR}/fonts.cpp
  COMMAND talven-fontgen ${TALVEN_FONT_DIR}/fonts.cpp ${TALVEN_PSF_FILES} ${TALVEN_HERSHEY_FILES}
  DEPENDS talven-fontgen ${TALVEN_PSF_FILES} ${TALVEN_HERSHEY_FILES}
  COMMENT "Converting the fonts"
  VERBATIM)
set(TALVEN_FONT_SOURCES ${TALVEN_FONT_DIR}/fonts.cpp)
