#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The performance table: the benchmarks of bench/ that it needs, run one after another in
# one go on a 1920 x 1080 Xvfb (so transition steps include presentation to a real display
# server), the whole program's CPU use over one minute of show at default settings (and the
# display server's beside it) at 1920 x 1080 and 3840 x 2160, the start of the show to its
# first frame, and whole processes beside their peers: the world-time picture tool beside
# xplanet, both writing a 1920 x 1080 PNG file, and djpeg decoding the 4000 x 3000 JPEG that
# the scene composition loads. Ratios first, then the absolute figures, each with its goal.
#   bench/table.sh              everything (about 8 minutes)
#   VO_CPU_SECONDS=20 bench/table.sh   shorter CPU samples
# The benchmark figures come from the programs' own CSV output (--benchmark_out); the CPU
# samples and the whole-process runs (median of five) are timed here. Results and raw
# files stay in build/bench-table/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/show-run.sh
bash scripts/deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVO_BENCH=ON >/dev/null
targets=(vesper-orvane samples vo-worldtime-picture bench_raster bench_effects bench_worldtime bench_startup bench_library bench_pacing)
[ -f bench/scene.cpp ] && targets+=(bench_scene)
cmake --build build -j "$(nproc)" --target "${targets[@]}" >/dev/null
out=$PWD/build/bench-table; rm -rf "$out"; mkdir -p "$out"
VO_PROGRAM=$PWD/build/vesper-orvane
vo_program
vo_session 1920x1080

