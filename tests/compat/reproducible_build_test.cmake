# Two builds of the same sources in different folders give the same bytes:
# both modules and the panel host are built again from a copy of the source
# tree (only those targets, two jobs) and compared with the ones in DIST_DIR.
add_test(NAME reproducible_build
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${CMAKE_BINARY_DIR} -DDIST_DIR=${DIST_DIR}
    -DWORK_DIR=${CMAKE_BINARY_DIR}/reproducible-build "-DGENERATOR=${CMAKE_GENERATOR}"
    -DBUILD_TYPE=${CMAKE_BUILD_TYPE} -DJOBS=2
    -P ${CMAKE_CURRENT_LIST_DIR}/compare_two_builds.cmake)
set_tests_properties(reproducible_build PROPERTIES TIMEOUT 900)
