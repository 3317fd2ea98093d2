# cmake -DSOURCE=... -DOUT=... -DVERSION=... -DDATE=... -DX86_32_FLAGS=... -DFAST_FLOAT=...
#       -DFAST_FLOAT_LICENSE=... -DLICENSE_FOLDERS=... -DMODULE_FILES=a|b|... -P make_octave_package.cmake
# Lays out the Octave package tarnsplit-VERSION in Octave's own layout and
# packs it as OUT/tarnsplit-VERSION.tar.gz.
if(NOT EXISTS "${FAST_FLOAT_LICENSE}")
  message(FATAL_ERROR "fast_float's licence (copyright, LICENSE) was not found in: ${LICENSE_FOLDERS}")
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
configure_file(${SOURCE}/README.md ${stage}/doc/README.md COPYONLY)

string(REPLACE "|" ";" module_files "${MODULE_FILES}")
set(TARNSPLIT_X86_32_FLAGS ${X86_32_FLAGS})
configure_file(${SOURCE}/package/octave/Makefile.in ${stage}/src/Makefile @ONLY)
file(COPY ${SOURCE}/package/octave/FILES ${module_files} DESTINATION ${stage}/src)
file(COPY ${FAST_FLOAT}/fast_float DESTINATION ${stage}/src)
configure_file(${FAST_FLOAT_LICENSE} ${stage}/src/fast_float/LICENSE COPYONLY)

file(REMOVE ${OUT}/${name}.tar.gz)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${OUT}/${name}.tar.gz ${name}
                WORKING_DIRECTORY ${OUT}/stage RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not pack ${name}.tar.gz")
endif()
file(REMOVE_RECURSE ${OUT}/stage)
