# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# make run   — install what is missing, build, start the game
# make test  — install what is missing, build, run every test suite
# make asan  — the same suites in an AddressSanitizer + UndefinedBehaviorSanitizer build
# make assets — regenerate data/ and the icons from assets/ (needs python3, rsvg-convert, oggenc)
# make package — the Debian package, $(BUILD)/velmora_VERSION_ARCH.deb
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test asan setup build assets package bench fuzz clean

run: build
	./$(BUILD)/velmora

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan: setup
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

setup:
	bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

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
