# cmake -DSOURCE_DIR=... -DDIST_DIR=... -DWORK_DIR=... -DRELEASE_SCRIPT=... -DREADME_TEMPLATE=...
#       -P release_contents.cmake
#
# Makes the release zip from the built modules, as make release does, and
# checks what a simulator user gets: the zip named by the version in the
# VERSION file, one folder holding exactly the two modules as built, the
# read-me, the licence and the modules' SHA-256 sums, every text with
# Windows line ends, and both modules' version resources at that version.
# The zip is made twice, the second time a few seconds later from copies of
# the modules made then: the two must be the same bytes.
cmake_minimum_required(VERSION 3.20)
foreach(variable SOURCE_DIR DIST_DIR WORK_DIR RELEASE_SCRIPT README_TEMPLATE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "release_contents.cmake: ${variable} is not set")
  endif()
endforeach()

set(failures "")
macro(fail message)
  string(APPEND failures "\n  ${message}")
endmacro()

file(STRINGS ${SOURCE_DIR}/VERSION version LIMIT_COUNT 1)
set(name corvane-brisolt-${version})
set(out_dir ${WORK_DIR}/out)
set(extract_dir ${WORK_DIR}/extracted)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${extract_dir})

function(make_release out_dir corvane brisolt)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DVERSION=${version} -DCORVANE=${corvane} -DBRISOLT=${brisolt}
            -DREADME_TEMPLATE=${README_TEMPLATE} -DLICENSE=${SOURCE_DIR}/LICENSE
            -DOUTPUT_DIR=${out_dir} -DWORK_DIR=${WORK_DIR}/staging -P ${RELEASE_SCRIPT}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "making the release failed:\n${output}")
  endif()
