# The module's files, named once: the rules' libraries, the Octave modules
# built by mkoctfile and the Octave package (whose own Makefile compiles
# every source it carries) all take them from here. Each rule has its folder
# under parse/; a module compiles only the rules it calls.
set(parse ${PROJECT_SOURCE_DIR}/parse)

# The number conversion both rules share.
set(TARNSPLIT_NUMBER_SOURCES ${parse}/number/long_number.cpp ${parse}/number/nan_payload.cpp)
set(TARNSPLIT_NUMBER_HEADERS ${parse}/number/read_number.h ${parse}/number/field_number.h ${parse}/number/long_number.h ${parse}/number/nan_payload.h)
# Work split across threads within one call.
set(TARNSPLIT_PARALLEL_SOURCES ${parse}/parallel/threads.cpp)
set(TARNSPLIT_PARALLEL_HEADERS ${parse}/parallel/threads.h)
# The number-list rule: tarnsplit.
set(TARNSPLIT_LIST_SOURCES
  ${parse}/list/count_values.cpp ${parse}/list/parse_values.cpp ${parse}/list/walk_by_branches.cpp ${parse}/list/walk_last_token.cpp
  ${parse}/list/walk_by_windows.cpp ${parse}/list/list_pieces.cpp)
set(TARNSPLIT_LIST_HEADERS
  ${parse}/list/number_list.h ${parse}/list/list_token.h ${parse}/list/comma_count.h ${parse}/list/list_walks.h
  ${parse}/list/skip_commas.h)
# UTF-8 made from other encodings' characters (header only).
set(TARNSPLIT_TEXT_HEADERS ${parse}/text/utf8.h)
# The date rule: ISO dates in the table's fields (header only).
set(TARNSPLIT_DATE_HEADERS ${parse}/date/iso_date.h ${parse}/date/date_layout.h ${parse}/date/date_text.h ${parse}/date/serial_day.h)
# The table rule: tarnread (the Octave function only: not in the DLL).
set(TARNSPLIT_DETECT_SOURCES ${parse}/table/detect/detect_sample.cpp ${parse}/table/detect/delimiter_vote.cpp
  ${parse}/table/detect/number_marks.cpp ${parse}/table/detect/comment_lines.cpp ${parse}/table/detect/header_block.cpp)
set(TARNSPLIT_DETECT_HEADERS ${parse}/table/detect/detect_sample.h ${parse}/table/detect/delimiter_vote.h
  ${parse}/table/detect/number_marks.h ${parse}/table/detect/comment_lines.h ${parse}/table/detect/header_block.h)
set(TARNSPLIT_TABLE_SOURCES ${TARNSPLIT_DETECT_SOURCES} ${parse}/table/detect.cpp ${parse}/table/table_options.cpp ${parse}/table/table_scan.cpp ${parse}/table/table_read.cpp)
set(TARNSPLIT_TABLE_HEADERS ${parse}/table/detect.h ${parse}/table/table.h ${parse}/table/sep_line.h ${parse}/table/record_grammar.h ${parse}/table/table_field.h ${parse}/table/fixed_width.h
  ${parse}/table/table_scanner.h ${TARNSPLIT_DETECT_HEADERS} ${TARNSPLIT_DATE_HEADERS} ${TARNSPLIT_TEXT_HEADERS})
# The table writer: tarnwrite (the Octave function only).
set(TARNSPLIT_WRITE_SOURCES ${parse}/write/number_text.cpp ${parse}/write/write_options.cpp ${parse}/write/write_table.cpp
  ${parse}/write/append_style.cpp)
set(TARNSPLIT_WRITE_HEADERS ${parse}/write/number_text.h ${parse}/write/integer_text.h ${parse}/write/sixteen_digits.h
    ${parse}/write/write_table.h ${parse}/write/quote_rule.h ${parse}/write/append_style.h)

