#!/usr/bin/env bash
# One Wine environment per build folder: a prefix, one Xvfb and one persistent wineserver.
# The prefix is 32-bit unless ZEV_WINEARCH=win64 names a 64-bit one when the folder is first
# used; the folder remembers its architecture, so later calls need not repeat it.
#   wine-env.sh start STATE        bring it up (idempotent, safe to run concurrently)
#   wine-env.sh run STATE EXE ...  bring it up if needed, then run EXE under Wine
#   wine-env.sh show STATE EXE ... run EXE under Wine on the caller's own display ($DISPLAY)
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
# The hosts are German programs: Wine takes its own texts (the buttons of the system's boxes,
# "Wiederholen", "Abbrechen") from the locale, and keeps code page 1252 under this one
# (scripts/install-deps.sh generates it).
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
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

# Debian's wine runs every program with the 32-bit loader, which hands a 64-bit one to
# start.exe and ShellExecuteEx as a process of its own; now and then, with many starting
# together, that failed ("ShellExecuteEx failed: Internal error"). The 64-bit loader starts it
# directly.
loader_for() {
  if [ "$WINEARCH" = win64 ] && [ -x /usr/lib/wine/wine64 ] && is_pe32plus "$1"; then
    echo /usr/lib/wine/wine64
  else
    echo wine
  fi
}

stop() {
  if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -s "$state/server.pid" ]; then kill "$(cat "$state/server.pid")" 2>/dev/null || true; fi
  if [ -s "$state/xvfb.pid" ]; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true; fi
  rm -f "$state/xvfb.pid" "$state/server.pid" "$state/display"
}

# Wine's own fonts (Debian's fonts-wine): Marlett draws the caption buttons, MS Sans Serif
# the dialogs. Debian's Wine 8 looks for them under a path it cannot open
# (Z:\usr\share\wine\../fonts), so without them in the prefix's Fonts folder, where Wine
# looks too, every title bar shows the letters "0 1 r" and dialogs fall back to DejaVu Sans.
wine_fonts=/usr/share/wine/fonts
install_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  [ -f "$fonts/marlett.ttf" ] && return 0
  if [ ! -f "$wine_fonts/marlett.ttf" ]; then
    echo "wine-env: $wine_fonts/marlett.ttf is missing (fonts-wine: run scripts/install-deps.sh)" >&2
    exit 1
  fi
  mkdir -p "$fonts"
  cp -n "$wine_fonts"/* "$fonts"/
}

ensure() {
  mkdir -p "$state"
  exec 9>"$state/lock"
  flock 9
  [ -s "$state/winearch" ] || echo "$WINEARCH" >"$state/winearch"
  xvfb_alive || start_xvfb
  export DISPLAY=":$(head -n1 "$state/display")"
  [ -f "$WINEPREFIX/.zev-ready" ] || make_prefix
  install_fonts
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
    loader=$(loader_for "$1")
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
  show)
    # For a person at the screen: the prefix is made on the virtual display, which is then
    # taken down with its server; the program runs on the caller's display with a server of
    # its own, which ends with it.
    user_display=${DISPLAY:-}
    [ -n "$user_display" ] || { echo "wine-env: show needs a display (DISPLAY is not set)" >&2; exit 2; }
    ensure
    stop
    export DISPLAY=$user_display
    exec "$(loader_for "$1")" "$@"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: wine-env.sh start|run|show|stop STATE [EXE ARGS...]" >&2
    exit 2
    ;;
esac
