#!/usr/bin/env bash
# The tool server beside nginx on GET /api/v1/status: requests per CPU-second of the server process and wrk's
# latencies, at 64 and 256 keep-alive connections. The headless editor runs on a copy of the sample project (its
# idle loop as a user's editor runs it); nginx runs as one process that answers the same reply from its
# configuration after the same token check, closing a connection after 100 requests as the tool server does.
# Each server runs alone on one pinned core, wrk on two others; the servers take turns, round by round. Given several
# build folders (a build before and after a change), the tool server of each takes its turn beside nginx.
#
#   Bench/Server/nginx-peer.sh [BUILD_DIR...]
#   ROUNDS (3), SECONDS_PER_RUN (10), SERVER_CORE (3), CLIENT_CORES (4,5), CONNECTIONS ("64 256")
# Beside each figure: the share of the server's CPU time spent in the kernel and its context switches a second.
#
# nginx and wrk are Debian's packages (nginx-light, wrk), installed with apt-get when missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
BuildDirs=("${@:-build/rel}")
Rounds="${ROUNDS:-3}"
Seconds="${SECONDS_PER_RUN:-10}"
ServerCore="${SERVER_CORE:-3}"
ClientCores="${CLIENT_CORES:-4,5}"
ConnectionCounts="${CONNECTIONS:-64 256}"
Token=0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef

if ! command -v nginx >/dev/null || ! command -v wrk >/dev/null; then
	apt-get install -y nginx-light wrk >/dev/null
fi
for BuildDir in "${BuildDirs[@]}"; do
	if [ ! -x "$BuildDir/Binaries/orlix-editor" ]; then
		echo "nginx-peer.sh: build orlix-editor in $BuildDir first (Release, -DORLIX_BUILD_BENCH=ON)" >&2
		exit 2
	fi
done

Work="$(mktemp -d /tmp/orlix-nginx-peer-XXXXXX)"
ServerPid=""
cleanup() {
	if [ -n "$ServerPid" ]; then kill "$ServerPid" 2>/dev/null || true; wait "$ServerPid" 2>/dev/null || true; fi
	rm -rf "$Work"
}
trap cleanup EXIT

FreePort() {
	python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

# CPU ticks the process has used so far, every thread: user, then system.
CpuTicks() {
	awk '{ print $14, $15 }' "/proc/$1/stat"
}

# Context switches of the process's threads so far, voluntary and not.
ContextSwitches() {
	cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches:/ { Sum += $2 } END { print Sum + 0 }'
}

WaitForStatus() {
	local Port="$1"
	for _ in $(seq 1 200); do
		if curl -fs -o /dev/null -H "X-Orlix-Token: $Token" "http://127.0.0.1:$Port/api/v1/status"; then
			return 0
		fi
		sleep 0.1
	done
	echo "nginx-peer.sh: no server answered on port $Port" >&2
	exit 1
}

StartOrlix() {
	local Port="$1" BuildDir="$2"
	rm -rf "$Work/home" "$Work/project"
	mkdir -p "$Work/home"
	cp -r Samples/DemoProject "$Work/project"
	HOME="$Work/home" ORLIXAI_PORT="$Port" ORLIXAI_SERVER_TOKEN="$Token" ORLIX_QUIET_LOG=1 \
		taskset -c "$ServerCore" "$BuildDir/Binaries/orlix-editor" --project "$Work/project" >"$Work/orlix.log" 2>&1 &
	ServerPid=$!
}

StartNginx() {
	local Port="$1"
	local Body="{\"success\":true,\"data\":{\"status\":\"running\",\"version\":\"0.7.1\",\"port\":$Port}}"
	mkdir -p "$Work/nginx"
	cat >"$Work/nginx/nginx.conf" <<EOF
daemon off;
master_process off;
worker_processes 1;
pid $Work/nginx/nginx.pid;
error_log $Work/nginx/error.log;
events { worker_connections 1024; }
http {
	access_log off;
	client_body_temp_path $Work/nginx;
	keepalive_requests 100;
	keepalive_timeout 2s;
	server {
		listen 127.0.0.1:$Port;
		location = /api/v1/status {
			if (\$http_x_orlix_token != "$Token") { return 401; }
			default_type application/json;
			return 200 '$Body';
		}
	}
}
EOF
	taskset -c "$ServerCore" nginx -c "$Work/nginx/nginx.conf" -e "$Work/nginx/error.log" >"$Work/nginx.log" 2>&1 &
	ServerPid=$!
}

StopServer() {
	kill "$ServerPid" 2>/dev/null || true
	wait "$ServerPid" 2>/dev/null || true
	ServerPid=""
}

# One wrk run against the server; prints: requests, CPU seconds of the server, requests per CPU-second, the share of
# that CPU time in the kernel, the server's context switches a second, p50, p99.
Measure() {
	local Port="$1" Connections="$2"
	local Before After SwitchesBefore SwitchesAfter Output Requests
	Before="$(CpuTicks "$ServerPid")"
	SwitchesBefore="$(ContextSwitches "$ServerPid")"
	Output="$(taskset -c "$ClientCores" wrk -t2 -c"$Connections" -d"${Seconds}s" --latency -H "X-Orlix-Token: $Token" \
		"http://127.0.0.1:$Port/api/v1/status")"
	After="$(CpuTicks "$ServerPid")"
	SwitchesAfter="$(ContextSwitches "$ServerPid")"
	Requests="$(echo "$Output" | awk '/requests in/ { print $1 }')"
	local P50 P99 Errors
	P50="$(echo "$Output" | awk '$1 == "50%" { print $2 }')"
	P99="$(echo "$Output" | awk '$1 == "99%" { print $2 }')"
	Errors="$(echo "$Output" | awk '/Non-2xx|Socket errors/ { printf "%s ", $0 }')"
	awk -v R="$Requests" -v Before="$Before" -v After="$After" -v Hz="$(getconf CLK_TCK)" -v S="$Seconds" \
		-v Switches=$((SwitchesAfter - SwitchesBefore)) -v P50="$P50" -v P99="$P99" -v E="$Errors" \
		'BEGIN {
			split(Before, B, " "); split(After, A, " ")
			User = A[1] - B[1]; System = A[2] - B[2]; Cpu = (User + System) / Hz
			printf "%9d %8.2f %10.0f %7.0f%% %8.0f %9s %9s %s\n", R, Cpu, (Cpu > 0 ? R / Cpu : 0),
				(User + System > 0 ? 100 * System / (User + System) : 0), Switches / S, P50, P99, E
		}'
}

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
Servers=()
for Index in "${!BuildDirs[@]}"; do
	Servers+=("orlix$Index")
	echo "orlix$Index: ${BuildDirs[$Index]}"
done
Servers+=(nginx)
printf "%-6s %5s %5s %9s %8s %10s %8s %8s %9s %9s\n" server conns round requests cpu_s req/cpu_s kernel cs/s p50 p99
for Round in $(seq 1 "$Rounds"); do
	for Server in "${Servers[@]}"; do
		Port="$(FreePort)"
		if [ "$Server" = nginx ]; then StartNginx "$Port"; else StartOrlix "$Port" "${BuildDirs[${Server#orlix}]}"; fi
		WaitForStatus "$Port"
		# One short warm-up run, not reported.
		taskset -c "$ClientCores" wrk -t2 -c64 -d1s -H "X-Orlix-Token: $Token" "http://127.0.0.1:$Port/api/v1/status" >/dev/null
		for Connections in $ConnectionCounts; do
			printf "%-6s %5s %5s " "$Server" "$Connections" "$Round"
			Measure "$Port" "$Connections"
		done
		StopServer
	done
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
