#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (idempotent).
set -euo pipefail
Packages=(g++ cmake ninja-build ccache pkg-config curl libssl-dev libpcre2-dev nlohmann-json3-dev rapidjson-dev libcpp-httplib-dev libcurl4-openssl-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  # The stand-in's FMemory runs on mimalloc outside the sanitizer builds.
  libmimalloc-dev
  # The chat page's tests run in Debian's Chromium through Node and playwright-core.
  chromium
  # scripts/list-engine-uses.py reads the plug-in's sources through libclang.
  libclang1)
Missing=()
for Package in "${Packages[@]}"; do
  dpkg -s "$Package" >/dev/null 2>&1 || Missing+=("$Package")
done
# Node and npm may come from elsewhere than Debian (a Node build that carries its own npm would conflict with
# Debian's npm package), so only missing commands are installed.
command -v node >/dev/null 2>&1 || Missing+=(nodejs)
command -v npm >/dev/null 2>&1 || Missing+=(npm)
if [ ${#Missing[@]} -gt 0 ]; then
  Sudo=""
  [ "$(id -u)" -eq 0 ] || Sudo="sudo"
  $Sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $Sudo apt-get install -y -qq "${Missing[@]}"
fi
# playwright-core for the page tests, at the version pinned in the lock file; it drives /usr/bin/chromium and
# downloads no browser of its own.
(cd "$(dirname "$0")/../Tests/WebUI" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
