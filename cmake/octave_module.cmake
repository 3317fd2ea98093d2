# octave_module(TARGET OUTPUT CXXFLAGS LDFLAGS SOURCES... [-lLIB...]): builds the Octave
# module OUTPUT with Octave's own mkoctfile, which brings Octave's headers
# and link flags: a .mex file (the mex interface, mexFunction) or an .oct
# file (Octave's own functions). Hidden visibility keeps every symbol but
# the entry inside the module (see host/host_api.h).
find_program(MKOCTFILE mkoctfile REQUIRED)

function(octave_module target output cxxflags ldflags)
  # Libraries (-lz) go after the sources, where the linker wants them.
  set(sources)
  set(libraries)
  foreach(item ${ARGN})
    if(item MATCHES "^-l")
      list(APPEND libraries ${item})
    else()
      list(APPEND sources ${item})
    endif()
  endforeach()
  set(objects ${CMAKE_CURRENT_BINARY_DIR}/${target})
  get_filename_component(folder ${output} DIRECTORY)
  if(output MATCHES "\\.mex$")
    set(kind --mex -DTARNSPLIT_OCTAVE_HOST)
  else()
    set(kind)
  endif()
  set(include_flags)
  foreach(folder_of_rule ${TARNSPLIT_PARSE_INCLUDE_DIRS})
    list(APPEND include_flags -I${folder_of_rule})
  endforeach()
  file(MAKE_DIRECTORY ${objects} ${folder})
  # The version scripts come in through the link flags: a changed one relinks.
  file(GLOB version_scripts ${PROJECT_SOURCE_DIR}/host/octave/*.map)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E env "CXXFLAGS=${cxxflags} -fvisibility=hidden -fvisibility-inlines-hidden -D_FILE_OFFSET_BITS=64"
            "LDFLAGS=${ldflags}"
            ${MKOCTFILE} ${kind}
            -I${PROJECT_SOURCE_DIR}/host -I${PROJECT_SOURCE_DIR}/host/octave/platform ${include_flags} -I${FAST_FLOAT_INCLUDE_DIR} -I${FMT_INCLUDE_DIR}
            -o ${output} ${sources} ${libraries}
    DEPENDS ${sources} ${TARNSPLIT_MODULE_HEADERS} ${TARNSPLIT_OCT_HEADERS} ${TARNSPLIT_TARNREAD_HEADERS}
            ${TARNSPLIT_TARNWRITE_HEADERS} ${version_scripts}
            ${TARNSPLIT_GENERATED_HEADERS}
    WORKING_DIRECTORY ${objects}
    COMMENT "Building the Octave module ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
