# Talven: `make run`, `make check` and `make test` install what is missing, build in build/,
# then run.
PACKAGES := cmake ninja-build g++ pkg-config clang libclang-rt-14-dev libsdl2-dev libpng-dev \
            libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libcairo2-dev libfreetype-dev \
            fonts-dejavu-core poppler-utils console-setup-linux hershey-fonts-data xvfb xdotool \
            xauth x11-apps x11-utils python3 \
            desktop-file-utils appstream libxml2-utils cmark-gfm clang-format clang-tidy shellcheck \
            xdg-user-dirs libeigen3-dev
# The web page and its browser test (make web, make test) need these as well.
WEB_PACKAGES := emscripten chromium
WEB ?= build-web
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all deps deps-npm deps-web build web web-serve run check test lint bench bench-page clean \
        examples docs docs-web \
        install

all: build

# Installs the Debian packages of the list given, those not installed yet.
define install_missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

# npm comes with a Node.js of its own on some machines; Debian's is taken only when none is.
deps-npm: deps
	$(call install_missing,$(shell command -v npm >/dev/null || echo npm))

deps-web: deps-npm
	$(call install_missing,$(WEB_PACKAGES))

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build $(BUILD)

# In the user's own folder, Documents/Talven: never among the sources.
run: build
	tools/run_folder.sh $(BUILD)/talven

# The page: index.html, talven.js and talven.wasm in $(WEB)/, with the guide, the
# service worker and the app's manifest, whose icons come from the desktop build.
# Emscripten's JavaScript parser is found through NODE_PATH.
web: build deps-web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB) -G Ninja \
	  -DTALVEN_ICON_DIR=$(abspath $(BUILD))/icon
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB)

web-serve: web
	@echo "Talven at http://127.0.0.1:8000/"
	cd $(WEB) && python3 -m http.server 8000 --bind 127.0.0.1

# The browser test's puppeteer-core and the lint's ESLint, as package-lock.json pins
# them; puppeteer drives Debian's chromium and never downloads a browser of its own.
node_modules/.package-lock.json: package-lock.json | deps-npm
	PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund

# The desktop tests without the window and the browser: no X server, no web page.
check: build
	ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc) -LE '^(window|browser)$$'

# Every test: the desktop's, the window's under Xvfb, and the page's in chromium.
test: build web node_modules/.package-lock.json
	ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

# The format of the sources, the shell scripts, the page's JavaScript (ESLint) and
# clang-tidy's checks (.clang-tidy) over the program, the tests and the tools, as
# compiled in $(BUILD).
lint: build node_modules/.package-lock.json
	.ci/lint $(BUILD)

# The example circuits, drawn and saved through the program by examples/build/*.replay.
examples: build
	cd examples && for s in build/*.replay; do \
	  $(abspath $(BUILD))/talven-replay $$s >/dev/null || exit 1; done

# The guide's pictures, taken by docs/*.replay.
docs: build
	for s in docs/*.replay; do \
	  tests/run_docs.sh $(abspath $(BUILD))/talven-replay $$s --update || exit 1; done

# The pictures of the page, taken by the browser test's parts: the page with the circuit
# drawn, and a phone with the loupe under a finger.
docs-web: build web node_modules/.package-lock.json
	tests/web/run_browser.sh $(BUILD)/talven-replay $(WEB) first_circuit --update
	tests/web/run_browser.sh $(BUILD)/talven-replay $(WEB) phone --update

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The window one needs a display: a virtual X server, and no sound device.
bench: build
	./$(BUILD)/bench/talven-bench
	SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 xvfb-run -a ./$(BUILD)/bench/talven-bench-window
	bench/open_process.sh $(BUILD)

# The page's scan in chromium against the window's, in turns.
bench-page: build web node_modules/.package-lock.json
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB) --target talven-bench-page
	node bench/page_scan.mjs $(WEB)/bench $(BUILD)

clean:
	rm -rf $(BUILD) $(WEB)
