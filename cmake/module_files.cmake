# The module's files, named once: the rule's library, the Octave module built
# by mkoctfile and the Octave package (whose own Makefile compiles every
# source it carries) all take them from here.
set(TARNSPLIT_PARSE_SOURCES
  ${PROJECT_SOURCE_DIR}/parse/count_values.cpp ${PROJECT_SOURCE_DIR}/parse/parse_values.cpp
  ${PROJECT_SOURCE_DIR}/parse/walk_by_branches.cpp ${PROJECT_SOURCE_DIR}/parse/walk_by_windows.cpp
  ${PROJECT_SOURCE_DIR}/parse/long_number.cpp ${PROJECT_SOURCE_DIR}/parse/nan_payload.cpp
  ${PROJECT_SOURCE_DIR}/parse/list_pieces.cpp ${PROJECT_SOURCE_DIR}/parse/threads.cpp)
set(TARNSPLIT_MODULE_SOURCES ${PROJECT_SOURCE_DIR}/host/mex_function.cpp ${TARNSPLIT_PARSE_SOURCES})
set(TARNSPLIT_MODULE_HEADERS
  ${PROJECT_SOURCE_DIR}/host/host_api.h ${PROJECT_SOURCE_DIR}/parse/number_list.h
  ${PROJECT_SOURCE_DIR}/parse/token_value.h ${PROJECT_SOURCE_DIR}/parse/long_number.h
  ${PROJECT_SOURCE_DIR}/parse/nan_payload.h ${PROJECT_SOURCE_DIR}/parse/comma_count.h
  ${PROJECT_SOURCE_DIR}/parse/threads.h ${PROJECT_SOURCE_DIR}/parse/list_walks.h ${PROJECT_SOURCE_DIR}/parse/skip_commas.h)

# The table rule, for tarnread (the Octave function only: not in the DLL).
set(TARNSPLIT_TABLE_SOURCES
  ${PROJECT_SOURCE_DIR}/parse/table_scan.cpp ${PROJECT_SOURCE_DIR}/parse/table_read.cpp)
set(TARNSPLIT_TABLE_HEADERS ${PROJECT_SOURCE_DIR}/parse/table.h ${PROJECT_SOURCE_DIR}/parse/table_field.h
  ${PROJECT_SOURCE_DIR}/parse/table_scanner.h)
