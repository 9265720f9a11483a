BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build build-programs run test clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the two programs (vessmark with its copies under DataBack/), not the
# tests and benchmarks.
build-programs: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target pelodrin vessmark

run: build-programs
	$(BUILD_DIR)/app/pelodrin

test: build
	BUILD_DIR=$(abspath $(BUILD_DIR)) scripts/run-tests.sh

clean:
	rm -rf $(BUILD_DIR)
