# The project's commands. Each works alone on a fresh Debian machine: it installs what is
# missing, configures, builds and runs.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja
# The publisher's start road on a fresh install: the terms agreement, the sign-in as this
# device's guest, the data-load chain, the start press (host/samples/agreement_guest.script) and
# the main menu, where the new guest (--first-run: no cards yet) plays the first run: the start
# story, a starter card, a team name, then the world map. Its pictures, 270 pixels across, are the README's (docs/demo-*.png): a run that
# changes what the road shows changes them. demo-kakao signs in with Kakao instead and brings the
# friends along (host/samples/kakao_signin.script).
DEMO_ARGS ?= --fresh --lockstep --seconds 600 --first-run --script host/samples/agreement_guest.script \
	--shots docs --shot-width 270
DEMO_KAKAO_ARGS ?= --fresh --lockstep --seconds 600 --script host/samples/kakao_signin.script \
	--until middle_changed

.PHONY: deps build layers test test-asan test-tsan test-fuzz demo demo-kakao bench signatures clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build/release -j $(JOBS)

# Fails on an include that crosses a layer the wrong way (before anything is built).
layers:
	@bash scripts/check-layers.sh

# The layering check, the release build (with the benchmarks, so that a warning only its optimiser
# sees fails here too), every test under AddressSanitizer and UBSan, the threaded suites again
# under ThreadSanitizer, and each fuzz target for a few seconds.
test: deps layers build test-asan test-tsan test-fuzz
	@bash scripts/test-summary.sh build/asan/ctest.out build/tsan/ctest.out build/fuzz/ctest.out

test-asan:
	cmake -S . -B build/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS) 2>&1 | tee ctest.out; exit $${PIPESTATUS[0]}

test-tsan:
	cmake -S . -B build/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZQ_TSAN=ON -DZQ_BENCH=OFF
	cmake --build build/tsan -j $(JOBS)
	cd build/tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) --no-tests=ignore 2>&1 | tee ctest.out; exit $${PIPESTATUS[0]}

test-fuzz:
	cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZQ_FUZZ=ON -DZQ_BENCH=OFF \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/fuzz -j $(JOBS)
	cd build/fuzz && ctest --output-on-failure -j $(JOBS) --no-tests=ignore 2>&1 | tee ctest.out; exit $${PIPESTATUS[0]}

demo: build
	./build/release/host/zq-host run $(DEMO_ARGS) --writable build/demo-writable --trace build/demo-trace.jsonl
	@echo "trace: build/demo-trace.jsonl ($$(wc -l < build/demo-trace.jsonl) events)"
	@echo "pictures: docs/demo-agreement.png docs/demo-signin-choice.png docs/demo-ready.png docs/demo-main-menu.png docs/demo-first-card.png docs/demo-team-name.png docs/demo-world-map.png"

demo-kakao: build
	./build/release/host/zq-host run $(DEMO_KAKAO_ARGS) --writable build/demo-kakao-writable \
	    --trace build/demo-kakao-trace.jsonl
	@echo "trace: build/demo-kakao-trace.jsonl ($$(wc -l < build/demo-kakao-trace.jsonl) events)"

# The Google Benchmark programs, then the seeded benches' signatures beside those pinned in
# bench/signatures.txt.
bench: deps
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do echo "== $$b"; $$b || exit 1; done
	@echo "== signatures (pinned in bench/signatures.txt)"
	@bash scripts/signatures.sh check bench/signatures.txt build/bench/host/zq-host build/bench/tools/zq-battle-sim || true

# Writes the seeded benches' current signatures into bench/signatures.txt, printing each old and
# new value (for the commit message of a change that means to change behaviour).
signatures: build
	@bash scripts/signatures.sh update bench/signatures.txt build/release/host/zq-host build/release/tools/zq-battle-sim

clean:
	rm -rf build
