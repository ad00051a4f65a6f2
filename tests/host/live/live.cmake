# The live tests: the feed library, the panel flown on it, panelhost run
# --live and the window with --live, against the real FlightGear.
#
# tools/fgfs-live starts fgfs once for every test that needs it (the fixture
# "flightgear": the project's four-engine aircraft in the air over
# Keflavik, engines running) and stops it after them. Its run folder keeps
# fgfs's HOME, so the navigation-data cache it builds on its first start is
# reused by the next `make test`. If FlightGear is missing or does not
# start, live_fgfs_start fails and says why, and the tests that need it are
# not run: `make test` fails, it does not skip.
#
# The tests take turns on the one aircraft (they move its throttles and its
# target speed): a resource lock keeps them from running at the same time.
# Each test of host_live_tests and host_cli_live_tests starts JSBSim's flight
# again from its initial conditions first (flightgear::start_level_flight),
# so that they pass in any order.
# The window's live test stops fgfs in flight and starts it again, so it
# comes last.
set(FGFS_RUN_DIR ${CMAKE_BINARY_DIR}/live-fgfs)
set(live_test_programs host_live_tests host_session_tests host_cli_live_tests)
foreach(program ${live_test_programs})
  target_compile_definitions(${program} PRIVATE FGFS_RUN_DIR="${WINE_BUILD_DIR}/live-fgfs")
endforeach()
target_link_libraries(host_live_tests PRIVATE panelhost_live)

add_test(NAME live_fgfs_start COMMAND bash ${CMAKE_SOURCE_DIR}/tools/fgfs-live start ${FGFS_RUN_DIR}
  --fg-aircraft=${CMAKE_SOURCE_DIR}/examples/aircraft --aircraft=fourjet
  --airport=BIKF --in-air --altitude=8000 --vc=250 --heading=280 --prop:/sim/presets/running=true)
# A start that succeeds says only that fgfs is ready: no complaint of a tool
# it runs (a log read before it was made) on the way.
set_tests_properties(live_fgfs_start PROPERTIES FIXTURES_SETUP flightgear TIMEOUT 300
  FAIL_REGULAR_EXPRESSION "No such file or directory|grep: |tail: ")
add_test(NAME live_fgfs_stop COMMAND bash ${CMAKE_SOURCE_DIR}/tools/fgfs-live stop ${FGFS_RUN_DIR})
set_tests_properties(live_fgfs_stop PROPERTIES FIXTURES_CLEANUP flightgear)
set_tests_properties(${live_test_programs} PROPERTIES FIXTURES_REQUIRED flightgear RESOURCE_LOCK flightgear)

# The panel served to a headless Chromium on FlightGear: a click through the
# page on the command bug sets FlightGear's target speed.
add_test(NAME browser_live_test COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/host/serve/browser_test.py
  ${DIST_DIR} ${CMAKE_BINARY_DIR} --live ${FGFS_RUN_DIR})
set_tests_properties(browser_live_test PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED flightgear RESOURCE_LOCK flightgear
  ENVIRONMENT
  "TEST_RUN_ROOT=${TEST_RUN_ROOT};WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;WINEARCH=win32")

# The window flown on FlightGear, under Xvfb, by a Linux-side script: it
# clicks the command bug, stops fgfs in flight and starts it again.
add_test(NAME window_live_test COMMAND bash ${CMAKE_SOURCE_DIR}/tests/host/window/window_live_test.sh
  ${DIST_DIR} ${CMAKE_BINARY_DIR} ${FGFS_RUN_DIR})
set_tests_properties(window_live_test PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED flightgear RESOURCE_LOCK "flightgear;window_wineprefix"
  DEPENDS "${live_test_programs};browser_live_test" ENVIRONMENT
  "TEST_RUN_ROOT=${TEST_RUN_ROOT};WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;WINEARCH=win32")

# The session's tests on the stand-in property server (a link cut at a
# chosen moment, answers FlightGear would not give) share it with the feed's.
target_sources(host_session_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/host/live/stand_in_server.cpp)
target_include_directories(host_session_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/host/live)
