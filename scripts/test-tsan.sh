#!/usr/bin/env bash
# Builds the suites whose code runs on several threads (Core threading, the HTTP server, the tool server and
# its in-process calls, concurrent session appends, the HTTP client and the account, telemetry and update clients on it) with ThreadSanitizer in build/test-tsan, and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
BuildDir="$(./scripts/configure.sh thread)"
cmake --build "$BuildDir" --target CoreTests HTTPServerTests ToolServerTests SessionsTests HTTPTests AccountTests
Threaded='^(TaskGraphTest|AsyncTest|ThreadPoolTest|FEventTest|LocksTest|FTSTickerTest|HttpServerTest|InProcessCallTest|ToolServerTest|HttpRequestTest|DeviceLoginTest|TelemetryTest|UpdateCheckFeedTest|UpdateInstallTest)\.|^FSessionsTest\.Concurrent'
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp}"
# The ThreadSanitizer of clang 14 cannot place its shadow memory under the wider address randomisation of newer
# kernels; the tests run without it. Half the cores: the suites run threads of their own, several times slower
# under ThreadSanitizer, and their loopback clients give up after 10 s.
Jobs=$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))
setarch "$(uname -m)" -R ctest --test-dir "$BuildDir" --output-on-failure -j "$Jobs" -R "$Threaded"
