# make run: install what is missing, build, and run a short random search.
# make test: the quick one: install what is missing, build in build/, and run
#   every unit and end-to-end test there but those labelled engines.
# make check: the full gate, which CI runs: make test, then the shards of jobs
#   on real job engines (make test-engines: GNU parallel over ssh and a Slurm
#   array, daemons started as root), the suite again under
#   AddressSanitizer+UndefinedBehaviorSanitizer, the threaded parts under
#   ThreadSanitizer, and a short run of each fuzz target (TEST_FUZZ_SECONDS).
# make fuzz: run each fuzz target for FUZZ_SECONDS (default 300).
# make bench: install what is missing, build, and run the benchmarks
#   that bench/CMakeLists.txt lists for it (BENCHES=NAME... runs only those;
#   BENCH_FLAGS adds options, e.g. BENCHES=ombrith_bench
#   BENCH_FLAGS="--benchmark_out=FILE --benchmark_out_format=json" for
#   tools/plot_scaling.py).
BUILD ?= build
JOBS := $(shell nproc)
FUZZ_SECONDS ?= 300
TEST_FUZZ_SECONDS ?= 20
# Sanitized builds: optimised a little, with line numbers for the reports.
SANITIZED := -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g"
# Tests that run threads (the engine's row pipeline, the dialog program's
# worker where a test drives it); ThreadSanitizer runs only these.
TSAN_TESTS := engine_tests console_tests status_window_test
# The picture windows' own worker code (job threads, written maps) runs here
# through windowed_pictures_tests. The gallery and viewer window tests are left
# out: their threads hand results over through Qt's event queue, whose locks
# lie in the uninstrumented Qt libraries (reported as races), and the viewer's
# test starts ombrith, a fork ThreadSanitizer refuses in a threaded process.
TSAN_TESTS += windowed_pictures_tests
# Tests that start job engines' daemons (console/engines): make test-engines
# runs them, once; make test and the sanitized suite leave them out.
ENGINE_TESTS := engines

# Left out under ThreadSanitizer: the long single-threaded comparisons of the
# search look-ahead with the plain loop (the other builds run them).
TSAN_SKIP := -SearchAheadTest.*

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

.PHONY: deps build run test check test-engines test-asan test-tsan fuzz bench

deps:
	@tools/install-deps

build: deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release)
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@mkdir -p pictures
	cd pictures && ../$(BUILD)/console/ombrith /N3

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE '^$(ENGINE_TESTS)$$'

test-engines: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -L '^$(ENGINE_TESTS)$$'

check: test
	@$(MAKE) --no-print-directory test-engines
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

test-asan: deps
	$(call configure,build-asan,-DSANITIZE=address $(SANITIZED))
	@cmake --build build-asan -j$(JOBS)
	cd build-asan && ctest --output-on-failure -j$(JOBS) -LE '^$(ENGINE_TESTS)$$'

test-tsan: deps
	$(call configure,build-tsan,-DSANITIZE=thread $(SANITIZED))
	@cmake --build build-tsan -j$(JOBS) --target $(TSAN_TESTS)
	cd build-tsan && GTEST_FILTER='$(TSAN_SKIP)' ctest --output-on-failure -j$(JOBS) -R '^($(subst $() ,|,$(TSAN_TESTS)))$$'

# Each target of build-fuzz/fuzz/fuzz_targets.txt (fuzz/CMakeLists.txt's list,
# with each target's options) starts from its seed corpus in fuzz/corpus (read
# only) and keeps what it learns in build-fuzz/corpus; a finding is saved
# under build-fuzz/findings and fails the run. Keep a fixed finding in
# fuzz/corpus.
fuzz: deps
	$(call configure,build-fuzz,-DCMAKE_CXX_COMPILER=clang++ -DSANITIZE=fuzzer $(SANITIZED))
	@cmake --build build-fuzz -j$(JOBS) --target $$(cut -d' ' -f1 build-fuzz/fuzz/fuzz_targets.txt)
	@mkdir -p build-fuzz/findings
	@while read -r target options; do \
	  mkdir -p build-fuzz/corpus/$$target; \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  build-fuzz/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/findings/$$target- $$options \
	    build-fuzz/corpus/$$target fuzz/corpus/$$target > build-fuzz/$$target.log 2>&1 \
	    || { tail -n 60 build-fuzz/$$target.log; echo "$$target: finding saved in build-fuzz/findings"; exit 1; }; \
	  grep -E '^stat::number_of_executed_units' build-fuzz/$$target.log; \
	done < build-fuzz/fuzz/fuzz_targets.txt

bench: build
	@while read -r program options; do \
	  case " $(or $(BENCHES),$$program) " in *" $$program "*) ;; *) continue ;; esac; \
	  echo "== $$program"; \
	  $(BUILD)/bench/$$program $$options $(BENCH_FLAGS) < /dev/null || exit 1; \
	done < $(BUILD)/bench/benchmarks.txt
