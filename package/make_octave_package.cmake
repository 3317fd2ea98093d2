# cmake -DSOURCE=... -DOUT=... -DVERSION=... -DDATE=... -DX86_32_FLAGS=... -DFAST_FLOAT=...
#       -DFAST_FLOAT_LICENSE=... -DLICENSE_FOLDERS=... -DFMT=... -DFMT_LICENSE=...
#       -DMODULE_FILES=a|b|... -P make_octave_package.cmake
# Lays out the Octave package tarnsplit-VERSION in Octave's own layout and
# packs it as OUT/tarnsplit-VERSION.tar.gz.
if(NOT EXISTS "${FAST_FLOAT_LICENSE}")
  message(FATAL_ERROR "fast_float's licence (copyright, LICENSE) was not found in: ${LICENSE_FOLDERS}")
endif()
if(NOT EXISTS "${FMT_LICENSE}")
  message(FATAL_ERROR "{fmt}'s licence (copyright, LICENSE) was not found in /usr/share/doc/libfmt-dev or ${FMT}/fmt")
endif()
set(name tarnsplit-${VERSION})
set(stage ${OUT}/stage/${name})
file(REMOVE_RECURSE ${OUT}/stage)
file(MAKE_DIRECTORY ${stage}/src)

set(PROJECT_VERSION ${VERSION})
set(TARNSPLIT_RELEASE_DATE ${DATE})
configure_file(${SOURCE}/package/octave/DESCRIPTION.in ${stage}/DESCRIPTION @ONLY)
file(COPY ${SOURCE}/package/octave/INDEX ${SOURCE}/package/octave/NEWS ${SOURCE}/package/octave/post_install.m
     DESTINATION ${stage})
configure_file(${SOURCE}/LICENSE ${stage}/COPYING COPYONLY)
# pkg installs doc/ with the package: the README's file recipes among it.
# Its chart goes beside it, and its link is made to point there.
file(READ ${SOURCE}/README.md readme)
string(REPLACE "](doc/" "](" readme "${readme}")
file(WRITE ${stage}/doc/README.md "${readme}")
file(GLOB charts ${SOURCE}/doc/*.png)
if(charts)
  file(COPY ${charts} DESTINATION ${stage}/doc)
endif()

string(REPLACE "|" ";" module_files "${MODULE_FILES}")
string(REPLACE "|" " " SHARED_SOURCES "${SHARED_SOURCES}")
string(REPLACE "|" " " LIST_SOURCES "${LIST_SOURCES}")
string(REPLACE "|" " " TABLE_SOURCES "${TABLE_SOURCES}")
string(REPLACE "|" " " WRITE_SOURCES "${WRITE_SOURCES}")
string(REPLACE "|" " " SHEET_SOURCES "${SHEET_SOURCES}")
string(REPLACE "|" " " SHEET_WRITE_SOURCES "${SHEET_WRITE_SOURCES}")
string(REPLACE "|" " " XLS_SOURCES "${XLS_SOURCES}")
set(TARNSPLIT_X86_32_FLAGS ${X86_32_FLAGS})
configure_file(${SOURCE}/package/octave/Makefile.in ${stage}/src/Makefile @ONLY)
file(COPY ${SOURCE}/package/octave/FILES ${module_files} DESTINATION ${stage}/src)
# tarnsplit.oct carries its help, made from tarnsplit.m.
execute_process(COMMAND ${CMAKE_COMMAND} -DM_FILE=${SOURCE}/host/octave/tarnsplit.m -DOUT=${stage}/src/tarnsplit_help.h
                        -P ${SOURCE}/cmake/help_text.cmake RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not make tarnsplit's help header")
endif()
# tarnread.m and tarnwrite.m are ordinary functions: pkg installs inst/ as it is.
file(COPY ${SOURCE}/host/octave/tarnread.m ${SOURCE}/host/octave/tarnwrite.m DESTINATION ${stage}/inst)
# The other host's file calls, in a folder that PKG_ADD puts on the path
# where Octave has none of its own.
file(COPY ${SOURCE}/host/octave/PKG_ADD ${SOURCE}/host/octave/PKG_DEL ${SOURCE}/host/octave/file_calls
     DESTINATION ${stage}/inst)
file(COPY ${FAST_FLOAT}/fast_float DESTINATION ${stage}/src)
configure_file(${FAST_FLOAT_LICENSE} ${stage}/src/fast_float/LICENSE COPYONLY)
# {fmt}, header-only: the three headers the writer's Dragonbox needs.
file(COPY ${FMT}/fmt/core.h ${FMT}/fmt/format.h ${FMT}/fmt/format-inl.h DESTINATION ${stage}/src/fmt)
configure_file(${FMT_LICENSE} ${stage}/src/fmt/LICENSE COPYONLY)

file(REMOVE ${OUT}/${name}.tar.gz)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${OUT}/${name}.tar.gz ${name}
                WORKING_DIRECTORY ${OUT}/stage RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not pack ${name}.tar.gz")
endif()
file(REMOVE_RECURSE ${OUT}/stage)