endfunction()
make_release(${out_dir} ${DIST_DIR}/Corvane.gau ${DIST_DIR}/Brisolt.gau)
file(GLOB archives RELATIVE ${out_dir} ${out_dir}/*)
if(NOT archives STREQUAL "${name}.zip")
  message(FATAL_ERROR "the release made \"${archives}\", expected ${name}.zip")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${out_dir}/${name}.zip
                WORKING_DIRECTORY ${extract_dir} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${name}.zip cannot be unpacked")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${extract_dir} ${extract_dir}/*)
list(SORT files)
set(expected_files Brisolt.gau Corvane.gau LICENSE.txt README.txt SHA256SUMS.txt)
list(TRANSFORM expected_files PREPEND ${name}/)
if(NOT files STREQUAL expected_files)
  message(FATAL_ERROR "${name}.zip holds\n  ${files}\nexpected\n  ${expected_files}")
endif()
set(folder ${extract_dir}/${name})

# The modules as built, and their sums as sha256sum writes them.
set(expected_sums "")
foreach(module Corvane.gau Brisolt.gau)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIST_DIR}/${module} ${folder}/${module}
                  RESULT_VARIABLE different)
  if(different)
    fail("${module} differs from the one built")
  endif()
  file(SHA256 ${DIST_DIR}/${module} sum)
  string(APPEND expected_sums "${sum}  ${module}\r\n")
endforeach()
# (Read as hex: file(READ) gives text with its CR LF made LF.)
file(READ ${folder}/SHA256SUMS.txt sums HEX)
string(HEX "${expected_sums}" expected_sums_hex)
if(NOT sums STREQUAL expected_sums_hex)
  fail("SHA256SUMS.txt holds the bytes ${sums}, expected\n${expected_sums}")
endif()

# Every line of the texts ends in CR LF, the last one included: byte by
# byte, every CR (0d) is followed by an LF (0a), and every LF follows a CR.
foreach(text README.txt LICENSE.txt SHA256SUMS.txt)
  file(READ ${folder}/${text} content HEX)
  string(REGEX MATCHALL ".." bytes "${content}")
  set(previous "")
  set(line 1)
  foreach(byte ${bytes})
    if(previous STREQUAL "0d" AND NOT byte STREQUAL "0a")
      fail("${text}, line ${line}: a CR without an LF")
      break()
    elseif(byte STREQUAL "0a")
      if(NOT previous STREQUAL "0d")
        fail("${text}, line ${line}: an LF without a CR")
        break()
      endif()
      math(EXPR line "${line} + 1")
    endif()
    set(previous ${byte})
  endforeach()
  if(NOT previous STREQUAL "0a")
    fail("${text} does not end with CR LF")
  endif()
endforeach()

file(READ ${folder}/LICENSE.txt licence)
string(FIND "${licence}" "MIT License\n" at)
if(NOT at EQUAL 0)
  fail("LICENSE.txt is not the MIT licence")
endif()

# What a user needs to know: the version, the two modules, where they go,
# where the bug file lives, how to reset it, and the defaults.
file(READ ${folder}/README.txt readme)
foreach(phrase "Version ${version}" "Corvane.gau" "Brisolt.gau" "gauges folder" "737aspdbugs.txt"
               "working folder" "delete the file" "153, 158, 164, 200 and 240 knots" "83 mm" "100 mm")
  string(FIND "${readme}" "${phrase}" at)
  if(at EQUAL -1)
    fail("README.txt does not say \"${phrase}\"")
  endif()
endforeach()

# The version resource's fixed part (VS_FIXEDFILEINFO, signature FEEF04BD)
# holds the file and product versions as two pairs of little-endian words:
# major, minor in the first, build, revision in the second. Each 16-bit
# number is written here as its four hex digits in file order.
function(le16 number out)
  math(EXPR low "${number} % 256" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR high "${number} / 256" OUTPUT_FORMAT HEXADECIMAL)
  foreach(byte low high)
    string(SUBSTRING "${${byte}}" 2 -1 digits)
    string(LENGTH "${digits}" count)
    if(count EQUAL 1)
      set(digits "0${digits}")
    endif()
    string(TOLOWER "${digits}" ${byte})
  endforeach()
  set(${out} "${low}${high}" PARENT_SCOPE)
endfunction()
string(REPLACE "." ";" numbers ${version})
list(GET numbers 0 major)
list(GET numbers 1 minor)
list(GET numbers 2 build)
list(GET numbers 3 revision)
le16(${major} major_hex)
le16(${minor} minor_hex)
le16(${build} build_hex)
le16(${revision} revision_hex)
set(version_words "${minor_hex}${major_hex}${revision_hex}${build_hex}")
foreach(module Corvane.gau Brisolt.gau)
  file(READ ${folder}/${module} bytes HEX)
  # The signature's offset in bytes: a match of its hex digits that starts
  # at an even digit.
  set(at -1)
  set(searched 0)
  while(TRUE)
    string(SUBSTRING "${bytes}" ${searched} -1 rest)
    string(FIND "${rest}" "bd04effe" found)
    if(found EQUAL -1)
      break()
    endif()
    math(EXPR found "${searched} + ${found}")
    math(EXPR odd "${found} % 2")
    if(NOT odd)
      set(at ${found})
      break()
    endif()
    math(EXPR searched "${found} + 1")
  endwhile()
  if(at EQUAL -1)
    fail("${module} has no version resource")
    continue()
  endif()
  math(EXPR file_version "${at} + 16")  # after the signature and the structure version
  math(EXPR product_version "${at} + 32")
  string(SUBSTRING "${bytes}" ${file_version} 16 found_file_version)
  string(SUBSTRING "${bytes}" ${product_version} 16 found_product_version)
  if(NOT found_file_version STREQUAL version_words)
    fail("${module}'s file version is ${found_file_version} as stored, expected ${version_words} (${version})")
  endif()
  if(NOT found_product_version STREQUAL version_words)
    fail("${module}'s product version is ${found_product_version} as stored, expected ${version_words} (${version})")
  endif()
endforeach()

# Two seconds on (the finest step of a zip entry's time), from copies of the
# modules and texts written now, the same zip.
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 2.1)
set(copies_dir ${WORK_DIR}/copies)
file(MAKE_DIRECTORY ${copies_dir})
foreach(module Corvane.gau Brisolt.gau)
  file(REMOVE ${copies_dir}/${module})
  file(COPY_FILE ${DIST_DIR}/${module} ${copies_dir}/${module})
  file(TOUCH ${copies_dir}/${module})
endforeach()
make_release(${WORK_DIR}/again ${copies_dir}/Corvane.gau ${copies_dir}/Brisolt.gau)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${out_dir}/${name}.zip ${WORK_DIR}/again/${name}.zip
                RESULT_VARIABLE different)
if(different)
  fail("${name}.zip made again two seconds later differs: the zip carries the time or place it was made")
endif()

if(failures)
  message(FATAL_ERROR "the release is not as it should be:${failures}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "${name}.zip: ${files}")
