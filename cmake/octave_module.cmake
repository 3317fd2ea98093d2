# octave_module(TARGET OUTPUT CXXFLAGS LDFLAGS SOURCES...): builds the Octave
# module OUTPUT (a .mex file) with Octave's own mkoctfile, which brings
# Octave's headers and link flags. Hidden visibility keeps every symbol but
# mexFunction inside the module (see host/host_api.h).
find_program(MKOCTFILE mkoctfile REQUIRED)

function(octave_module target output cxxflags ldflags)
  set(sources ${ARGN})
  set(objects ${CMAKE_CURRENT_BINARY_DIR}/${target})
  get_filename_component(folder ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${objects} ${folder})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E env "CXXFLAGS=${cxxflags} -fvisibility=hidden -fvisibility-inlines-hidden"
            "LDFLAGS=${ldflags}"
            ${MKOCTFILE} --mex -DTARNSPLIT_OCTAVE_HOST
            -I${PROJECT_SOURCE_DIR}/host -I${PROJECT_SOURCE_DIR}/parse -I${FAST_FLOAT_INCLUDE_DIR}
            -o ${output} ${sources}
    DEPENDS ${sources} ${TARNSPLIT_MODULE_HEADERS}
    WORKING_DIRECTORY ${objects}
    COMMENT "Building the Octave module ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
