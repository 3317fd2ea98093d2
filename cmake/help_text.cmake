# cmake -DM_FILE=f.m -DOUT=f_help.h -P help_text.cmake
#
# The help of an Octave function file - its first block of ## comment lines,
# with the ## taken off, as Octave itself reads it - as a C++ string constant
# kHelpText. An .oct function carries its help in the module, where Octave
# looks for it (only a .mex module gets it from the .m file beside it): so
# the .m file stays the one place the help is written.
file(READ "${M_FILE}" text)
set(help "")
while("${text}" MATCHES "^##")
  string(FIND "${text}" "\n" end)
  if(end EQUAL -1)
    string(LENGTH "${text}" end)
  endif()
  math(EXPR length "${end} - 2")
  string(SUBSTRING "${text}" 2 ${length} line)
  string(APPEND help "${line}\n")
  math(EXPR next "${end} + 1")
  string(LENGTH "${text}" size)
  if(next GREATER size)
    set(text "")
  else()
    string(SUBSTRING "${text}" ${next} -1 text)
  endif()
endwhile()
if(help STREQUAL "")
  message(FATAL_ERROR "${M_FILE} begins with no ## help block")
endif()
if("${help}" MATCHES "\\)help_text\"")
  message(FATAL_ERROR "${M_FILE}: the help holds the string's end marker")
endif()
get_filename_component(name "${M_FILE}" NAME)
file(WRITE "${OUT}.new" "// The help of ${name}, made from it by cmake/help_text.cmake: not to be edited.\n"
  "static const char kHelpText[] = R\"help_text(${help})help_text\";\n")
# Written only when changed, so that the module is not rebuilt for nothing.
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
