# The set-up commands: `make demo` (vekshell alone, quickly), `make check` (every
# test) and `make bench`. Each installs what it needs and is missing.
BUILD ?= build
SAN_BUILD ?= build-asan
DEMO_BUILD ?= build-demo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The normal tree is built as it ships, so `make check` proves Release warning-free
# (the sanitizer tree keeps CMake's default, optimised with debug information).
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
# cmake --build runs make again inside this make; its "Entering directory" lines
# are noise.
MAKEFLAGS += --no-print-directory
# Configure quietly: only warnings and errors.
CONFIGURE = cmake --log-level=WARNING

.PHONY: all deps deps-demo deps-bench build build-asan build-demo check check-unit check-asan check-fuzz demo deb bench fuzz clean

all: build

deps:
	@tools/ensure-deps check

deps-demo:
	@tools/ensure-deps demo

deps-bench:
	@tools/ensure-deps bench

build: deps
	@$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVEKSHELL_WERROR=ON -DVEKSHELL_LINK_STATIC=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	@$(CONFIGURE) -S . -B $(SAN_BUILD) -DVEKSHELL_SANITIZE=ON -DVEKSHELL_WERROR=ON -DVEKSHELL_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SAN_BUILD) -j$(JOBS)

# Only what the demo runs: no tests, no benchmarks, so no GoogleTest needed.
build-demo: deps-demo
	@$(CONFIGURE) -S . -B $(DEMO_BUILD) -DVEKSHELL_TESTS=OFF -DVEKSHELL_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(DEMO_BUILD) -j$(JOBS) --target vekshell

# Every test (unit and terminal) in the normal build, again under the sanitizers,
# then a short run of every fuzz target.
check: check-unit check-asan check-fuzz

check-unit: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

check-asan: build-asan
	@cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

check-fuzz: deps
	@JOBS=$(JOBS) tools/run-fuzz 7

# Long fuzzing runs: make fuzz FUZZ_SECONDS=3600
FUZZ_SECONDS ?= 600
fuzz: deps
	@JOBS=$(JOBS) tools/run-fuzz $(FUZZ_SECONDS)

# The shell runs on a fresh copy of the demo in the demo build folder, so the source
# tree is never written and every run starts from the catalogue as shipped.
demo: build-demo
	@cmake --build $(DEMO_BUILD) --target demo_folder >/dev/null
	@cd $(DEMO_BUILD)/demo && exec ../vekshell

# The Debian package of the Release tree: $(BUILD)/vekshell_<version>_<arch>.deb.
# Its shell takes the shared libraries, so an installed shell follows their security
# updates; the other targets link it statically, which starts faster (bench/README.md).
# Switching relinks only the shell.
deb: deps
	@$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVEKSHELL_WERROR=ON -DVEKSHELL_LINK_STATIC=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@cd $(BUILD) && cpack -G DEB

bench: deps-bench
	@$(CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVEKSHELL_WERROR=ON -DVEKSHELL_LINK_STATIC=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@tools/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(DEMO_BUILD) build-fuzz
