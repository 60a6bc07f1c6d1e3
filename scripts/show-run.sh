# Shared by scripts/soak and scripts/badmedia (sourced, not run): a whole-program run on a
# private Xvfb with private settings, runtime and temporary folders, and its sampling.
# The program is $VO_PROGRAM, or build/vesper-orvane built in Release when that is unset.

vo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Builds the program and the sample pack unless VO_PROGRAM names one; sets program, samples.
vo_program() {
  if [ -z "${VO_PROGRAM:-}" ]; then
    bash "$vo_root/scripts/deps.sh" test
    cmake -S "$vo_root" -B "$vo_root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$vo_root/build" -j "$(nproc)" --target vesper-orvane samples >/dev/null
    VO_PROGRAM=$vo_root/build/vesper-orvane
  fi
  program=$VO_PROGRAM
  samples=${VO_SAMPLES:-$(dirname "$program")/samples}
  [ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
}

# vo_session WxH: a work folder, private folders and an Xvfb of their own; cleaned at exit.
vo_session() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/vo-run.XXXXXX")
  export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
  unset TMP VO_SOAK_LOG VO_SOAK_SCENES VO_SOAK_MINIMUM_MS VO_SOAK_ALL_KINDS
  mkdir -p "$XDG_CONFIG_HOME/vesper-orvane" "$TMPDIR"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  xvfb_pid=""; program_pid=""
  unset QT_QPA_PLATFORM
  trap vo_cleanup EXIT
  trap 'exit 143' TERM; trap 'exit 130' INT; trap 'exit 129' HUP
  # The server picks a free display itself and writes its number.
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 & xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && { export DISPLAY=":$(head -1 "$work/display")"; return 0; }
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "no display could be started" >&2; exit 2
}

vo_cleanup() {
  set +e  # every step runs, whatever went before
  if [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; then
    sleep 0.5; kill -0 "$program_pid" 2>/dev/null && kill -9 "$program_pid" 2>/dev/null
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
  [ -n "${VO_KEEP_RUN:-}" ] && { echo "run folder kept: $work"; return 0; }
  chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"
}

# vo_settings KEY=VALUE...: the store of the section "Options".
vo_settings() {
  local f=$XDG_CONFIG_HOME/vesper-orvane/VesperOrvane32.ini kv
  echo "[Options]" >"$f"
  for kv in "$@"; do printf '%s="%s"\n' "${kv%%=*}" "${kv#*=}" >>"$f"; done
}

# vo_start ARGS...: the program, its standard error in $work/program.log.
vo_start() {
  "$program" "$@" >"$work/program.out" 2>"$work/program.log" & program_pid=$!
  started=$(date +%s)
}

# Running, and not a zombie that has ended but is not yet waited for.
vo_alive() { kill -0 "$program_pid" 2>/dev/null && ! grep -q '^State:.*Z' "/proc/$program_pid/status" 2>/dev/null; }
vo_scenes() { grep -c '^vo-soak scene' "$work/program.log" 2>/dev/null || true; }
# Resident memory (kB) and open descriptors of the program.
# Both give nothing (and succeed) once the program has gone.
vo_rss() { awk '/^VmRSS/ {print $2}' "/proc/$program_pid/status" 2>/dev/null || true; }
vo_fds() { { ls "/proc/$program_pid/fd" 2>/dev/null || true; } | wc -l; }
# The temporary folder of the show (a private folder in the system temporary folder).
vo_tempfolder() { echo "$TMPDIR/vesper-orvane-$(id -u)"; }
# Files in the temporary folder other than the one ScrTmp file and "tempex.tmp"; also
# fails when there is more than one ScrTmp file.
vo_stray_temp() {
  local d; d=$(vo_tempfolder); [ -d "$d" ] || return 0
  (cd "$d" && ls -A) | grep -v -E '^(ScrTmp[A-Z]{2}\.tmp|tempex\.tmp)$' || true
  [ "$( (cd "$d" && ls -A) | grep -c -E '^ScrTmp')" -le 1 ] || echo "(more than one ScrTmp file)"
}
# Seconds since the last scene began (or since the start).
vo_since_scene() { echo $(( $(date +%s) - ${last_scene_clock:-$started} )); }
# Remembers when the scene count last grew (call in the polling loop).
vo_track() {
  local n; n=$(vo_scenes)
  if [ "$n" != "${tracked_scenes:-}" ]; then tracked_scenes=$n; last_scene_clock=$(date +%s); fi
}
vo_screenshot() { import -display "$DISPLAY" -window root "$1" 2>/dev/null || true; }
