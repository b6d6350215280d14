#!/bin/sh
# Runs the keyring tests against a private session bus and a fresh, unlocked keyring in a
# temporary folder, so the desktop's own keyring is never touched. Exit 77 (skipped) without them.
test_program="$1"
for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
home="$(mktemp -d)" || exit 1
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
dbus-run-session -- sh -c '
    # In the foreground the daemon stays this shell'"'"'s child, to be stopped and reaped here.
    printf "keyring-test" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    daemon=$!
    # Ready once the daemon holds its name (asked of the bus, so no second daemon is activated)
    # and its unlocked keyring answers as the default collection (at most 10 s).
    ready() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" &&
            dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets/aliases/default \
                org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection string:Locked \
                2>/dev/null | grep -q "boolean false"
    }
    tries=0
    until ready; do
        tries=$((tries + 1))
        if [ "$tries" -ge 100 ] || ! kill -0 "$daemon" 2>/dev/null; then
            echo "the private keyring did not start"
            kill "$daemon" 2>/dev/null
            wait "$daemon" 2>/dev/null
            exit 1
        fi
        sleep 0.1
    done
    VARNHOLT_EXPECT_KEYRING=1 "$0" --gtest_filter="SystemKeyring.*"
    status=$?
    kill "$daemon"
    wait "$daemon" 2>/dev/null
    exit $status
' "$test_program"
