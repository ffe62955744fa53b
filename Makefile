# Talven: `make run` and `make test` install what is missing, build in build/, then run.
PACKAGES := cmake ninja-build g++ pkg-config clang libclang-rt-14-dev libsdl2-dev libpng-dev \
            libgtest-dev libgmock-dev libbenchmark-dev \
            console-setup-linux hershey-fonts-data xvfb xdotool xauth x11-apps x11-utils python3 \
            desktop-file-utils appstream libxml2-utils
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all deps build run test bench clean examples docs install

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build $(BUILD)

run: build
	./$(BUILD)/talven

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

# The example circuits, drawn and saved through the program by examples/build/*.replay.
examples: build
	cd examples && for s in build/*.replay; do \
	  $(abspath $(BUILD))/talven-replay $$s >/dev/null || exit 1; done

# The guide's pictures, taken by docs/*.replay.
docs: build
	for s in docs/*.replay; do \
	  tests/run_docs.sh $(abspath $(BUILD))/talven-replay $$s --update || exit 1; done

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The window one needs a display: a virtual X server, and no sound device.
bench: build
	./$(BUILD)/bench/talven-bench
	SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 xvfb-run -a ./$(BUILD)/bench/talven-bench-window

clean:
	rm -rf $(BUILD)
