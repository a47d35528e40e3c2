#!/usr/bin/env bash
# One Wine environment per build folder: a prefix, one Xvfb and one persistent wineserver.
# The prefix is 32-bit unless ZEV_WINEARCH=win64 names a 64-bit one when the folder is first
# used; the folder remembers its architecture, so later calls need not repeat it.
#   wine-env.sh start STATE        bring it up (idempotent, safe to run concurrently)
#   wine-env.sh run STATE EXE ...  bring it up if needed, then run EXE under Wine
#   wine-env.sh stop STATE         take the server and the display down
set -euo pipefail

cmd=$1
state=$2
shift 2

export WINEPREFIX="$state/prefix"
if [ -s "$state/winearch" ]; then
  WINEARCH=$(cat "$state/winearch")
else
  WINEARCH=${ZEV_WINEARCH:-win32}
fi
if [ -n "${ZEV_WINEARCH:-}" ] && [ "$ZEV_WINEARCH" != "$WINEARCH" ]; then
  echo "wine-env: $state holds a $WINEARCH prefix, not $ZEV_WINEARCH" >&2
  exit 2
fi
export WINEARCH
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY

xvfb_alive() {
  [ -s "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null && [ -s "$state/display" ]
}

server_alive() {
  [ -s "$state/server.pid" ] && kill -0 "$(cat "$state/server.pid")" 2>/dev/null
}

start_xvfb() {
  rm -f "$state/display"
  # -displayfd picks a free display; Xvfb writes its number once it accepts clients.
  setsid Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp \
    7>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 9>&- &
  echo $! >"$state/xvfb.pid"
  for _ in $(seq 1 100); do
    [ -s "$state/display" ] && break
    sleep 0.1
  done
  [ -s "$state/display" ] || { echo "wine-env: Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; exit 1; }
}

make_prefix() {
  # A prefix that did not boot is never marked ready: every later run would fail obscurely.
  if ! wineboot -i </dev/null >"$state/wineboot.log" 2>&1 9>&-; then
    echo "wine-env: wineboot -i failed for $WINEPREFIX:" >&2
    cat "$state/wineboot.log" >&2
    exit 1
  fi
  wineserver -w 9>&-
  # No window manager: unmanaged windows avoid a 2 s delay per shown window.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    </dev/null >>"$state/wineboot.log" 2>&1 9>&-
  # A crashing program must exit with a backtrace, not wait in a dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >>"$state/wineboot.log" 2>&1 9>&-
  wineserver -w 9>&-
  touch "$WINEPREFIX/.zev-ready"
}

start_server() {
  # In the foreground under our own setsid, so that its pid is ours to watch and stop.
  setsid wineserver -f -p </dev/null >"$state/server.log" 2>&1 9>&- &
  echo $! >"$state/server.pid"
  # Wine's own services start with the first process and inherit its output: let a
  # throw-away process take them, so that no test's pipe is held open.
  wine cmd /c exit 0 </dev/null >"$state/warmup.log" 2>&1 9>&- || true
}

# Whether the file is a PE32+ (x86-64) image: the machine field of its PE header.
is_pe32plus() {
  [ -f "$1" ] || return 1
  local at machine
  at=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$at" ] || return 1
  machine=$(od -An -tx2 -j"$((at + 4))" -N2 "$1" 2>/dev/null | tr -d ' ')
  [ "$machine" = 8664 ]
}

ensure() {
  mkdir -p "$state"
  exec 9>"$state/lock"
  flock 9
  [ -s "$state/winearch" ] || echo "$WINEARCH" >"$state/winearch"
  xvfb_alive || start_xvfb
  export DISPLAY=":$(head -n1 "$state/display")"
  [ -f "$WINEPREFIX/.zev-ready" ] || make_prefix
  server_alive || start_server
  flock -u 9
  exec 9>&-
}

case "$cmd" in
  start)
    ensure
    echo "wine-env: display $DISPLAY, prefix $WINEPREFIX"
    ;;
  run)
    ensure
    # A test of its own display (another depth, say) names it in ZEV_DISPLAY.
    if [ -n "${ZEV_DISPLAY:-}" ]; then export DISPLAY="$ZEV_DISPLAY"; fi
    # Wine's own fault, not ours (tests/win32/wine_exit_crash): a process that exits while
    # another of its threads waits now and then dies of a Linux SIGSEGV (status 139) after
    # its work is done. Only that exact case is let through, after a test program reported
    # every case passed and none failed, and it is marked in the output.
    # The program's standard error goes to a file, not to the caller's pipe: the desktop
    # process (explorer.exe /desktop) that a program starts when it finds none inherits it and
    # lives on while other programs use the desktop, which kept the caller waiting for the
    # end of a pipe long after the program had ended.
    out=$(mktemp "$state/run.XXXXXX")
    all_passed() { grep -q '^\[  PASSED  \]' "$out" && ! grep -q '^\[  FAILED  \]' "$out"; }
    # Debian's wine runs every program with the 32-bit loader, which hands a 64-bit one to
    # start.exe and ShellExecuteEx as a process of its own; now and then, with many starting
    # together, that failed ("ShellExecuteEx failed: Internal error"). The 64-bit loader
    # starts it directly.
    loader=wine
    if [ "$WINEARCH" = win64 ] && [ -x /usr/lib/wine/wine64 ] && is_pe32plus "$1"; then
      loader=/usr/lib/wine/wine64
    fi
    set +e +o pipefail
    "$loader" "$@" 2>"$out.err" | tee "$out"
    status=${PIPESTATUS[0]}
    cat "$out.err" >&2
    if [ "$status" -eq 139 ] && all_passed; then
      echo "WINE-EXIT-CRASH: every case passed, then Wine itself crashed at process exit" \
        "(known Wine fault, see tests/win32/wine_exit_crash/README.md)"
      status=0
    fi
    rm -f "$out" "$out.err"
    exit "$status"
    ;;
  stop)
    if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
    if [ -s "$state/server.pid" ]; then kill "$(cat "$state/server.pid")" 2>/dev/null || true; fi
    if [ -s "$state/xvfb.pid" ]; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true; fi
    rm -f "$state/xvfb.pid" "$state/server.pid" "$state/display"
    ;;
  *)
    echo "usage: wine-env.sh start|run|stop STATE [EXE ARGS...]" >&2
    exit 2
    ;;
esac
