# The two set-up commands: `make demo` and `make check`. Both install what is missing.
BUILD ?= build
SAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps build build-asan check check-unit check-asan check-fuzz demo bench fuzz clean

all: build

deps:
	@tools/ensure-deps

build: deps
	cmake -S . -B $(BUILD) -DVEKSHELL_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(SAN_BUILD) -DVEKSHELL_SANITIZE=ON -DVEKSHELL_WERROR=ON -DVEKSHELL_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(SAN_BUILD) -j$(JOBS)

# Every test (unit and terminal) in the normal build, again under the sanitizers,
# then a short run of every fuzz target.
check: check-unit check-asan check-fuzz

check-unit: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

check-asan: build-asan
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

check-fuzz: deps
	@tools/run-fuzz 7

# Long fuzzing runs: make fuzz FUZZ_SECONDS=3600
FUZZ_SECONDS ?= 600
fuzz: deps
	@tools/run-fuzz $(FUZZ_SECONDS)

demo: build
	cd examples/demo && exec ../../$(BUILD)/vekshell

bench: build
	@tools/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-fuzz
