# The two set-up commands of the README. Both install what they need first.
BUILD ?= build
JOBS ?= $(shell nproc)

# What the main job runs: the module, the ERP host and the command-line program.
MAIN_TARGETS := relatorios_module erp-host relatorios

.PHONY: deps build run test bench asan fuzz package check-package clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@bash scripts/build.sh $(BUILD) $(JOBS)

# Only what the main job runs; `make test` builds the rest.
run:
	@bash scripts/install-deps.sh run
	@bash scripts/build.sh $(BUILD) $(JOBS) $(MAIN_TARGETS)
	@bash scripts/run-main.sh $(BUILD)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/run-bench.sh $(BUILD)

# The Debian packages relatorios and relatorios-dev in $(BUILD) (CPack).
package:
	@bash scripts/install-deps.sh package
	@bash scripts/build.sh $(BUILD) $(JOBS) $(MAIN_TARGETS)
	@bash scripts/build-package.sh $(BUILD)

# Builds the packages, checks them with lintian, installs them into a scratch
# root and runs the installed programs and a host project with the build folder moved away.
check-package:
	@bash scripts/check-package.sh $(BUILD) $(JOBS)

# Every test again on a build with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan).
asan: deps
	@JOBS=$(JOBS) bash scripts/run-sanitized-tests.sh

# Each libFuzzer target for FUZZ_SECONDS on its corpus (clang, build-fuzz).
FUZZ_SECONDS ?= 60
fuzz: deps
	@JOBS=$(JOBS) bash scripts/run-fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
