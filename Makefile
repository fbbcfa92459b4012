# The two commands of the README: `make play` and `make test`.
BUILD  ?= build
TYPE   ?= RelWithDebInfo
JOBS   ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

.PHONY: deps configure build game play test bench clean
deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DFW_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game program and what it links: the first window comes without waiting
# for every test and benchmark (make test builds those).
game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target ferrowind

play: game
	@scripts/play.sh $(BUILD) $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@scripts/bench.sh

clean:
	@rm -rf $(BUILD)
