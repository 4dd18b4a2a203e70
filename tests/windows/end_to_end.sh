#!/usr/bin/env bash
# Starts the real program under a virtual X server with a window manager and
# answers it as a user would: Decline must end it with exit code 0; accepting
# and then closing the main window must too. Exit 77 (skipped) only when
# Xvfb itself is missing.
set -u
program=$1
# The main window's caption, "Corvinel Tarvelo <version>".
main_title=$2
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: Xvfb is not installed (scripts/test.sh installs it)"
    exit 77
fi
for tool in openbox xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool is not installed (scripts/test.sh installs it)"
        exit 1
    fi
done

work=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A free display: let Xvfb pick one and tell us its number.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
exec 3>&-
if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 0.5

failures=0

# Waits for a window with exactly this title and prints its id.
wait_window() {
    local id
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}

# Runs the program, answers it with the function named, checks exit code 0.
run_case() {
    local name=$1 answer=$2
    "$program" >"$work/out.log" 2>&1 &
    pid=$!
    if ! "$answer"; then
        echo "FAIL: $name: the windows did not appear as expected"
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
        failures=$((failures + 1)); return
    fi
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: $name: the program did not end"
        kill "$pid"; wait "$pid" 2>/dev/null
        failures=$((failures + 1)); return
    fi
    wait "$pid"; local code=$?
    if [ "$code" -ne 0 ]; then
        echo "FAIL: $name: exit code $code"; cat "$work/out.log"
        failures=$((failures + 1)); return
    fi
    echo "ok: $name"
}

# Activates a window and waits until it holds the keyboard focus.
focus_window() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
    for _ in $(seq 50); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && break
        sleep 0.1
    done
    sleep 0.5
}

decline() {
    wait_window "$main_title" >/dev/null || return 1
    local dialog; dialog=$(wait_window "Tarvelo Agreement") || return 1
    focus_window "$dialog"
    xdotool key --clearmodifiers Tab Return
}

close_dialog() {
    local dialog; dialog=$(wait_window "Tarvelo Agreement") || return 1
    focus_window "$dialog"
    xdotool key --clearmodifiers alt+F4
}

accept_then_close() {
    local dialog; dialog=$(wait_window "Tarvelo Agreement") || return 1
    focus_window "$dialog"
    xdotool key --clearmodifiers Return
    local gone=
    for _ in $(seq 50); do
        if ! xdotool search --onlyvisible --name "^Tarvelo Agreement\$" >/dev/null 2>&1; then
            gone=1; break
        fi
        sleep 0.1
    done
    [ -n "$gone" ] || { echo "the dialog stayed open after Return"; return 1; }
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || { echo "the program ended on accepting"; return 1; }
    local main; main=$(wait_window "$main_title") || return 1
    focus_window "$main"
    xdotool key --clearmodifiers alt+F4
}

run_case "Decline (Tab, Enter)" decline
run_case "Alt+F4 on the dialog" close_dialog
run_case "accept, then close the main window" accept_then_close

[ "$failures" -eq 0 ]
