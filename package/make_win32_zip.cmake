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
file(COPY ${DLL} ${SOURCE}/LICENSE DESTINATION ${stage})
# tarnsplit.m, but for its paragraph on reading files, which names tarnread
# and the package's README: the zip carries neither.
file(READ ${SOURCE}/host/octave/tarnsplit.m help)
string(FIND "${help}" "## To read a table file" from)
string(SUBSTRING "${help}" ${from} -1 rest)
string(FIND "${rest}" "## @end example\n##\n" to)
if(from EQUAL -1 OR to EQUAL -1)
  message(FATAL_ERROR "tarnsplit.m: the paragraph on reading files was not found")
endif()
string(LENGTH "## @end example\n##\n" tail)
math(EXPR to "${to} + ${tail}")
string(SUBSTRING "${help}" 0 ${from} before)
string(SUBSTRING "${rest}" ${to} -1 after)
string(REPLACE "## @seealso{tarnread}\n" "" after "${after}")
file(WRITE ${stage}/tarnsplit.m "${before}## To read a file, read it into a text and split that.  README.txt beside\n## this file says what the module does.\n##\n${after}")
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
