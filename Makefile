# kiken: `make run` shows the program, `make test` proves it. Both install what is missing.
SHELL := /bin/bash
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
BUILDS := linux win32 win64

.PHONY: setup setup-linux setup-windows build run install uninstall package package-check test linkage unit-tests fuzz fuzz-gpos fuzz-smoke fuzz-corpus e2e e2e-sanitized e2e-reset bench format clean \
	$(addprefix build-,$(BUILDS) linux-asan test fuzz)

# What building and running the Linux program needs, what the Windows builds add, and all the
# tests need besides (scripts/setup says which is which): `make run` installs only the first.
setup:
	@scripts/setup
setup-linux:
	@scripts/setup linux
setup-windows:
	@scripts/setup linux windows

build: $(addprefix build-,$(BUILDS))

build-linux: setup-linux
build-win32 build-win64: setup-windows
build-linux-asan build-test build-fuzz: setup
$(addprefix build-,$(BUILDS) linux-asan test fuzz): build-%:
	@cmake --preset $* >/dev/null
	@cmake --build build/$* -j $(JOBS)

run: build-linux
	@scripts/demo

# The program, its desktop entry, icons, metainfo and manual page under PREFIX (DESTDIR too, for
# staging); `make uninstall` (with the same DESTDIR) removes what the last install put there.
PREFIX ?= /usr/local
install: build-linux
	@DESTDIR=$(DESTDIR) cmake --install build/linux --prefix $(PREFIX)
uninstall:
	@[[ -f build/linux/install_manifest.txt ]] || { echo "nothing installed from this build" >&2; exit 1; }
	@sed 's|^|$(DESTDIR)|' build/linux/install_manifest.txt | xargs -r -d '\n' rm -vf

# The Debian package, build/linux/package/kiken_<version>_amd64.deb.
package: build-linux
	@cd build/linux && cpack >/dev/null && ls -l package/*.deb

# The package and its desktop entry and metainfo as Debian's and freedesktop's checkers read them.
package-check: setup package
	@lintian --fail-on error,warning build/linux/package/kiken_*_amd64.deb
	@desktop-file-validate desktop/kiken.desktop
	@appstreamcli validate --no-net desktop/*.metainfo.xml

# The Debian roots the end-to-end suites run the program in are made (once per machine) while the
# program builds and the unit tests run: making them waits mostly on the mirror and the disk. A
# root that cannot be made fails the scenarios that need it (each suite says why).
test: setup
	@mkdir -p build && { python3 tests/e2e/shared/debian_root.py all >build/debian-roots.log 2>&1 & roots=$$!; \
	    $(MAKE) build linkage package-check unit-tests fuzz-smoke; status=$$?; \
	    wait $$roots; cat build/debian-roots.log; exit $$status; }
	@$(MAKE) e2e e2e-sanitized

# The Linux executable starts on glibc 2.31 and newer and needs no library a desktop may lack.
linkage: build-linux
	@tests/linkage/check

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

e2e: setup build package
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

bench: setup build-linux
	@status=0; bench/run || status=1; bench/idle || status=1; exit $$status

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h' '*.c')

clean:
	rm -rf build
