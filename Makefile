# The two commands that do everything on a fresh Debian machine:
#   make demo   install what is missing, build, run tarnsplit in Octave
#   make test   install what is missing, build everything, run all tests
BUILD ?= build
JOBS  ?= $(shell nproc)
WIN32_BUILD ?= build-win32
WIN64_BUILD ?= build-win64
ASAN_BUILD  ?= build-asan
TSAN_BUILD  ?= build-tsan
FUZZ_SECONDS ?= 180
# --no-history: Octave 7 otherwise prints an error line at every exit.
OCTAVE = octave-cli --no-gui --no-window-system --quiet --norc --no-history

# Debian packages each step needs; only the missing ones are installed.
# The main build configures its tests and benchmark too, so it needs their tools.
# `make deps-NAME` installs PACKAGES_NAME.
PACKAGES_build    = cmake make g++ libfast-float-dev libfmt-dev libgtest-dev libbenchmark-dev valgrind octave liboctave-dev zlib1g-dev libexpat1-dev libfreexl-dev
# The Windows build: the DLL, its test host, and the Linux pieces that let
# its tests run under wine (mends for qemu-i386, built for both loaders).
PACKAGES_win32    = cmake make g++-mingw-w64-i686 libfast-float-dev g++ g++-i686-linux-gnu
PACKAGES_wine     = wine wine64 wine32:i386 qemu-user g++-i686-linux-gnu
# The 64-bit Windows tests: the engine and the Octave modules' platform layer
# under wine64, on GoogleTest built from its source; and the Octave modules
# compiled for Windows against Octave's headers.
PACKAGES_win64    = cmake make g++-mingw-w64-x86-64-posix libfast-float-dev libfmt-dev libgtest-dev wine64 liboctave-dev
# Packing the release archives needs no tests' tools.
PACKAGES_dist     = cmake make g++ libfast-float-dev libfmt-dev
# The Linux cross builds use Debian's cross compilers, which install side by
# side (g++-multilib cannot stay beside them).
CROSS_MACHINES    = i686 aarch64 s390x
PACKAGES_cross    = cmake make qemu-user libfast-float-dev libfmt-dev libgtest-dev
PACKAGES_i686     = $(PACKAGES_cross) g++-i686-linux-gnu
PACKAGES_aarch64  = $(PACKAGES_cross) g++-aarch64-linux-gnu
PACKAGES_s390x    = $(PACKAGES_cross) g++-s390x-linux-gnu
PACKAGES_bench_tables = r-cran-data.table python3-pandas python3-numpy
# Workbooks read by R's readxl, pandas (through openpyxl) and the io
# package's xlsread (which unpacks them with unzip).
PACKAGES_bench_sheets = r-cran-readxl python3-pandas python3-openpyxl octave-io unzip
# Octave draws the benchmark's chart through gnuplot, with its own font.
PACKAGES_chart    = gnuplot-nox fonts-freefont-otf
PACKAGES_sanitize = cmake make clang libclang-rt-14-dev libfast-float-dev libfmt-dev libgtest-dev zlib1g-dev libfreexl-dev
PACKAGES_test     = $(PACKAGES_build) $(PACKAGES_win32) $(PACKAGES_wine) $(PACKAGES_win64) \
                    $(foreach m,$(CROSS_MACHINES),$(PACKAGES_$(m))) $(PACKAGES_sanitize) locales python3-openpyxl

# Sanitized builds use clang (libFuzzer is clang's) and build GoogleTest
# from source, so that it is instrumented too.
SANITIZED_CMAKE = CC=clang CXX=clang++ cmake -S . -DTARNSPLIT_OCTAVE=OFF -DTARNSPLIT_BENCH=OFF -DTARNSPLIT_GTEST_FROM_SOURCE=ON

.PHONY: dist dist-win32 bench bench-octave bench-tables bench-write bench-sheets bench-detect demo test build win32 win64 $(CROSS_MACHINES) asan tsan fuzz clean

demo: deps-build
	@cmake -S . -B $(BUILD) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target octave_module > /dev/null
	@$(OCTAVE) --eval 'addpath("$(BUILD)"); r = tarnsplit("4, 5.5,,x"); disp(strtrim(sprintf("%g ", r)))'

test: deps-test
	cmake -S . -B $(BUILD) -DTARNSPLIT_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	$(MAKE) --no-print-directory win32 win64 $(CROSS_MACHINES) asan tsan
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	ctest --test-dir $(WIN32_BUILD) --output-on-failure
	ctest --test-dir $(WIN64_BUILD) --output-on-failure
	for machine in $(CROSS_MACHINES); do ctest --test-dir build-$$machine -j $(JOBS) --output-on-failure || exit 1; done
	ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure
	ctest --test-dir $(TSAN_BUILD) -j $(JOBS) --output-on-failure

