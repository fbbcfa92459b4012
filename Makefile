# The two commands of the README: `make play` and `make test`.
BUILD  ?= build
TYPE   ?= RelWithDebInfo
JOBS   ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

.PHONY: deps configure build play test bench clean
deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DFW_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@scripts/play.sh $(BUILD) $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@scripts/bench.sh

clean:
	@rm -rf $(BUILD)
