# kiken: `make run` shows the program, `make test` proves it. Both install what is missing.
SHELL := /bin/bash
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
BUILDS := linux win32 win64

.PHONY: setup build run test unit-tests fuzz fuzz-gpos fuzz-smoke fuzz-corpus e2e e2e-sanitized e2e-reset bench format clean \
	$(addprefix build-,$(BUILDS) linux-asan test fuzz)

setup:
	@scripts/setup

build: setup $(addprefix build-,$(BUILDS))

$(addprefix build-,$(BUILDS) linux-asan test fuzz): build-%: setup
	@cmake --preset $* >/dev/null
	@cmake --build build/$* -j $(JOBS)

run: build-linux
	@scripts/demo

test: build unit-tests fuzz-smoke e2e e2e-sanitized

unit-tests: build-test
	@cd build/test && ctest --output-on-failure -j $(JOBS)

# Short runs of the fuzz targets (the layout reader's, the GPOS reader's, seeded with an installed
# face's table); `make fuzz` runs the layout reader's for longer, `make fuzz-gpos` the other.
FUZZ_SECONDS ?= 300
FUZZ := build/fuzz/bin/layout_fuzz -dict=tests/fuzz/layout.dict -max_len=8192
# A table that takes seconds to read is a fault too.
GPOS_FUZZ := build/fuzz/bin/gpos_fuzz -timeout=5
GPOS_SEED := build/fuzz/gpos-corpus/noto-sans-cjk-jp
fuzz-corpus: build-fuzz
	@mkdir -p build/fuzz/corpus build/fuzz/gpos-corpus && cp -n warning_screen/unit1.dfm build/fuzz/corpus/
	@[[ -s $(GPOS_SEED) ]] || tests/fuzz/gpos_seed.py "Noto Sans CJK JP" >$(GPOS_SEED)
fuzz-smoke: fuzz-corpus
	@$(FUZZ) -max_total_time=30 -print_final_stats=1 build/fuzz/corpus 2>&1 | grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' ; test $${PIPESTATUS[0]} -eq 0
	@$(GPOS_FUZZ) -max_total_time=30 -print_final_stats=1 build/fuzz/gpos-corpus 2>&1 | grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' ; test $${PIPESTATUS[0]} -eq 0
fuzz: fuzz-corpus
	@$(FUZZ) -max_total_time=$(FUZZ_SECONDS) build/fuzz/corpus
fuzz-gpos: fuzz-corpus
	@$(GPOS_FUZZ) -max_total_time=$(FUZZ_SECONDS) build/fuzz/gpos-corpus

e2e: build
	@tests/e2e/run

# The Linux executable built with ASan and UBSan, through scenarios of both suites that see it
# paint, count and close (and on X11 show the notice too): a sanitizer's report, leaks
# included, fails them.
SANITIZED := KIKEN_EXECUTABLE=$(CURDIR)/build/linux-asan/bin/kiken
e2e-sanitized: build-linux build-linux-asan
	@$(SANITIZED) tests/e2e/x11/run "early close of the warning screen" "notice dismissed by closing it"
	@$(SANITIZED) tests/e2e/wayland/run "pixels per inch" "dismissed with Escape"

# Removes what the end-to-end suites made (test users, Wine prefixes, build/e2e-*, the Debian roots).
e2e-reset:
	@tests/e2e/reset

bench: build-linux
	@status=0; bench/run || status=1; bench/idle || status=1; exit $$status

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h' '*.c')

clean:
	rm -rf build