# The Windows DLL: $(WIN32_BUILD)/tarnsplit.dll
win32: deps-win32
	cmake -S . -B $(WIN32_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-win32.cmake -DTARNSPLIT_DIST_DIR=$(abspath $(BUILD))/dist \
	      -DTARNSPLIT_NATIVE_BIN=$(abspath $(BUILD))/bin
	cmake --build $(WIN32_BUILD) -j $(JOBS)

# The 64-bit Windows tests, in $(WIN64_BUILD): the engine, the Octave
# modules' platform layer and their unit tests, run under wine64.
win64: deps-win64
	cmake -S . -B $(WIN64_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-win64.cmake
	cmake --build $(WIN64_BUILD) -j $(JOBS)

# The same code, static, for 32-bit x86, 64-bit ARM and big-endian IBM Z
# Linux, in build-MACHINE; its tests run under qemu-user.
$(CROSS_MACHINES): %: deps-%
	cmake -S . -B build-$* -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$*-linux.cmake -DTARNSPLIT_GTEST_FROM_SOURCE=ON
	cmake --build build-$* -j $(JOBS)

build: deps-build
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# Unit tests and the fuzzer with AddressSanitizer and UBSan; ctest runs the
# fuzzer for a minute.
asan: deps-sanitize
	$(SANITIZED_CMAKE) -B $(ASAN_BUILD) -DTARNSPLIT_SANITIZE=address,undefined -DTARNSPLIT_FUZZ=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Unit tests, the threaded one above all, with ThreadSanitizer.
tsan: deps-sanitize
	$(SANITIZED_CMAKE) -B $(TSAN_BUILD) -DTARNSPLIT_SANITIZE=thread
	cmake --build $(TSAN_BUILD) -j $(JOBS)

# make fuzz FUZZ_SECONDS=N: fuzz mexFunction for N seconds; fails on any finding,
# saved in $(ASAN_BUILD)/fuzz/findings/.
fuzz: asan
	fuzz/run_fuzz.sh $(ASAN_BUILD)/bin/tarnsplit-fuzz $(ASAN_BUILD)/bin/tarnsplit-fuzz-seeds $(ASAN_BUILD)/fuzz $(FUZZ_SECONDS)

# The Octave package, $(BUILD)/dist/tarnsplit-VERSION.tar.gz, made in a
# build folder of its own, which compiles nothing. The Windows zip is
# dist-win32's.
dist: deps-dist
	cmake -S . -B build-dist -DTARNSPLIT_TESTS=OFF -DTARNSPLIT_OCTAVE=OFF -DTARNSPLIT_BENCH=OFF -DTARNSPLIT_SHEETS=OFF \
	      -DTARNSPLIT_DIST_DIR=$(abspath $(BUILD))/dist
	cmake --build build-dist --target dist

# The Windows zip, $(BUILD)/dist/tarnsplit-VERSION-win32.zip, with the DLL.
dist-win32: win32

# Benchmarks (not tests: nothing here is asserted).
bench: deps-build
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target tarnsplit-bench tarnsplit-write-bench
	$(BUILD)/bin/tarnsplit-bench --benchmark_color=false
	$(BUILD)/bin/tarnsplit-write-bench --benchmark_color=false

# A tarnsplit call in Octave against the parse's own time, Octave's readers
# against tarnsplit, with the chart doc/speed-race.png (drawn by Octave
# through gnuplot), and the README's file recipes.
bench-octave: deps-build deps-chart
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target tarnsplit-bench octave_module octave_mex_module octave_baseline_module
	mkdir -p $(BUILD)/bench
	$(BUILD)/bin/tarnsplit-bench --write-text $(BUILD)/bench/mixed-64MB.txt 64000000
	@$(OCTAVE) --eval 'addpath("$(BUILD)", "$(BUILD)/mex", "$(BUILD)/bench", "bench/octave", "tests/octave"); bench_calls("$(BUILD)/bench", "$(BUILD)/bin/tarnsplit-bench"); bench_octave("$(BUILD)/bench/mixed-64MB.txt", "doc/speed-race.png"); bench_files("README.md")'

# Tables read by tarnread, Octave's readers, R's fread, pandas and numpy:
# time and values unlike strtod's. Installs R, data.table and pandas for
# itself (make test needs none of them).
bench-tables: deps-build deps-bench_tables
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target octave_module octave_tarnread tarnsplit-table
	mkdir -p $(BUILD)/bench/tables
	@$(OCTAVE) --eval 'addpath("$(BUILD)", "bench/tables", "tests/octave"); bench_tables("$(BUILD)/bench/tables", "$(BUILD)/bin/tarnsplit-table", "README.md")'

# Matrices written by tarnwrite, Octave's writers, R's fwrite, pandas and
# numpy: time, file size and values that do not read back.
bench-write: deps-build deps-bench_tables
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target octave_tarnread octave_tarnwrite tarnsplit-table
	mkdir -p $(BUILD)/bench/tables
	@$(OCTAVE) --eval 'addpath("$(BUILD)", "bench/write"); bench_write("$(BUILD)/bench/tables", "$(BUILD)/bin/tarnsplit-table")'

# Workbooks read by tarnread, R's readxl, pandas and the io package's
# xlsread: time, the ratios asked of tarnread (it fails where one is not
# met), values unlike those written, tarnread's peak memory, and inflating
# alone. The workbooks are made once, in $(BUILD)/bench/sheets.
bench-sheets: deps-build deps-bench_sheets
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target octave_tarnread tarnsplit-sheet-inflate
	mkdir -p $(BUILD)/bench/sheets
	@$(OCTAVE) --eval 'addpath("$(BUILD)", "bench/sheets", "bench/tables"); bench_sheets("$(BUILD)/bench/sheets", "$(BUILD)/bin/tarnsplit-sheet-inflate")'

# Detection's cost: callgrind's instruction count of detectOptions on seven
# generated tables, this tree beside BASE, a checkout of another commit
# (git worktree add ../base COMMIT; make bench-detect BASE=../base).
bench-detect:
	bench/detect/detect_cost.sh $(BASE)

# NO_DEPS=1 skips the installer, for systems other than Debian.
deps-%:
	@[ -n "$(NO_DEPS)" ] || scripts/install-deps.sh $(PACKAGES_$*)

clean:
	rm -rf $(BUILD) build-dist $(WIN32_BUILD) $(WIN64_BUILD) $(foreach m,$(CROSS_MACHINES),build-$(m)) $(ASAN_BUILD) $(TSAN_BUILD)
