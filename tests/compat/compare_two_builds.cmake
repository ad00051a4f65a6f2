# cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DDIST_DIR=... -DWORK_DIR=... -DGENERATOR=...
#       -DBUILD_TYPE=... -DJOBS=... -P compare_two_builds.cmake
#
# Builds both modules and the panel host a second time, from a copy of the
# source tree in another folder into another build folder, and requires the
# same bytes as the build in DIST_DIR. Only those three targets are built.
# The copy and its build are removed when they match and kept for a look
# when they do not.
cmake_minimum_required(VERSION 3.20)
foreach(variable SOURCE_DIR BINARY_DIR DIST_DIR WORK_DIR GENERATOR BUILD_TYPE JOBS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "compare_two_builds.cmake: ${variable} is not set")
  endif()
endforeach()

set(deliverables Corvane.gau Brisolt.gau panelhost.exe)
set(copy_dir ${WORK_DIR}/source-copy)
set(copy_build_dir ${WORK_DIR}/build-copy)
set(copy_dist_dir ${WORK_DIR}/dist-copy)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${copy_dir})

# The source tree without its version control, build and output folders:
# every top-level entry that neither is nor holds one of them.
file(GLOB entries LIST_DIRECTORIES true ${SOURCE_DIR}/*)
foreach(entry ${entries})
  get_filename_component(name ${entry} NAME)
  if(name STREQUAL ".git")
    continue()
  endif()
  set(holds_output FALSE)
  foreach(output ${BINARY_DIR} ${DIST_DIR} ${WORK_DIR} ${SOURCE_DIR}/preview)
    string(FIND "${output}/" "${entry}/" at)
    if(at EQUAL 0)
      set(holds_output TRUE)
    endif()
  endforeach()
  if(NOT holds_output)
    file(COPY ${entry} DESTINATION ${copy_dir})
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
endfunction()

string(TIMESTAMP started "%s")
run("configuring the second build"
    ${CMAKE_COMMAND} -S ${copy_dir} -B ${copy_build_dir} -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${copy_dir}/tools/i686-w64-mingw32.cmake
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DDIST_DIR=${copy_dist_dir})
run("the second build"
    ${CMAKE_COMMAND} --build ${copy_build_dir} --parallel ${JOBS} --target Corvane Brisolt panelhost)
string(TIMESTAMP finished "%s")
math(EXPR seconds "${finished} - ${started}")
message(STATUS "second build of the modules and the host: ${seconds} s")

set(differing "")
foreach(file ${deliverables})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIST_DIR}/${file} ${copy_dist_dir}/${file}
                  RESULT_VARIABLE different)
  if(different)
    file(SIZE ${DIST_DIR}/${file} size_first)
    file(SIZE ${copy_dist_dir}/${file} size_second)
    file(SHA256 ${DIST_DIR}/${file} sum_first)
    file(SHA256 ${copy_dist_dir}/${file} sum_second)
    string(APPEND differing "\n  ${file}: ${size_first} bytes, SHA-256 ${sum_first} in ${DIST_DIR}"
                            "\n  ${file}: ${size_second} bytes, SHA-256 ${sum_second} in ${copy_dist_dir}")
  else()
    message(STATUS "${file}: the same bytes")
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "two builds of the same sources differ (the second is kept in ${WORK_DIR}):${differing}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
