# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# make run   — install what building and playing needs, build the game, start it
# make test  — install what the tests need too, build everything, run every test suite
# scripts/setup.sh installs the Debian packages (scripts/packages/run, scripts/packages/test).
# make asan  — the same suites in an AddressSanitizer + UndefinedBehaviorSanitizer build
# make assets — regenerate data/ and the icons from assets/ (needs python3, rsvg-convert, oggenc)
# make package — the Debian source and binary packages (dpkg-buildpackage) in $(BUILD)/deb/
# make web   — the browser build in $(WEB_BUILD)/site/ (Emscripten); make serve-web serves it
# make po    — take new texts of the sources into po/velmora.pot and every po/LL.po
BUILD ?= build
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc)
# Emscripten's optimizer finds its modules there where Node.js is not Debian's own.
EMSDK_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: run test asan setup setup-run setup-web build build-game web serve-web web-test-tools assets package bench fuzz po clean

# Playing needs neither the test suites nor the benchmarks, nor what they are built with.
run: build-game
	./$(BUILD)/velmora

test: build web web-test-tools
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
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON \
	  -DVELMORA_WEB_SITE=$(abspath $(WEB_BUILD))/site
	cmake --build $(BUILD) -j $(JOBS)

setup-web:
	bash scripts/setup.sh web

# The native build renders the music for the page, then Emscripten builds the page.
web: setup-web
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target velmora-music-loop
	$(EMSDK_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DVELMORA_MUSIC_LOOP_TOOL=$(abspath $(BUILD))/velmora-music-loop
	$(EMSDK_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# playwright-core for the browser tests, from npm into the build folder, as the lockfile says.
web-test-tools: setup
	mkdir -p $(BUILD)/web-tests
	cp web/tests/package.json web/tests/package-lock.json $(BUILD)/web-tests/
	cd $(BUILD)/web-tests && npm ci --no-audit --no-fund --loglevel=error

build-game: setup-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target velmora

assets: setup
	python3 assets/generate.py

package: setup
	bash scripts/package.sh $(BUILD)

po: build
	cmake --build $(BUILD) --target velmora-po

bench: build
	bash bench/run.sh $(BUILD)

fuzz: setup
	bash fuzz/run.sh

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(WEB_BUILD)
