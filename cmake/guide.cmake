# The guide F1 opens: docs/guide.md as one HTML page, OUT_DIR/talven.html, with the
# pictures it shows beside it, for the desktop build and the page alike.
#   talven_guide(ROOT OUT_DIR) also sets TALVEN_GUIDE_PICTURES: the pictures' names.
function(talven_guide root out_dir)
  set(guide ${root}/docs/guide.md)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${guide})
  file(READ ${guide} text)
  # A picture is named as "](NAME.png)"; the list holds "(NAME.png)", without the bracket
  # that would keep CMake from splitting it.
  string(REGEX MATCHALL "\\]\\([A-Za-z0-9_.-]+\\.(png|svg)\\)" links "${text}")
  string(REPLACE "]" "" links "${links}")
  set(names "")
  set(files "")
  foreach(link ${links})
    string(REGEX REPLACE "^\\((.*)\\)$" "\\1" name "${link}")
    list(APPEND names ${name})
    list(APPEND files ${root}/docs/${name})
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(REMOVE_DUPLICATES files)
  add_custom_command(
    OUTPUT ${out_dir}/talven.html
    COMMAND ${root}/tools/make_guide.sh ${guide} ${out_dir}
    DEPENDS ${guide} ${root}/tools/make_guide.sh ${files}
    VERBATIM)
  add_custom_target(talven-guide ALL DEPENDS ${out_dir}/talven.html)
  set(TALVEN_GUIDE_PICTURES ${names} PARENT_SCOPE)
endfunction()
