# make run: install what is missing, build, and run a short random search.
# make test: the quick one: install what is missing, build in build/, and run
#   every unit and end-to-end test there.
# make check: the full gate, which CI runs: make test, then the suite again
#   under AddressSanitizer+UndefinedBehaviorSanitizer, the threaded parts under
#   ThreadSanitizer, and a short run of each fuzz target (TEST_FUZZ_SECONDS).
# make fuzz: run each fuzz target for FUZZ_SECONDS (default 300).
# make bench: install what is missing, build, and run the benchmarks
#   (BENCH_FLAGS adds options, e.g. --benchmark_out=FILE
#   --benchmark_out_format=json for tools/plot_scaling.py).
BUILD ?= build
JOBS := $(shell nproc)
FUZZ_SECONDS ?= 300
TEST_FUZZ_SECONDS ?= 20
FUZZ_TARGETS := colormap_fuzz options_fuzz letter_code_fuzz png_text_fuzz gimp_palette_fuzz
FUZZ_TARGETS += $(if $(wildcard windowed/parameters/parameter_set.h),parameter_set_fuzz)
# Sanitized builds: optimised a little, with line numbers for the reports.
SANITIZED := -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g"
# Tests that run threads (the engine's row pipeline, the dialog program's
# worker where a test drives it); ThreadSanitizer runs only these.
TSAN_TESTS := engine_tests console_tests
TSAN_TESTS += $(if $(wildcard windowed/run/status_window_test.cc),status_window_test)
# The picture windows' own worker code (job threads, written maps) runs here
# through windowed_pictures_tests. The gallery and viewer window tests are left
# out: their threads hand results over through Qt's event queue, whose locks
# lie in the uninstrumented Qt libraries (reported as races), and the viewer's
# test starts ombrith, a fork ThreadSanitizer refuses in a threaded process.
TSAN_TESTS += $(if $(wildcard windowed/pictures/job_thread.h),windowed_pictures_tests)
# Left out under ThreadSanitizer: the long single-threaded comparisons of the
# search look-ahead with the plain loop (the other builds run them).
TSAN_SKIP := -SearchAheadTest.*
# Inputs read by one colormap read are at most 120 x 255 bytes; allow more.
colormap_fuzz_FLAGS := -max_len=32768

export ASAN_OPTIONS := detect_leaks=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1
# Qt's libraries are not instrumented and synchronise in ways ThreadSanitizer
# cannot see; what they do inside themselves is not checked, our code is.
export TSAN_OPTIONS := halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1

# Configures build folder $(1) with options $(2); its output is kept in
# $(1)/configure.log and shown only when configuring fails.
define configure
	@mkdir -p $(1)
	@cmake -S . -B $(1) $(2) > $(1)/configure.log 2>&1 || { cat $(1)/configure.log; exit 1; }
endef

.PHONY: deps build run test check test-asan test-tsan fuzz bench

deps:
	@tools/install-deps

build: deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release)
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@mkdir -p pictures
	cd pictures && ../$(BUILD)/console/ombrith /N3

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

check: test
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

test-asan: deps
	$(call configure,build-asan,-DSANITIZE=address $(SANITIZED))
	@cmake --build build-asan -j$(JOBS)
	cd build-asan && ctest --output-on-failure -j$(JOBS)

test-tsan: deps
	$(call configure,build-tsan,-DSANITIZE=thread $(SANITIZED))
	@cmake --build build-tsan -j$(JOBS) --target $(TSAN_TESTS)
	cd build-tsan && GTEST_FILTER='$(TSAN_SKIP)' ctest --output-on-failure -j$(JOBS) -R '^($(subst $() ,|,$(TSAN_TESTS)))$$'

# Each target starts from its seed corpus in fuzz/corpus (read only) and
# keeps what it learns in build-fuzz/corpus; a finding is saved under
# build-fuzz/findings and fails the run. Keep a fixed finding in fuzz/corpus.
define fuzz_one
	@mkdir -p build-fuzz/corpus/$(1) build-fuzz/findings
	@echo "fuzzing $(1) for $(FUZZ_SECONDS) s"
	@build-fuzz/fuzz/$(1) -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	  -artifact_prefix=build-fuzz/findings/$(1)- $($(1)_FLAGS) \
	  build-fuzz/corpus/$(1) fuzz/corpus/$(1) > build-fuzz/$(1).log 2>&1 \
	  || { tail -n 60 build-fuzz/$(1).log; echo "$(1): finding saved in build-fuzz/findings"; exit 1; }
	@grep -E '^stat::number_of_executed_units' build-fuzz/$(1).log

endef

fuzz: deps
	$(call configure,build-fuzz,-DCMAKE_CXX_COMPILER=clang++ -DSANITIZE=fuzzer $(SANITIZED))
	@cmake --build build-fuzz -j$(JOBS) --target $(FUZZ_TARGETS)
	$(foreach t,$(FUZZ_TARGETS),$(call fuzz_one,$(t)))

bench: build
	$(BUILD)/bench/ombrith_bench --benchmark_counters_tabular=true $(BENCH_FLAGS)
	@if [ -x $(BUILD)/bench/viewer_bench ]; then $(BUILD)/bench/viewer_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; fi
	@if [ -x $(BUILD)/bench/neighbours_bench ]; then $(BUILD)/bench/neighbours_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; fi
	@if [ -x $(BUILD)/bench/recolour_bench ]; then $(BUILD)/bench/recolour_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; fi
	@if [ -x $(BUILD)/bench/favourites_bench ]; then $(BUILD)/bench/favourites_bench; fi
