# The release zip for simulator users, made by the same script as
# make release from the built modules, and its contents checked.
add_test(NAME release_contents
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DDIST_DIR=${DIST_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/release-test
    -DRELEASE_SCRIPT=${RELEASE_SCRIPT} -DREADME_TEMPLATE=${RELEASE_README_TEMPLATE}
    -P ${CMAKE_CURRENT_LIST_DIR}/release_contents.cmake)