# bench NAME ARGS...: runs build/bench_NAME with CSV output into $out/NAME.csv.
bench() {
  local name=$1; shift
  echo "running bench_$name ..." >&2
  "build/bench_$name" --benchmark_out="$out/$name.csv" --benchmark_out_format=csv "$@" >"$out/$name.txt" 2>&1 || true
}
# col NAME BENCH COLUMN: a column of the row BENCH_median when the program repeated its
# runs, else of the first row whose name starts with BENCH (real_time in ms for the time
# columns, as the programs print them).
col() {
  local b=$2
  grep -q "^\"$b[^,]*_median\"," "$out/$1.csv" 2>/dev/null && b=$(grep -o "^\"$b[^,]*_median\"" "$out/$1.csv" | head -1 | tr -d '"')
  awk -F, -v b="$b" -v c="$3" '
    !header { for (i = 1; i <= NF; ++i) { f = $i; gsub(/"/, "", f); h[f] = i } if ($1 == "name") { header = 1; next } }
    header { n = $1; gsub(/"/, "", n); if (index(n, b) == 1 && !done) { v = $(h[c]); u = $(h["time_unit"]);
      if (c == "real_time" || c == "cpu_time") { if (u == "ns") v /= 1e6; else if (u == "us") v /= 1e3; else if (u == "s") v *= 1e3 }
      print v; done = 1 } }' "$out/$1.csv" 2>/dev/null
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "n/a"; else printf "%.2f", a / b }'; }
fmt() { awk -v v="$1" -v d="${2:-3}" 'BEGIN { if (v == "") print "n/a"; else printf "%.*f", d, v }'; }

# The raster loops are short and bound by memory, which other work on the machine shares:
# the median of five runs.
bench raster --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bench effects --benchmark_filter='StepCost'
bench worldtime
bench library
# One program run per benchmark whose counters differ: the CSV output needs the same ones
# in every row.
if [ -x build/bench_scene ]; then
  bench scene --benchmark_filter='BM_StepFlight'; mv "$out/scene.csv" "$out/flight.csv"
  VO_BIG_JPEG=$out/big.jpg bench scene --benchmark_filter='BM_ComposeSceneFrom4000x3000Jpeg|BM_DecodeJpegInProcess'
  mv "$out/scene.csv" "$out/jpeg.csv"
fi

# The whole program at default settings on the sample pack, on a display of the size given:
# its CPU use and the display server's over one minute after the first scenes have settled,
# and its resident memory at the start and at the end of that minute. Each on a display of
# its own, started and ended in a subshell; prints "program% server% rss0 rss1 wakeups/s":
# the wake-ups are the program's context switches (all its threads, voluntary and not) a
# second.
cpu_seconds=${VO_CPU_SECONDS:-60}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'; }
share() { awk -v a="$1" -v b="$2" -v hz="$(getconf CLK_TCK)" -v s="$cpu_seconds" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / s }'; }
cpu_sample() (
  vo_session "$1"
  export VO_SAMPLES=$samples
  vo_settings
  vo_start /s
  sleep 10
  local p0 x0 r0 p1 x1 r1 w0 w1
  p0=$(ticks "$program_pid"); x0=$(ticks "$xvfb_pid"); r0=$(vo_rss); w0=$(switches "$program_pid")
  sleep "$cpu_seconds"
  p1=$(ticks "$program_pid"); x1=$(ticks "$xvfb_pid"); r1=$(vo_rss); w1=$(switches "$program_pid")
  vo_alive || { echo "n/a n/a n/a n/a n/a"; exit 0; }
  echo "$(share "$p0" "$p1") $(share "$x0" "$x1") ${r0:-n/a} ${r1:-n/a} $(awk -v a="$w0" -v b="$w1" -v s="$cpu_seconds" 'BEGIN { printf "%.0f", (b - a) / s }')"
)
# Resident memory over a long show at 1920 x 1080 (ten minutes unless VO_MEMORY_SECONDS
# says otherwise; a cockpit scene every sixth picture scene at default settings, so dozens of
# them): sampled every second from the start (a cockpit scene's composition is over in a
# second or two); prints "largest last".
memory_seconds=${VO_MEMORY_SECONDS:-600}
memory_sample() (
  vo_session 1920x1080
  export VO_SAMPLES=$samples
  vo_settings
  vo_start /s
  local most=0 now=0 t
  for ((t = 0; t < memory_seconds; t += 1)); do
    sleep 1
    vo_alive || { echo "n/a n/a"; exit 0; }
    now=$(vo_rss); [ -n "$now" ] && [ "$now" -gt "$most" ] && most=$now
  done
  echo "$most $now"
)
echo "measuring the program's CPU use over $cpu_seconds s at 1920x1080 ..." >&2
read -r cpu xcpu rss0 rss wake < <(cpu_sample 1920x1080)
echo "measuring the program's CPU use over $cpu_seconds s at 3840x2160 ..." >&2
read -r cpu4 xcpu4 rss40 rss4 wake4 < <(cpu_sample 3840x2160)
echo "measuring resident memory over $memory_seconds s of show at 1920x1080 ..." >&2
read -r rss_most rss_last < <(memory_sample)

# The pace of motion as a viewer sees it, watched from a second X client (bench/pacing.cpp),
# each size on a display of its own; prints the flight's and the wipe's figure lines.
pacing_sample() (
  vo_session "$1"
  build/bench_pacing "${1%x*}" "${1#*x}" 2>/dev/null
)
echo "measuring the pace of motion at 1920x1080 and 3840x2160 ..." >&2
pacing_sample 1920x1080 >"$out/pacing.txt" || true
pacing_sample 3840x2160 >"$out/pacing4k.txt" || true
# pace FILE LINE FIELD: a figure of the flight's ("level") or the wipe's ("transition") line:
# still, uneven, pictures, took.
pace() {
  awk -v l="$2" -v f="$3" 'index($0, l) == 1 { for (i = 1; i <= NF; ++i) {
      if ($i == "still" && f == "still") print $(i + 1); if ($i == "uneven" && f == "uneven") print $(i + 1)
      if ($i == "pictures/s" && f == "pictures") print $(i - 1); if ($i == "took" && f == "took") print $(i + 1) } }' "$1" 2>/dev/null
}

# The start of the show to its first frame, on this table's own display (median of seven).
echo "measuring the start of the show ..." >&2
build/bench_startup "$VO_PROGRAM" "$samples" 7 >"$out/startup.txt" 2>&1 || true
first_frame=$(awk '/^median:/ { print $(NF - 1) }' "$out/startup.txt")

# Whole processes beside their peers, the median of five runs each, in turns.
# msof CMD...: the wall time of one run in ms.
msof() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N); echo $(( (t1 - t0) / 1000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'; }
echo "timing whole processes ..." >&2
wtp=(); xpp=(); wtb=(); xpb=(); djp=()
big=$out/big.jpg  # the 4000 x 3000 picture the composition benchmark loaded
# The world-time tool and xplanet write the same picture format at the same size: a 24-bit
# BMP, no compression, so the figures compare drawing the map; PNG (whose compression of a
# flat-coloured map and of a photo-textured one differ widely) is a row of its own.
for _ in 1 2 3 4 5; do
  wtb+=("$(msof env QT_QPA_PLATFORM=offscreen build/tools/vo-worldtime-picture "$out/worldtime.bmp")")
  wtp+=("$(msof env QT_QPA_PLATFORM=offscreen build/tools/vo-worldtime-picture "$out/worldtime.png")")
  if command -v xplanet >/dev/null; then
    xpb+=("$(msof xplanet -num_times 1 -projection rectangular -geometry 1920x1080 -output "$out/xplanet.bmp")")
    xpp+=("$(msof xplanet -num_times 1 -projection rectangular -geometry 1920x1080 -output "$out/xplanet.png")")
  fi
  command -v djpeg >/dev/null && [ -f "$big" ] && djp+=("$(msof djpeg -scale 1/2 -outfile /dev/null "$big")")
done
wt_proc=$(printf '%s\n' "${wtp[@]}" | median)
wt_bmp=$(printf '%s\n' "${wtb[@]}" | median)
xp_proc=$( ((${#xpp[@]})) && printf '%s\n' "${xpp[@]}" | median || true)
xp_bmp=$( ((${#xpb[@]})) && printf '%s\n' "${xpb[@]}" | median || true)
dj_proc=$( ((${#djp[@]})) && printf '%s\n' "${djp[@]}" | median || true)

memcpy=$(col raster BM_BitBlt/SRCCOPY memcpy_ms)
# Transition steps: the mean and the worst of the eighteen transitions, per step, in wall
# time up to the display server's having handled the step (a round trip after each), and the
# program's own processor time beside each.
steps=$(awk -F, '!header { for (i = 1; i <= NF; ++i) { f = $i; gsub(/"/, "", f); h[f] = i } if ($1 == "name") header = 1; next }
  { n = $1; gsub(/"/, "", n); if (index(n, "StepCost/") == 1 && h["per_step"]) { v = $(h["per_step"]) * 1e3; p = h["cpu_per_step"] ? $(h["cpu_per_step"]) * 1e3 : 0
      s += v; q += p; c += 1; if (v > m) { m = v; mc = p; w = n } } }
  END { if (c) printf "%.4f %.4f %.4f %.4f %s", s / c, q / c, m, mc, w }' "$out/effects.csv" 2>/dev/null || true)
read -r step_mean step_mean_cpu step_max step_max_cpu step_worst <<<"${steps:-n/a n/a n/a n/a n/a}"
wt=$(col worldtime WorldTimeScene real_time); xp=$(col worldtime XplanetDayNightMap real_time)
frame=""; cockpit_frame=""; cold_frame=""; cold_cockpit=""; jpeg=""; jpeg_decode=""
if [ -f "$out/flight.csv" ]; then
  frame=$(col flight BM_StepFlight/0 real_time); cockpit_frame=$(col flight BM_StepFlight/3 real_time)
  cold_frame=$(col flight BM_StepFlightCold/0 real_time); cold_cockpit=$(col flight BM_StepFlightCold/3 real_time)
  jpeg=$(col jpeg BM_ComposeSceneFrom4000x3000Jpeg real_time)
  jpeg_decode=$(col jpeg BM_DecodeJpegInProcess real_time)
fi

lib_frame30=$(col library BM_LibraryStart/30000 first_frame_ms); lib_scene30=$(col library BM_LibraryStart/30000 first_scene_ms)
lib_frame100=$(col library BM_LibraryStart/100000 first_frame_ms); lib_scene100=$(col library BM_LibraryStart/100000 first_scene_ms)
lib_resolve=$(col library BM_SceneNameResolution real_time); lib_huge=$(col library BM_ListHugeFolder real_time)
lib_base=$(col library BM_ComposePhoto/0 real_time); lib_prog=$(col library BM_ComposePhoto/1 real_time)

{
echo "Performance table ($(date -u +%Y-%m-%d), $(nproc) cores: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg))"
echo
echo "Ratios                                            measured   goal"
echo "  (raster rows: each iteration a memcpy and then the operation, both from memory)"
printf '  BitBlt SRCCOPY / memcpy (1920x1080x4 bytes)     %6s x   <= 2\n' "$(fmt "$(col raster BM_BitBlt/SRCCOPY x_memcpy)" 2)"
printf '  BitBlt SRCAND / memcpy                          %6s x   <= 2\n' "$(fmt "$(col raster BM_BitBlt/SRCAND x_memcpy)" 2)"
printf '  BitBlt SRCPAINT / memcpy                        %6s x   <= 2\n' "$(fmt "$(col raster BM_BitBlt/SRCPAINT x_memcpy)" 2)"
printf '  BitBlt SRCINVERT / memcpy                       %6s x   <= 2\n' "$(fmt "$(col raster BM_BitBlt/SRCINVERT x_memcpy)" 2)"
printf '  StretchBlt 1920x1080 -> 1920x1080 / memcpy      %6s x   <= 2\n' "$(fmt "$(col raster BM_StretchBlt/1920/1080 x_memcpy)" 2)"
printf '  StretchBlt 1280x720 -> 1920x1080 / memcpy       %6s x   <= 1.8\n' "$(fmt "$(col raster BM_StretchBlt/1280/720 x_memcpy)" 2)"
printf '  StretchBlt 3840x2160 -> 1920x1080 / memcpy      %6s x   <= 2.5\n' "$(fmt "$(col raster BM_StretchBlt/3840/2160 x_memcpy)" 2)"
printf '  world-time picture tool / xplanet, whole        %6s x   < 1\n' "$(ratio "$wt_bmp" "$xp_bmp")"
printf '    processes writing a 1920x1080 BMP (no compression; n/a without xplanet)\n'
printf '  the same, both writing PNG                      %6s x\n' "$(ratio "$wt_proc" "$xp_proc")"
printf '  world-time scene in process / xplanet process   %6s x   (in process, not like with like)\n' "$(ratio "$wt" "$xp")"
printf '  scene from a 4000x3000 JPEG / its decode alone  %6s x   (both in process, warm;\n' "$(ratio "$jpeg" "$jpeg_decode")"
printf '    libjpeg-turbo at scale 1/2, the size the scene decodes it at)\n'
printf '  extra: the same scene / a djpeg -scale 1/2 process %4s x\n' "$(ratio "$jpeg" "$dj_proc")"
printf '  4032x3024 photo for full HD, progressive / baseline %4s x   <= 1.2\n' "$(ratio "$lib_prog" "$lib_base")"
echo
echo "Times                                             measured   goal"
printf '  memcpy of one full-HD frame                     %8s ms\n' "$(fmt "$memcpy")"
printf '  flight frame, ordinary scene (4 copies)         %8s ms  < 0.5 ms (offscreen: presenting\n' "$(fmt "$frame" 4)"
printf '  flight frame, cockpit scene (6 copies)          %8s ms   its box is part of a step below)\n' "$(fmt "$cockpit_frame" 4)"
printf '  the same, 368x156 aircraft, caches cold: ordinary %6s ms, cockpit %s ms\n' "$(fmt "$cold_frame" 3)" "$(fmt "$cold_cockpit" 3)"
printf '  transition step, mean of 18, wall incl. server %8s ms  <= 0.2 ms\n' "$(fmt "$step_mean" 4)"
printf '    the program'"'"'s processor time of it              %8s ms\n' "$(fmt "$step_mean_cpu" 4)"
printf '  transition step, slowest (%s)\n' "${step_worst:-n/a}"
printf '    wall incl. server                             %8s ms  <= 0.5 ms\n' "$(fmt "$step_max" 4)"
printf '    the program'"'"'s processor time of it              %8s ms\n' "$(fmt "$step_max_cpu" 4)"
printf '  pace, 1920x1080 (watched at 1 ms, 60 Hz refreshes)\n'
printf '    level flight: still refreshes / uneven steps  %6s / %s %%  <= 1 / 2 %%\n' "$(pace "$out/pacing.txt" level still)" "$(pace "$out/pacing.txt" level uneven)"
printf '    level flight: pictures a second, crossing     %6s /s, %s ms\n' "$(pace "$out/pacing.txt" level pictures)" "$(pace "$out/pacing.txt" level took)"
printf '    wipe: still refreshes / uneven steps          %6s / %s %%  (8-px steps, 1.8 a refresh)\n' "$(pace "$out/pacing.txt" transition still)" "$(pace "$out/pacing.txt" transition uneven)"
printf '  pace, 3840x2160\n'
printf '    level flight: still refreshes / uneven steps  %6s / %s %%  <= 1 / 2 %%\n' "$(pace "$out/pacing4k.txt" level still)" "$(pace "$out/pacing4k.txt" level uneven)"
printf '    level flight: pictures a second, crossing     %6s /s, %s ms\n' "$(pace "$out/pacing4k.txt" level pictures)" "$(pace "$out/pacing4k.txt" level took)"
printf '    wipe: still refreshes / uneven steps          %6s / %s %%\n' "$(pace "$out/pacing4k.txt" transition still)" "$(pace "$out/pacing4k.txt" transition uneven)"
printf '  start of /s to its first frame on the screen    %8s ms  < 150 ms\n' "$(fmt "$first_frame" 1)"
printf '  scene composed from a 4000x3000 JPEG            %8s ms  < 1000 ms\n' "$(fmt "$jpeg" 1)"
printf '  libjpeg-turbo decode of it, scale 1/2 (in process) %6s ms\n' "$(fmt "$jpeg_decode" 1)"
printf '  extra: djpeg -scale 1/2 of the same file (process) %5s ms\n' "$(fmt "$dj_proc" 1)"
printf '  library of 30,000 photos in nested folders: first frame %s ms (< 150), first scene %s ms (< 500)\n' "$(fmt "$lib_frame30" 1)" "$(fmt "$lib_scene30" 1)"
printf '  library of 100,000 photos: first frame %s ms, first scene %s ms (< 2000)\n' "$(fmt "$lib_frame100" 1)" "$(fmt "$lib_scene100" 1)"
printf '  name resolution of a scene in that library       %8s ms  < 1 ms\n' "$(fmt "$lib_resolve" 4)"
printf '  a 400,000-entry folder listed (up to the limit)  %8s ms\n' "$(fmt "$lib_huge" 1)"
printf '  4032x3024 photo for full HD: baseline %s ms, progressive %s ms\n' "$(fmt "$lib_base" 1)" "$(fmt "$lib_prog" 1)"
printf '  world-time picture tool, 1920x1080 BMP (process)%8s ms\n' "$(fmt "$wt_bmp" 1)"
printf '  xplanet, 1920x1080 BMP, its maps (process)      %8s ms\n' "$(fmt "$xp_bmp" 1)"
printf '  world-time picture tool, 1920x1080 PNG (process)%8s ms\n' "$(fmt "$wt_proc" 1)"
printf '  xplanet, 1920x1080 PNG, its maps (process)      %8s ms\n' "$(fmt "$xp_proc" 1)"
printf '  world-time scene 1920x1080 (in process)         %8s ms\n' "$(fmt "$wt" 1)"
printf '  whole program /s, 1920x1080, CPU over %s s     %6s %% of one core  <= 1.0 %%\n' "$cpu_seconds" "$cpu"
printf '    display server beside it                      %6s %% of one core  <= 0.5 %%\n' "$xcpu"
printf '    the program'"'"'s wake-ups a second               %6s\n' "${wake:-n/a}"
printf '  whole program /s, 3840x2160, CPU over %s s     %6s %% of one core  <= 2 %%\n' "$cpu_seconds" "$cpu4"
printf '    display server beside it                      %6s %% of one core  <= 1 %%\n' "$xcpu4"
printf '    the program'"'"'s wake-ups a second               %6s\n' "${wake4:-n/a}"
printf '  resident memory 1920x1080, start / end of it  %8s / %s kB\n' "${rss0:-n/a}" "${rss:-n/a}"
printf '  resident memory 3840x2160, start / end of it  %8s / %s kB\n' "${rss40:-n/a}" "${rss4:-n/a}"
printf '  resident memory 1920x1080 over %s s of show, cockpit scenes included:\n' "$memory_seconds"
printf '    largest / at the end                        %8s / %s kB  < 100000 kB\n' "${rss_most:-n/a}" "${rss_last:-n/a}"
} | tee "$out/table.txt"

# ---- The saver on one screen and on two ----------------------------------------------------
# "/s" at default settings on 1920 x 1080 screens, with a show of its own on each screen: CPU
# (percent of one core, over the same sample time) and resident memory summed over the saver
# and the shows it starts for the other screens. Should grow no more than linearly.
saver_pids() { echo "$1"; cat /proc/"$1"/task/*/children 2>/dev/null | tr ' ' '\n' | grep . || true; }
saver_ticks() { local t=0 p; for p in $(saver_pids "$1"); do t=$((t + $(awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null || echo 0))); done; echo "$t"; }
saver_rss() { local k=0 p; for p in $(saver_pids "$1"); do k=$((k + $(awk '/^VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0))); done; echo "$k"; }
# measure_saver: sets saver_cpu and saver_rss_kb for "/s" on $DISPLAY.
measure_saver() {
  vo_settings; vo_start /s; sleep 10
  local t0 t1; t0=$(saver_ticks "$program_pid"); sleep "$cpu_seconds"; t1=$(saver_ticks "$program_pid")
  saver_cpu=$(awk -v a="$t0" -v b="$t1" -v hz="$(getconf CLK_TCK)" -v s="$cpu_seconds" 'BEGIN { printf "%.1f", 100 * (b - a) / hz / s }')
  saver_rss_kb=$(saver_rss "$program_pid")
  kill "$program_pid"; wait "$program_pid" 2>/dev/null || true; program_pid=""
}
echo "measuring the saver on one screen and on two, $cpu_seconds s each ..." >&2
measure_saver; cpu1=$saver_cpu; rss1=$saver_rss_kb
one_screen=$DISPLAY
Xvfb -displayfd 3 -screen 0 1920x1080x24 -screen 1 1920x1080x24 -nolisten tcp 3>"$work/display2" >/dev/null 2>&1 & xvfb2_pid=$!
trap 'kill "$xvfb2_pid" 2>/dev/null || true; vo_cleanup' EXIT
for _ in $(seq 100); do [ -s "$work/display2" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display2")"
measure_saver; cpu2=$saver_cpu; rss2=$saver_rss_kb
kill "$xvfb2_pid" 2>/dev/null || true; wait "$xvfb2_pid" 2>/dev/null || true; export DISPLAY=$one_screen
{
echo
echo "The saver (/s) on several 1920x1080 screens     CPU, % of one core   resident memory   goal"
printf '  one screen                                      %6s %%          %8s kB\n' "$cpu1" "$rss1"
printf '  two screens (a show on each)                    %6s %%          %8s kB   <= 2 x one screen\n' "$cpu2" "$rss2"
} | tee -a "$out/table.txt"
