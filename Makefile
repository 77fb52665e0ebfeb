# Entry points. `make run` builds and starts the editor, `make test` builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs all
# tests. scripts/install-deps installs what a fresh Debian 12 lacks.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: all run test bench install deb clean fuzz fuzz-court

# `make install PREFIX=/opt/veldra` (default /usr/local) builds and installs.
PREFIX ?= /usr/local

all:
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRA_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: all
	$(RELEASE_DIR)/veldra/veldra

test:
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVELDRA_SANITIZE=ON -DVELDRA_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) fuzz-court

# The fuzz targets, with clang and libFuzzer, in build/fuzz. `make fuzz-court`
# runs each for FUZZ_SECONDES seconds (20 by default) over its seeds and
# regression cases; `make test` does it last.
FUZZ_DIR := build/fuzz
FUZZ_SECONDES ?= 20

fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRA_FUZZ=ON \
		-DVELDRA_TESTS=OFF -DVELDRA_EDITEUR=OFF -DVELDRA_FUZZ_SECONDES=$(FUZZ_SECONDES)
	cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz-court: fuzz
	cd $(FUZZ_DIR) && ctest --output-on-failure -j $(JOBS) -R '^fuzz_'

bench:
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVELDRA_TESTS=OFF -DVELDRA_BENCHMARKS=ON
	cmake --build build/bench -j $(JOBS)

install: all
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# The Debian package, in build/release: veldra_<version>_<arch>.deb.
deb: all
	cd $(RELEASE_DIR) && cpack -G DEB

clean:
	rm -rf build
