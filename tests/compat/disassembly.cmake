# compat_tests reads a disassembly of each built module: objdump lists every
# instruction of the code, and the test checks them against the i686 set.
if(NOT CMAKE_OBJDUMP)
  find_program(CMAKE_OBJDUMP NAMES i686-w64-mingw32-objdump REQUIRED)
endif()

set(disassembly_dir ${CMAKE_BINARY_DIR}/disassembly)
set(listings)
foreach(module Corvane Brisolt)
  set(listing ${disassembly_dir}/${module}.txt)
  add_custom_command(OUTPUT ${listing}
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DMODULE=$<TARGET_FILE:${module}>
            -DLISTING=${listing} -P ${CMAKE_CURRENT_LIST_DIR}/disassemble.cmake
    DEPENDS ${module} ${CMAKE_CURRENT_LIST_DIR}/disassemble.cmake
    COMMENT "Disassembling ${module}.gau"
    VERBATIM)
  list(APPEND listings ${listing})
endforeach()
add_custom_target(module_disassembly DEPENDS ${listings})
add_dependencies(compat_tests module_disassembly)
target_compile_definitions(compat_tests PRIVATE DISASSEMBLY_DIR="${WINE_BUILD_DIR}/disassembly")
