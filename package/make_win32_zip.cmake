# cmake -DSOURCE=... -DOUT=... -DVERSION=... -DDLL=... -DFAST_FLOAT_LICENSE=... -DLICENSE_FOLDERS=...
#       -P make_win32_zip.cmake
# Packs the Windows release OUT/tarnsplit-VERSION-win32.zip.
if(NOT EXISTS "${FAST_FLOAT_LICENSE}")
  message(FATAL_ERROR "fast_float's licence (copyright, LICENSE) was not found in: ${LICENSE_FOLDERS}")
endif()
set(name tarnsplit-${VERSION}-win32)
set(stage ${OUT}/stage-win32/${name})
file(REMOVE_RECURSE ${OUT}/stage-win32)
file(MAKE_DIRECTORY ${stage})
file(COPY ${DLL} ${SOURCE}/host/octave/tarnsplit.m ${SOURCE}/LICENSE DESTINATION ${stage})
# A plain-text readme for Windows users, with Windows line ends.
configure_file(${SOURCE}/package/win32/README.txt ${stage}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${FAST_FLOAT_LICENSE} ${stage}/LICENSE-fast_float COPYONLY)
file(REMOVE ${OUT}/${name}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${name}.zip --format=zip ${name}
                WORKING_DIRECTORY ${OUT}/stage-win32 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not pack ${name}.zip")
endif()
file(REMOVE_RECURSE ${OUT}/stage-win32)
