#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it, with the local backend and room
# server when the configured addresses are local and nothing answers there yet.
# Extra arguments go to the game (for example: --scene Demo).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"

data="${XDG_DATA_HOME:-$HOME/.local/share}/varnholt"
mkdir -p "$data"

backend_url="${VARNHOLT_BACKEND_URL:-http://127.0.0.1:8180/}"
rooms_address="${VARNHOLT_ROOMS:-127.0.0.1:5056}"

port_open() { # host port
    (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null && exec 3>&- 3<&-
}

pids=()
cleanup() {
    for p in "${pids[@]:-}"; do
        [ -n "$p" ] && kill "$p" 2>/dev/null || true
    done
}
trap cleanup EXIT

# The backend: only when its URL points at this machine.
if [[ "$backend_url" =~ ^http://(127\.0\.0\.1|localhost):([0-9]+) ]]; then
    port="${BASH_REMATCH[2]}"
    if ! port_open 127.0.0.1 "$port" && [ -x "$build/backend/varnholt-backend" ]; then
        "$build/backend/varnholt-backend" --db "$data/backend.sqlite" --port "$port" --bind 127.0.0.1 \
            >>"$data/backend.log" 2>&1 &
        pids+=($!)
    fi
fi

# The room server speaks UDP, so it is started unless one of ours already runs on that port.
if [[ "$rooms_address" =~ ^(127\.0\.0\.1|localhost):([0-9]+)$ ]]; then
    port="${BASH_REMATCH[2]}"
    if ! pgrep -f "varnholt-rooms .*--port $port" >/dev/null && [ -x "$build/net/varnholt-rooms" ]; then
        "$build/net/varnholt-rooms" --port "$port" --bind 127.0.0.1 >>"$data/rooms.log" 2>&1 &
        pids+=($!)
    fi
fi

"$build/app/varnholt" --backend-url "$backend_url" --rooms "$rooms_address" "$@"
