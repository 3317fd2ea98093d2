# The two commands that do everything on a fresh Debian machine:
#   make demo   install what is missing, build, run tarnsplit in Octave
#   make test   install what is missing, build everything, run all tests
BUILD ?= build
JOBS  ?= $(shell nproc)
WIN32_BUILD ?= build-win32
I686_BUILD  ?= build-i686

# Debian packages each step needs; only the missing ones are installed.
BUILD_PACKAGES = cmake make g++ libfast-float-dev libgtest-dev octave liboctave-dev
WIN32_PACKAGES = cmake make g++-mingw-w64-i686 libfast-float-dev
I686_PACKAGES  = cmake make g++-multilib qemu-user libfast-float-dev libgtest-dev
TEST_PACKAGES  = $(BUILD_PACKAGES) $(WIN32_PACKAGES) $(I686_PACKAGES) locales

.PHONY: demo test build win32 i686 deps-build deps-test deps-win32 deps-i686 clean

demo: deps-build
	@cmake -S . -B $(BUILD) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target octave_module > /dev/null
	@octave-cli --no-gui --no-window-system --quiet --norc --no-history \
	  --eval 'addpath("$(BUILD)"); r = tarnsplit("4, 5.5,,x"); disp(strtrim(sprintf("%g ", r)))'

test: deps-test
	cmake -S . -B $(BUILD) -DTARNSPLIT_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	$(MAKE) --no-print-directory win32 i686
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	ctest --test-dir $(WIN32_BUILD) --output-on-failure
	ctest --test-dir $(I686_BUILD) -j $(JOBS) --output-on-failure

# The Windows DLL: $(WIN32_BUILD)/tarnsplit.dll
win32: deps-win32
	cmake -S . -B $(WIN32_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-win32.cmake
	cmake --build $(WIN32_BUILD) -j $(JOBS)

# The same code on 32-bit x86 Linux (static), whose tests run under qemu-i386.
i686: deps-i686
	cmake -S . -B $(I686_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-linux.cmake -DTARNSPLIT_GTEST_FROM_SOURCE=ON
	cmake --build $(I686_BUILD) -j $(JOBS)

build: deps-build
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

deps-build:
	@scripts/install-deps.sh $(BUILD_PACKAGES)

deps-test:
	@scripts/install-deps.sh $(TEST_PACKAGES)

deps-win32:
	@scripts/install-deps.sh $(WIN32_PACKAGES)

deps-i686:
	@scripts/install-deps.sh $(I686_PACKAGES)

clean:
	rm -rf $(BUILD) $(WIN32_BUILD) $(I686_BUILD)
