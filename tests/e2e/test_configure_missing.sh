# Configuring by hand on a Debian machine that lacks packages: CMake names every
# missing one of tools/dependencies in one message, before a compiler or a
# library is looked for.  A stand-in dpkg-query on PATH reports every listed
# package installed except those of HIDE.
set -euo pipefail

SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/lexigrid-configure.XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
mkdir -p "$ROOT/home" "$ROOT/config" "$ROOT/work" "$ROOT/bin"
export HOME=$ROOT/home XDG_CONFIG_HOME=$ROOT/config LC_ALL=C.UTF-8
cd "$ROOT/work"
unset CXX

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cat >"$ROOT/bin/dpkg-query" <<STANDIN
#!/usr/bin/env bash
while read -r need from package _; do
  [ "\$from" = deb ] || continue
  [[ " \$HIDE " == *" \$package "* ]] || printf 'ii |%s|\n' "\$package"
done <"$SOURCE/tools/dependencies"
STANDIN
chmod +x "$ROOT/bin/dpkg-query"

# name | hidden packages | cmake options | status | named (in this order) | not named
cases=(
  "libraries|nlohmann-json3-dev libcairo2-dev libgtest-dev pkg-config||fail|pkg-config libcairo2-dev nlohmann-json3-dev libgtest-dev|"
  "tests off|libgtest-dev libfontconfig-dev|-DLEXIGRID_TESTS=OFF|fail|libfontconfig-dev|libgtest-dev"
  "compiler|g++ libncurses-dev||fail|g++ libncurses-dev|"
  "cmake and ninja from elsewhere|cmake ninja-build||ok||cmake"
  "check off|libcairo2-dev|-DLEXIGRID_CHECK_PACKAGES=OFF|ok||libcairo2-dev"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name hide options want named unnamed <<<"$entry"
  build=$ROOT/build-${name// /-}
  status=ok
  read -ra extra <<<"$options"
  HIDE=$hide PATH=$ROOT/bin:$PATH cmake -S "$SOURCE" -B "$build" -G Ninja "${extra[@]}" >"$build.log" 2>&1 || status=fail
  # CMake folds long messages; the words are what count.
  said=$(tr -s ' \n' '  ' <"$build.log")
  [ "$status" = "$want" ] || fail "$name: configuring went $status: $said"
  if [ -n "$named" ]; then
    [[ "$said" == *"These Debian packages are missing: $named "* ]] || fail "$name: not naming $named: $said"
    [[ "$said" == *"apt-get install $named "* ]] || fail "$name: no command installing $named: $said"
    for fault in "virtual:world" "Could NOT find" "No CMAKE_CXX_COMPILER" "The CXX compiler identification"; do
      [[ "$said" != *"$fault"* ]] || fail "$name: CMake went on to its own checks ($fault): $said"
    done
  fi
  for package in $unnamed; do
    [[ "$said" != *"missing:"*" $package "* ]] || fail "$name: names $package: $said"
  done
done
echo ok
