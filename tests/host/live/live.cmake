# The live feed's test program: the feed library, and the real FlightGear.
#
# tools/fgfs-live starts fgfs once for every test that needs it (the fixture
# "flightgear": the project's four-engine aircraft in the air over
# Keflavik, engines running) and stops it after them. Its run folder keeps
# fgfs's HOME, so the navigation-data cache it builds on its first start is
# reused by the next `make test`. If FlightGear is missing or does not
# start, live_fgfs_start fails and says why, and the tests that need it are
# not run: `make test` fails, it does not skip.
set(FGFS_RUN_DIR ${CMAKE_BINARY_DIR}/live-fgfs)
target_link_libraries(host_live_tests PRIVATE panelhost_live)
target_compile_definitions(host_live_tests PRIVATE FGFS_RUN_DIR="Z:${FGFS_RUN_DIR}")

add_test(NAME live_fgfs_start COMMAND bash ${CMAKE_SOURCE_DIR}/tools/fgfs-live start ${FGFS_RUN_DIR}
  --fg-aircraft=${CMAKE_SOURCE_DIR}/examples/aircraft --aircraft=fourjet
  --airport=BIKF --in-air --altitude=8000 --vc=250 --heading=280 --prop:/sim/presets/running=true)
set_tests_properties(live_fgfs_start PROPERTIES FIXTURES_SETUP flightgear TIMEOUT 300)
add_test(NAME live_fgfs_stop COMMAND bash ${CMAKE_SOURCE_DIR}/tools/fgfs-live stop ${FGFS_RUN_DIR})
set_tests_properties(live_fgfs_stop PROPERTIES FIXTURES_CLEANUP flightgear)
set_tests_properties(host_live_tests PROPERTIES FIXTURES_REQUIRED flightgear)
