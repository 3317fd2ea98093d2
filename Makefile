# The two commands that do everything on a fresh Debian machine:
#   make demo   install what is missing, build, run tarnsplit in Octave
#   make test   install what is missing, build everything, run all tests
BUILD ?= build
JOBS  ?= $(shell nproc)

# Debian packages each step needs; only the missing ones are installed.
BUILD_PACKAGES = cmake make g++ libfast-float-dev libgtest-dev octave liboctave-dev
TEST_PACKAGES  = $(BUILD_PACKAGES) locales

.PHONY: demo test build deps-build deps-test clean

demo: deps-build
	@cmake -S . -B $(BUILD) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target octave_module > /dev/null
	@octave-cli --no-gui --no-window-system --quiet --norc --no-history \
	  --eval 'addpath("$(BUILD)"); r = tarnsplit("4, 5.5,,x"); disp(strtrim(sprintf("%g ", r)))'

test: deps-test
	cmake -S . -B $(BUILD) -DTARNSPLIT_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

build: deps-build
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

deps-build:
	@scripts/install-deps.sh $(BUILD_PACKAGES)

deps-test:
	@scripts/install-deps.sh $(TEST_PACKAGES)

clean:
	rm -rf $(BUILD)
