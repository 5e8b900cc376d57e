# Sourced by the window tests. Skips (77) unless every tool named in
# $window_tools is on the PATH, keeps the leak checker quiet about the host's
# display libraries (SDL, D-Bus and the GL driver keep blocks until exit; the
# program's own memory is checked by the headless runs), and makes the run
# directory $dir (removed at exit) with the interface files of the build
# directory $build.
for tool in $window_tools; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skip: no $tool"; exit 77; }
done
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export ASAN_OPTIONS
dir=$(mktemp -d /tmp/zolt_window_XXXXXX)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/gfx"
cp "$build/hello.chr" "$build/azertfr.map" "$dir/"
cp "$build"/gfx/*.bmp "$build/gfx/mouseimg.gif" "$dir/gfx/"
