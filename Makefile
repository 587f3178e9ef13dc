# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# make run   — install what building and playing needs, build the game, start it
# make test  — install what the tests need too, build everything, run every test suite
# scripts/setup.sh installs the Debian packages (scripts/packages/run, scripts/packages/test).
# make asan  — the same suites in an AddressSanitizer + UndefinedBehaviorSanitizer build
# make assets — regenerate data/ and the icons from assets/ (needs python3, rsvg-convert, oggenc)
# make package — the Debian source and binary packages (dpkg-buildpackage) in $(BUILD)/deb/
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test asan setup setup-run build build-game assets package bench fuzz clean

# Playing needs neither the test suites nor the benchmarks, nor what they are built with.
run: build-game
	./$(BUILD)/velmora

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan: setup
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

setup:
	bash scripts/setup.sh test

setup-run:
	bash scripts/setup.sh run

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

build-game: setup-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target velmora

assets: setup
	python3 assets/generate.py

package: setup
	bash scripts/package.sh $(BUILD)

bench: build
	bash bench/run.sh $(BUILD)

fuzz: setup
	bash fuzz/run.sh

clean:
	rm -rf $(BUILD) build-asan build-fuzz
