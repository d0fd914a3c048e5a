# shellcheck shell=bash
# Two programs at once, and a program stopped or killed at an exact step:
# sourced after lib.sh by the runs that need them. lib.sh's clean-up ends
# the program set aside and strace as well.

# Sets the running program aside, so start_app can start a second one;
# switch_app makes one of them the program the steps act on again.
other_app() {
    E2E_OTHER_PIDS+=("$APP_PID")
    E2E_OTHER_WINS+=("$APP_WIN")
    APP_PID=
    APP_WIN=
}

# switch_app <pid> <window>: the one given becomes the program, the current
# one is set aside.
switch_app() {
    local pid=$1 win=$2 i
    for i in "${!E2E_OTHER_PIDS[@]}"; do
        [[ ${E2E_OTHER_PIDS[i]} == "$pid" ]] || continue
        E2E_OTHER_PIDS[i]=$APP_PID
        E2E_OTHER_WINS[i]=$APP_WIN
    done
    APP_PID=$pid
    APP_WIN=$win
}

traced() { grep -Eq '^TracerPid:[[:space:]]*[1-9]' "/proc/$APP_PID/status"; }

# signal_at <syscall> <n> <signal>: the program gets <signal> as it enters
# its <n>th <syscall> from now on (strace's injection), which stops or kills
# it at an exact step of what it does next.
signal_at() {
    command -v strace >/dev/null || fail "strace is missing (tools/install-deps.sh)"
    strace -qq -f -p "$APP_PID" -o "$E2E_LOGS/strace.log" -e trace="$1" \
        -e inject="$1:signal=$3:when=$2" 2>"$E2E_LOGS/strace.err" &
    STRACE_PID=$!
    wait_until 10 "strace to attach to the program" traced
}

# delay_at <syscall> <n> <microseconds>: the program's <n>th <syscall> from
# now on waits that long before it runs, so a job is still under way while
# its progress dialog is looked at; release_strace lets it go on at once.
delay_at() {
    command -v strace >/dev/null || fail "strace is missing (tools/install-deps.sh)"
    strace -qq -f -p "$APP_PID" -o "$E2E_LOGS/strace.log" -e trace="$1" \
        -e inject="$1:delay_enter=$3:when=$2" 2>"$E2E_LOGS/strace.err" &
    STRACE_PID=$!
    wait_until 10 "strace to attach to the program" traced
}

# Lets go of the program strace holds; a stopped program stays stopped.
release_strace() {
    [[ -n $STRACE_PID ]] || return 0
    kill "$STRACE_PID" 2>/dev/null || true
    wait "$STRACE_PID" 2>/dev/null || true
    STRACE_PID=
}

# process_state <pid>: R, S, T (stopped), ... as /proc says.
process_state() { awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null; }