# The spreadsheet rule: workbooks in their zip container (on zlib).
# Its writer alone (tarnwrite's workbooks): a new workbook streamed out.
set(TARNSPLIT_SHEET_WRITE_SOURCES ${parse}/sheet/zip_writer.cpp ${parse}/sheet/text_escape.cpp
  ${parse}/sheet/workbook_parts.cpp ${parse}/sheet/sheet_xml.cpp ${parse}/sheet/workbook_cells.cpp ${parse}/sheet/workbook_writer.cpp
  ${parse}/sheet/sheet_merge.cpp ${parse}/sheet/part_edit.cpp ${parse}/sheet/workbook_update.cpp
  ${parse}/sheet/zip_archive.cpp ${parse}/sheet/entry_stream.cpp ${parse}/sheet/xml_reader.cpp ${parse}/sheet/workbook.cpp)
set(TARNSPLIT_SHEET_SOURCES
  ${parse}/sheet/styles.cpp ${parse}/sheet/rich_text.cpp ${parse}/sheet/sheet_scan.cpp
  ${parse}/sheet/sheet_read.cpp ${parse}/sheet/sheet_text.cpp
  ${parse}/sheet/ods_values.cpp ${parse}/sheet/ods_text.cpp ${parse}/sheet/ods_scan.cpp ${parse}/sheet/ods_read.cpp
  ${TARNSPLIT_SHEET_WRITE_SOURCES})
set(TARNSPLIT_SHEET_HEADERS ${parse}/sheet/sheet_status.h ${parse}/sheet/zip_archive.h ${parse}/sheet/entry_stream.h
  ${parse}/sheet/xml_reader.h ${parse}/sheet/xml_value.h ${parse}/sheet/styles.h ${parse}/sheet/rich_text.h ${parse}/sheet/workbook.h
  ${parse}/sheet/cell_ref.h ${parse}/sheet/cell_range.h ${parse}/sheet/sheet_scan.h ${parse}/sheet/sheet_read.h
  ${parse}/sheet/sheet_text.h
  ${parse}/sheet/ods_values.h ${parse}/sheet/ods_text.h ${parse}/sheet/ods_scan.h ${parse}/sheet/ods_read.h
  ${parse}/sheet/zip_format.h ${parse}/sheet/zip_writer.h ${parse}/sheet/text_escape.h ${parse}/sheet/workbook_parts.h ${parse}/sheet/sheet_xml.h
  ${parse}/sheet/workbook_writer.h ${parse}/sheet/workbook_cells.h ${parse}/sheet/sheet_merge.h ${parse}/sheet/part_edit.h
  ${parse}/sheet/workbook_update.h)
# Binary workbooks (.xls), on libfreexl: compiled only where it is found.
set(TARNSPLIT_XLS_SOURCES ${parse}/sheet/xls_read.cpp)
set(TARNSPLIT_XLS_HEADERS ${parse}/sheet/xls_read.h)

# What each module compiles: the list rule for mexFunction (the DLL, the
# test host) and for tarnsplit.oct (Octave's own function), the table rule
# for __tarnread__.oct, the writer for __tarnwrite__.oct.
set(TARNSPLIT_SHARED_SOURCES ${TARNSPLIT_NUMBER_SOURCES} ${TARNSPLIT_PARALLEL_SOURCES})
set(TARNSPLIT_SHARED_HEADERS ${TARNSPLIT_NUMBER_HEADERS} ${TARNSPLIT_PARALLEL_HEADERS})
set(TARNSPLIT_MODULE_SOURCES ${PROJECT_SOURCE_DIR}/host/mex_function.cpp ${TARNSPLIT_LIST_SOURCES} ${TARNSPLIT_SHARED_SOURCES})
set(TARNSPLIT_MODULE_HEADERS ${PROJECT_SOURCE_DIR}/host/host_api.h ${TARNSPLIT_LIST_HEADERS} ${TARNSPLIT_SHARED_HEADERS})
set(TARNSPLIT_TARNREAD_SOURCES ${TARNSPLIT_TABLE_SOURCES} ${TARNSPLIT_SHARED_SOURCES})
# Workbooks read by tarnread: the spreadsheet rule, and the writer's shortest
# digits, in which a sheet's cells become the table rule's text. On zlib.
set(TARNSPLIT_TARNREAD_SHEET_SOURCES ${TARNSPLIT_SHEET_SOURCES} ${parse}/write/number_text.cpp)
set(octave_host ${PROJECT_SOURCE_DIR}/host/octave)
# The platform layer (host/octave/platform/): files on POSIX and on
# Windows, one side compiled by each system; the package's src/ holds it
# flat beside the rest.
set(platform ${octave_host}/platform)
set(TARNSPLIT_PLATFORM_WINDOWS_HEADERS ${platform}/utf16_names.h ${platform}/windows_names.h ${platform}/windows_errors.h)
set(TARNSPLIT_PLATFORM_READ_HEADERS ${platform}/file_stamp.h ${platform}/file_source_posix.h ${platform}/file_source_windows.h
  ${TARNSPLIT_PLATFORM_WINDOWS_HEADERS})
