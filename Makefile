# TALLYVOL build.  `make` builds, `make run` starts TALLYVOL on its sample data,
# `make test` builds and runs every test (then the sanitizer build in CI).
BUILD     ?= build
SANBUILD  ?= build-sanitize
FUZZBUILD ?= build-fuzz
FUZZ_TIME ?= 180
FUZZ_JOBS ?= 4
CMAKE_ARGS ?=
JOBS      ?= $(shell nproc)

# Packages needed to build and run (command:package).
BUILD_PACKAGES = cmake:cmake ninja:ninja-build g++:g++ \
                 /usr/include/gtest/gtest.h:libgtest-dev \
                 /usr/include/benchmark/benchmark.h:libbenchmark-dev \
                 pkg-config:pkgconf \
                 /usr/include/archive.h:libarchive-dev \
                 /usr/include/cdio/iso9660.h:libiso9660-dev
# Further packages the end-to-end tests drive.
TEST_PACKAGES  = tmux:tmux faketime:faketime mdir:mtools \
                 bsdtar:libarchive-tools lsar:unar xorriso:xorriso isoinfo:genisoimage \
                 7z:p7zip-full gcab:gcab /usr/bin/identify:imagemagick

.PHONY: all build run test test-unit sanitize bench packages test-packages fuzz-packages \
        fuzz-build fuzz fuzz-smoke clean format

all: build

packages:
	@scripts/ensure-packages $(BUILD_PACKAGES)

test-packages: fuzz-packages
	@scripts/ensure-packages $(TEST_PACKAGES)

# clang and its fuzzing runtime, for the fuzz targets of tests/fuzz.
fuzz-packages:
	@scripts/ensure-packages clang:clang
	@scripts/ensure-packages "$$(clang -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a:libclang-rt-dev"

build: packages
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The sample catalogue and configuration are copied into the build folder first,
# so that saving them there leaves the repository alone.
run: build
	@mkdir -p $(BUILD)/run && cp samples/SAMPLE.CNF samples/SAMPLE.DIR $(BUILD)/run/
	cd $(BUILD)/run && ../tallyvol --drive 'A=$(CURDIR)/samples/*.img' SAMPLE.CNF SAMPLE.DIR

test: build test-packages
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests built with the address and undefined-behaviour sanitizers.
sanitize: packages test-packages
	@cmake -S . -B $(SANBUILD) -G Ninja -DTV_SANITIZE=ON -DTV_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(SANBUILD) -j $(JOBS)
	ctest --test-dir $(SANBUILD) --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_TIME seconds, FUZZ_JOBS at a time (tests/fuzz/README.md).
fuzz-build: packages fuzz-packages
	@cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTV_FUZZ=ON \
	    -DTV_TESTS=OFF -DTV_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZBUILD) -j $(JOBS)

fuzz: fuzz-build
	scripts/run-fuzz $(FUZZBUILD) $(FUZZ_TIME) $(FUZZ_JOBS)

# A short run of each target, as CI does.
fuzz-smoke: fuzz-build
	scripts/run-fuzz $(FUZZBUILD) 5 $(JOBS)

# Every benchmark, then one table of what each work takes against its peer.
bench: build test-packages
	@rm -f $(BUILD)/bench/summary.txt
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; \
	  TV_BENCH_SUMMARY=$(CURDIR)/$(BUILD)/bench/summary.txt $$b; done
	@echo; echo "== summary (ours / peer; medians of paired runs)"; cat $(BUILD)/bench/summary.txt

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANBUILD) $(FUZZBUILD)
