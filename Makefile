# make run: install what is missing, build, and run a short random search.
# make test: install what is missing, build, and run every test.
# make bench: install what is missing, build, and run the benchmarks.
BUILD ?= build
JOBS := $(shell nproc)

.PHONY: deps build run test bench

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@mkdir -p pictures
	cd pictures && ../$(BUILD)/console/ombrith /N3

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	$(BUILD)/bench/ombrith_bench --benchmark_counters_tabular=true