set(TARNSPLIT_PLATFORM_WRITE_HEADERS ${platform}/file_target_common.h ${platform}/file_target_posix.h ${platform}/file_target_windows.h
  ${platform}/background_close.h ${platform}/path_exists.h ${TARNSPLIT_PLATFORM_WINDOWS_HEADERS})
set(TARNSPLIT_OCTAVE_SHARED_HEADERS ${octave_host}/octave_interrupt.h ${octave_host}/octave_values.h
  ${octave_host}/result_matrix.h ${octave_host}/huge_pages.h)
set(TARNSPLIT_OCT_SOURCES ${octave_host}/tarnsplit_oct.cc ${TARNSPLIT_LIST_SOURCES} ${TARNSPLIT_SHARED_SOURCES})
set(TARNSPLIT_OCT_HEADERS ${TARNSPLIT_LIST_HEADERS} ${TARNSPLIT_SHARED_HEADERS} ${TARNSPLIT_OCTAVE_SHARED_HEADERS})
set(TARNSPLIT_TARNREAD_HEADERS ${octave_host}/file_source.h ${TARNSPLIT_PLATFORM_READ_HEADERS} ${octave_host}/sheet_source.h ${octave_host}/tarnread_options.h ${octave_host}/encoding_names.h ${octave_host}/text_decoder.h ${octave_host}/code_page_decoder.h ${octave_host}/code_page_decoder_iconv.h ${octave_host}/code_page_decoder_windows.h ${octave_host}/decoded_source.h
  ${octave_host}/text_output.h ${octave_host}/shared_values.h ${TARNSPLIT_OCTAVE_SHARED_HEADERS}
  ${TARNSPLIT_TABLE_HEADERS})
# The writer asks the table rule how a text reads back, and how the
# records of a file appended to are written.
set(TARNSPLIT_TARNWRITE_SOURCES ${TARNSPLIT_WRITE_SOURCES} ${TARNSPLIT_TABLE_SOURCES} ${TARNSPLIT_SHARED_SOURCES})
# Workbooks (on zlib) by the spreadsheet rule's writer, and the file source
# an existing file is read through: a workbook written into, or a text
# file appended to.
set(TARNSPLIT_TARNWRITE_HEADERS ${octave_host}/file_target.h ${TARNSPLIT_PLATFORM_WRITE_HEADERS}
  ${octave_host}/file_source.h ${TARNSPLIT_PLATFORM_READ_HEADERS} ${TARNSPLIT_OCTAVE_SHARED_HEADERS} ${TARNSPLIT_WRITE_HEADERS}
  ${TARNSPLIT_TABLE_HEADERS} ${TARNSPLIT_SHARED_HEADERS} ${TARNSPLIT_SHEET_HEADERS})
# The include folders of every rule, for builds outside CMake's targets.
set(TARNSPLIT_PARSE_INCLUDE_DIRS ${parse}/number ${parse}/parallel ${parse}/list ${parse}/date ${parse}/table ${parse}/table/detect ${parse}/write ${parse}/text ${parse}/sheet)
unset(parse)
unset(octave_host)
unset(platform)
