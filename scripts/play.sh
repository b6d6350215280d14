#!/usr/bin/env bash
# Installs what is missing, builds the game and its two servers (nothing else) and starts the game,
# with the local backend and room server when the configured addresses are local and nothing
# answers there yet. Extra arguments go to the game (for example: --scene GoldenRun).
# Ctrl+C or closing the game stops the game and the servers this script started.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${BUILD_DIR:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target varnholt varnholt-backend varnholt-rooms

data="${XDG_DATA_HOME:-$HOME/.local/share}/varnholt"
mkdir -p "$data"

# The addresses the game will use: the environment, else settings.json, else the defaults. Only
# the environment is passed on as flags, so settings.json keeps its say.
setting() { # key default
    local file="$data/settings.json" value=""
    if [ -f "$file" ]; then
        value="$(sed -n "s/.*\"$1\"[[:space:]]*:[[:space:]]*\"\([^\"]*\)\".*/\1/p" "$file" | head -n 1)"
    fi
    echo "${value:-$2}"
}
game_args=()
backend_url="$(setting backendUrl http://127.0.0.1:8180/)"
rooms_address="$(setting roomServer 127.0.0.1:5056)"
if [ -n "${VARNHOLT_BACKEND_URL:-}" ]; then
    backend_url="$VARNHOLT_BACKEND_URL"
    game_args+=(--backend-url "$backend_url")
fi
if [ -n "${VARNHOLT_ROOMS:-}" ]; then
    rooms_address="$VARNHOLT_ROOMS"
    game_args+=(--rooms "$rooms_address")
fi

port_open() { # host port
    (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null && exec 3>&- 3<&-
}

pids=()
cleanup() {
    trap - EXIT INT TERM HUP
    for p in "${pids[@]:-}"; do
        [ -n "$p" ] && kill "$p" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'cleanup; exit 130' INT
trap 'cleanup; exit 143' TERM HUP

# The backend: only when its URL points at this machine. Its database and log are in the data folder.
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

# In the background so that a stop signal reaches this script, which then ends the game too.
"$build/app/varnholt" "${game_args[@]}" "$@" &
game=$!
pids+=("$game")
status=0
wait "$game" || status=$?
exit "$status"
