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
TEST_PACKAGES  = tmux:tmux faketime:faketime mdir:mtools mkfs.fat:dosfstools \
                 bsdtar:libarchive-tools lsar:unar xorriso:xorriso isoinfo:genisoimage \
                 7z:p7zip-full gcab:gcab /usr/bin/identify:imagemagick \
                 mandoc:mandoc man:man-db groff:groff-base

PREFIX    ?= /usr/local
DESTDIR   ?=

.PHONY: all build run run-fresh install uninstall package test test-unit sanitize bench packages test-packages fuzz-packages \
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

# TALLYVOL works in $(BUILD)/run on copies of the sample catalogue, configuration
# and floppy images, made only when they are not there yet: indexing, labelling
# or saving never changes a tracked file, and what was saved is there the next
# time.  `make run-fresh` starts over from the samples.
RUNDIR       = $(BUILD)/run

run: build
	@mkdir -p $(RUNDIR)/images
	@for f in SAMPLE.CNF SAMPLE.DIR; do [ -e $(RUNDIR)/$$f ] || cp samples/$$f $(RUNDIR)/; done
	@for f in samples/*.img; do [ -e $(RUNDIR)/images/$${f##*/} ] || cp $$f $(RUNDIR)/images/; done
	cd $(RUNDIR) && ../tallyvol --drive 'A=$(abspath $(RUNDIR))/images/*.img' SAMPLE.CNF SAMPLE.DIR

run-fresh:
	rm -rf $(RUNDIR)
	@$(MAKE) --no-print-directory run

# The programs, manual pages and samples under $(DESTDIR)$(PREFIX); `make uninstall`
# removes what the last install put there.
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || { echo "nothing installed from $(BUILD)"; exit 1; }
	@while read -r f; do rm -f "$(DESTDIR)$$f" && echo "removed $(DESTDIR)$$f"; done < $(BUILD)/install_manifest.txt
	@rm -f $(BUILD)/install_manifest.txt
	@for d in share/tallyvol share/doc/tallyvol; do rmdir "$(DESTDIR)$(PREFIX)/$$d" 2>/dev/null || true; done

# A Debian package of the same files (in $(BUILD)), checked by lintian when it is there.
package: build
	@scripts/ensure-packages dpkg-deb:dpkg file:file
	cd $(BUILD) && cpack -G DEB
	@if command -v lintian >/dev/null; then lintian --fail-on error $(BUILD)/tallyvol_*.deb; fi

test: build test-packages
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); status=$$?; \
	    scripts/skip-reasons $(BUILD); exit $$status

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
