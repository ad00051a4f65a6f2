# cmake -DVERSION=... -DCORVANE=.../Corvane.gau -DBRISOLT=.../Brisolt.gau -DREADME_TEMPLATE=... -DLICENSE=...
#       -DOUTPUT_DIR=... -DWORK_DIR=... -P make-release.cmake
#
# Makes OUTPUT_DIR/corvane-brisolt-VERSION.zip for simulator users: one
# folder of that name holding both modules, README.txt, LICENSE.txt and
# SHA256SUMS.txt. The three texts have Windows line ends (CR LF).
#
# The zip is reproducible, as the modules are: every entry carries the same
# fixed time and permissions and nothing of the machine or the moment it was
# made (write-zip.py), so the same modules and texts give the same bytes.
cmake_minimum_required(VERSION 3.20)
foreach(variable VERSION CORVANE BRISOLT README_TEMPLATE LICENSE OUTPUT_DIR WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make-release.cmake: ${variable} is not set")
  endif()
endforeach()

set(name corvane-brisolt-${VERSION})
set(folder ${WORK_DIR}/${name})
set(archive ${OUTPUT_DIR}/${name}.zip)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${folder} ${OUTPUT_DIR})

file(COPY ${CORVANE} ${BRISOLT} DESTINATION ${folder})

set(GAUGES_VERSION ${VERSION})
configure_file(${README_TEMPLATE} ${folder}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${LICENSE} ${folder}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

# As sha256sum writes them, so that "sha256sum -c" checks them.
set(sums "")
foreach(module Corvane.gau Brisolt.gau)
  file(SHA256 ${folder}/${module} sum)
  string(APPEND sums "${sum}  ${module}\r\n")
endforeach()
file(WRITE ${folder}/SHA256SUMS.txt "${sums}")

# Debian's interpreter first: the one first on PATH may be another.
find_program(PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(PYTHON3 python3)
if(NOT PYTHON3)
  message(FATAL_ERROR "make-release.cmake: python3 is needed to write the zip")
endif()
file(REMOVE ${archive})
execute_process(
  COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/write-zip.py ${archive} ${WORK_DIR}
          ${name}/README.txt ${name}/LICENSE.txt ${name}/SHA256SUMS.txt ${name}/Corvane.gau ${name}/Brisolt.gau
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "make-release.cmake: could not write ${archive}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "Release: ${archive}")
