#!/usr/bin/env bash
# Times zoom videos of 10 s at 30 frames a second: the frames rendered alone
# against rendered and encoded (bench/video_bench), at 640x360, 1280x720 and
# 1920x1080, and the memory peak of ombrith making the 1280x720 one.
# Usage: tools/video_bench.sh BUILD_FOLDER [SCRATCH_FOLDER]
set -euo pipefail
build=$(realpath "$1")
scratch=${2:-$(mktemp -d)}
cd "$scratch"
code=UIESNULXLARA
zoom=0.74,1.14,-0.0775,-0.3025   # 16:9 about the swirl on the right
"$build/console/ombrith" /F$code /B-2.5,3.5,1.1875,-2.1875 /X640,360 --png /Ostart.png /S0
for size in 640x360 1280x720 1920x1080; do
  "$build/bench/video_bench" start.png "${size%x*}" "${size#*x}" 10 30 "$zoom" "bench-$size.mp4"
done
/usr/bin/time -v "$build/console/ombrith" --from start.png /X1280,720 --video peak.mp4 --zoom-to "$zoom" \
  /S0 2>&1 | grep -E "Maximum resident|Elapsed"
