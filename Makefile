# Thin wrappers around CMake. `make run` and `make check` are the two commands of the README.
JOBS ?= $(shell nproc)
# Where `make install` puts the programs; DESTDIR, when set, is prepended to every path.
PREFIX ?= /usr/local
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build run check test test-wm test-asan test-tsan bench fuzz install package format clean

all: build

build:
	@scripts/deps.sh build
	cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)

# Only the programs that scripts/run.sh starts (and what they link), not the tests and
# benchmarks: a first `make run` shows the window as soon as those are built.
RUN_PROGRAMS = vantrel-preferences vantrel-dock bescript

run:
	@scripts/deps.sh run
	cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target $(RUN_PROGRAMS)
	scripts/run.sh

# The whole suite, the X server tests again under a window manager, the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the messaging tests under
# ThreadSanitizer (loopers are threads). The sanitizer builds have the kits' debug checks on
# (DEBUG, see CMakeLists.txt): a programming error there stops the test that makes it.
check:
	@scripts/deps.sh check
	$(MAKE) test test-wm test-asan test-tsan

test:
	cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)
	scripts/with-display.sh ctest --test-dir build --output-on-failure -j $(JOBS)

test-wm:
	cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)
	scripts/with-display.sh --window-manager ctest --test-dir build --output-on-failure -L x11

test-asan:
	cmake -S . -B build-asan $(CMAKE_FLAGS) -DBE_SANITIZE=address,undefined >/dev/null
	cmake --build build-asan -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
		scripts/with-display.sh ctest --test-dir build-asan --output-on-failure -j $(JOBS)

test-tsan:
	cmake -S . -B build-tsan $(CMAKE_FLAGS) -DBE_SANITIZE=thread >/dev/null
	cmake --build build-tsan -j $(JOBS)
	TSAN_OPTIONS=suppressions=$(CURDIR)/scripts/tsan.supp \
		ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -L messaging

bench:
	@scripts/deps.sh bench
	cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)
	scripts/bench.sh build

fuzz:
	@scripts/deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBE_FUZZ=ON >/dev/null
	cmake --build build-fuzz -j $(JOBS)
	scripts/fuzz.sh build-fuzz $${FUZZ_SECONDS:-60}

install: build
	DESTDIR=$(DESTDIR) cmake --install build --prefix $(PREFIX)

# build/vantrel_VERSION_ARCH.deb, installing under /usr.
package: build
	@scripts/deps.sh package
	cd build && cpack -G DEB

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-tsan build-fuzz
