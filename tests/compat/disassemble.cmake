# cmake -DOBJDUMP=... -DMODULE=... -DLISTING=... -P disassemble.cmake
# Writes the listing of MODULE's code, one instruction a line, no raw bytes.
get_filename_component(listing_dir ${LISTING} DIRECTORY)
file(MAKE_DIRECTORY ${listing_dir})
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${MODULE}
                OUTPUT_FILE ${LISTING}.part RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${MODULE}: ${result}")
endif()
file(RENAME ${LISTING}.part ${LISTING})
