# The two commands of the README: `make demo` and `make test`. Both install what is
# missing first, so they work on a fresh Debian machine.
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release
JOBS ?= $(shell nproc)
export QT_QPA_PLATFORM ?= offscreen
export QTWEBENGINE_CHROMIUM_FLAGS ?= --no-sandbox

.PHONY: all deps configure build test demo bench fuzz asan format clean

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	./scripts/demo $(BUILD)

# The Debian package (build/folioweaver_VERSION_ARCH.deb): `apt install ./build/folioweaver_*.deb`.
package: build
	cd $(BUILD) && cpack

bench: build
	./scripts/bench $(BUILD)

# libFuzzer targets, built with clang in their own tree; FUZZ_SECONDS per target.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	    -DFW_FUZZ=ON -DFW_TESTS=OFF -DFW_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target $$(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$$//')
	./scripts/fuzz build-fuzz $(FUZZ_SECONDS)

# The tests built with the address and undefined-behaviour sanitizers (gcc), in their own
# tree (the window module linked with them as the program is); slow, so run it before
# merging rather than at every change. Every report fails
# its test. sanitizers/lsan.supp suppresses leaks of the browser engine's and fontconfig's
# own memory, never ours. The engine's code also deletes objects through a pointer of
# the wrong size, which the sanitizer cannot suppress by library: the suites that start
# the engine (label "...-engine") run in a second pass with that one check off.
# ASAN_CMAKE_FLAGS adds configure options (e.g. -DCMAKE_CXX_COMPILER_LAUNCHER=ccache).
ASAN_BUILD ?= build-asan
ASAN_CMAKE_FLAGS ?=
SANITIZE = -fsanitize=address,undefined -fno-omit-frame-pointer
# gcc's maybe-uninitialized analysis gives false alarms in code built with the sanitizers.
SANITIZE_WARNINGS = -Wno-maybe-uninitialized
ASAN_RUN = detect_leaks=1:abort_on_error=1
SANITIZER_ENV = LSAN_OPTIONS=suppressions=$(CURDIR)/sanitizers/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFW_BENCH=OFF \
	    -DCMAKE_CXX_FLAGS="$(SANITIZE) $(SANITIZE_WARNINGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" -DCMAKE_MODULE_LINKER_FLAGS="$(SANITIZE)" \
	    $(ASAN_CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=$(ASAN_RUN) $(SANITIZER_ENV) \
	    ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE engine
	ASAN_OPTIONS=$(ASAN_RUN):new_delete_type_mismatch=0 $(SANITIZER_ENV) \
	    ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L engine

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) build-fuzz $(ASAN_BUILD)
