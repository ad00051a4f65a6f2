# make          install what is missing, build both modules and the panel host into dist/
# make test     the same, then install FlightGear (for the live tests) and
#               Chromium (for the browser tests) and run
#               every test under Wine
# make preview  the same, then render the gauges to images in preview/
# make artwork  redraw the committed bitmaps (needs Cairo; installs it)
# make bench    the same as make, then measure what the gauges cost, and the
#               panel served to browsers on a live FlightGear (installs
#               FlightGear and Chromium as make test does; see README)
# make release  the same as make, then the zip for simulator users in dist/

BUILD_DIR  ?= build
JOBS       ?= $(shell nproc)
TOOLCHAIN  := tools/i686-w64-mingw32.cmake

export WINEPREFIX       := $(abspath $(BUILD_DIR))/wineprefix
export WINEDEBUG        := -all
export WINEDLLOVERRIDES := mscoree,mshtml=
export WINEARCH         := win32

DEPS_STAMP   := $(BUILD_DIR)/.deps-installed
PREFIX_STAMP := $(BUILD_DIR)/.wineprefix-ready

.PHONY: all build test preview artwork bench release clean

all: build

$(DEPS_STAMP): tools/install-deps
	tools/install-deps
	@mkdir -p $(BUILD_DIR) && touch $@

$(PREFIX_STAMP): $(DEPS_STAMP) tools/make-wineprefix
	tools/make-wineprefix
	@touch $@

$(BUILD_DIR)/CMakeCache.txt: $(DEPS_STAMP)
	cmake -S . -B $(BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=$(TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD_DIR)/CMakeCache.txt $(PREFIX_STAMP)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The live tests fly the real FlightGear: only `make test` installs it (about
# 1.3 GB to download), never a plain `make`.
test: build
	tools/install-deps --live --browser
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

preview: build
	tools/render-preview

artwork:
	tools/make-artwork

bench: build
	tools/install-deps --live --browser
	cd $(BUILD_DIR) && wine tools/bench/bench.exe $(abspath dist/Corvane.gau) $(abspath dist/Brisolt.gau) \
	  --flight $(abspath examples/fourjet-live.flight)
	/usr/bin/python3 tools/bench/serve-bench $(abspath dist) $(abspath $(BUILD_DIR))

release: build
	cmake --build $(BUILD_DIR) --target release

clean:
	rm -rf $(BUILD_DIR) dist preview
