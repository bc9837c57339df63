# Two commands do all the set-up on a fresh Debian 12 machine:
#   make play   installs what is missing, builds and runs the game
#   make test   installs what is missing, builds and runs every test
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The sanitizer builds: asserts on, -O1 (the long bot cases run several
# times faster than at -O0, fifteen times under the thread sanitizer),
# line tables only (all a report's stack needs), and only what the tests
# use. Under the address sanitizer the test files themselves build at -O0
# (tests/CMakeLists.txt).
# They share the default build's own libav and libcurl (made once per
# version; see scripts/build-module-lib.sh).
SANITIZER_FLAGS ?= -DCMAKE_BUILD_TYPE=Debug -DHOUNDLINE_BENCH=OFF -DHOUNDLINE_TOOLS=OFF \
  -DHOUNDLINE_LIB_CACHE=$(CURDIR)/$(BUILD)/lib-cache
ASAN_CXX_FLAGS ?= -O1 -g1
TSAN_CXX_FLAGS ?= -O1 -g1

.PHONY: play test build deps bench sanitize tsan reliability clean screenshots web web-check serve-web web-test web-bench

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	@scripts/play.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests again under the address and undefined-behaviour sanitizers.
sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja $(SANITIZER_FLAGS) "-DCMAKE_CXX_FLAGS_DEBUG=$(ASAN_CXX_FLAGS)" -DHOUNDLINE_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The tests again under the thread and undefined-behaviour sanitizers
# (worker threads: scene bakes, ad network events, and the main thread's
# dispatcher); a race or undefined-behaviour report fails the test that
# caused it.
tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja $(SANITIZER_FLAGS) "-DCMAKE_CXX_FLAGS_DEBUG=$(TSAN_CXX_FLAGS)" -DHOUNDLINE_TSAN=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/scripts/tsan.supp" ctest --output-on-failure -j $(JOBS)

# The look-over set of pictures (menus, garage, grid, every hand-over, a
# chase, results; English and German; the menus in the phone layout) into
# $(BUILD)/screenshots.
screenshots: build
	@scripts/screenshots.sh $(BUILD)

# The kill and power-cut harnesses at full size (RELIABILITY_RUNS of each);
# a few minutes, so not part of `make test` beyond its short runs.
RELIABILITY_RUNS ?= 1000
reliability: build
	scripts/reliability/kill-test.sh $(BUILD) $(RELIABILITY_RUNS) $(JOBS)
	scripts/reliability/power-cut-test.sh $(BUILD) $(RELIABILITY_RUNS) $(JOBS)

# The browser build with emscripten: build-web/houndline.html (and its .js,
# .wasm, .data) and build-web/houndline-node.js, the command-line game under
# Node. Libraries are built once per version into $(HOUNDLINE_WEB_CACHE)
# (build-web/cache unless set: point it at another checkout's to share).
web:
	@scripts/install-deps.sh scripts/debian-packages-web.txt
	JOBS=$(JOBS) scripts/web/make-web.sh

# The Node build prints what the desktop build prints (every scenario and
# both autoplay runs), and how fast it runs beside it.
web-check: web build
	JOBS=$(JOBS) scripts/web/identity-check.sh $(BUILD) build-web

# Serves build-web/ (made first when missing) on this machine and its
# network: http://localhost:$(PORT)/ here; HTTPS=1 for a phone on the same
# network (see the README).
PORT ?= 8080
serve-web:
	@[ -f build-web/houndline.html ] || $(MAKE) web
	python3 scripts/web/serve.py --dir build-web --port $(PORT) $(if $(HTTPS),--https)

# The browser's driver (puppeteer-core, for Debian's Chromium; it downloads
# no browser of its own).
node_modules/.package-lock.json: package.json package-lock.json
	@scripts/install-deps.sh scripts/debian-packages-web.txt
	@command -v npm >/dev/null 2>&1 || scripts/install-deps.sh scripts/debian-packages-npm.txt
	PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error

# The page in headless Chromium as a landscape phone with touch; pictures in
# build-web/screenshots.
web-test: web node_modules/.package-lock.json
	node --test --test-concurrency=1 tests/web/

# The Node build's speed against the desktop's (ROUNDS, CORES); mission
# frames in the browser against native ones, the page's start with a warm
# cache, and memory over a long autopilot run (WEB_BENCH_MINUTES).
web-bench: web build node_modules/.package-lock.json
	bench/web/node-ratio.sh $(BUILD) build-web
	node bench/web/browser-ratios.mjs $(BUILD)

bench: build
	$(BUILD)/bench/houndline_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
