# The served panel in a real headless Chromium (Debian's chromium and
# chromedriver, driven by python3-selenium) by a Linux-side Python program;
# panelhost serve runs under Wine in the tests' prefix. It needs no display,
# and every server it starts listens on a port the system picks, so it
# shares nothing with the other tests.
add_test(NAME browser_test COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/browser_test.py
  ${DIST_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(browser_test PROPERTIES TIMEOUT 300 ENVIRONMENT
  "TEST_RUN_ROOT=${TEST_RUN_ROOT};WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;WINEARCH=win32")

# The server against hostile requests, WebSocket clients past its limits and
# stalled connections, from the Linux side: raw sockets that send the
# hostile bytes, Debian's python3-websocket and a headless Chromium.
add_test(NAME serve_hostile_test COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/hostile_test.py
  ${DIST_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(serve_hostile_test PROPERTIES TIMEOUT 600 ENVIRONMENT
  "TEST_RUN_ROOT=${TEST_RUN_ROOT};WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;WINEARCH=win32")
