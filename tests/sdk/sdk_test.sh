#!/usr/bin/env bash
# What a host developer receives, checked from the outside:
#   sdk_test.sh headers SOURCE BUILD          the installed headers, each alone in a TU
#   sdk_test.sh package SOURCE BUILD          the CPack ZIP's name and layout
#   sdk_test.sh host SOURCE BUILD WINE-STATE  examples/sdk-host built against the installed
#                                             SDK, out of tree, and run under Wine
#   sdk_test.sh foreign SOURCE BUILD          the CMake package refuses a project of the
#                                             other edition and a native one
set -euo pipefail

mode=$1
source_dir=$2
build_dir=$3
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
edition=$(sed -n 's/^ZEV_EDITION:INTERNAL=//p' "$build_dir/CMakeCache.txt")
case "$edition" in
  win32) cross=i686-w64-mingw32 libgcc=libgcc_s_dw2-1.dll toolchain=toolchain-i686-mingw.cmake
    other_toolchain=toolchain-x86_64-mingw.cmake ;;
  win64) cross=x86_64-w64-mingw32 libgcc=libgcc_s_seh-1.dll toolchain=toolchain-x86_64-mingw.cmake
    other_toolchain=toolchain-i686-mingw.cmake ;;
  *) echo "FAIL: no edition in $build_dir/CMakeCache.txt" >&2; exit 1 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sdk=$work/sdk
cmake --install "$build_dir" --prefix "$sdk" >"$work/install.log"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

case "$mode" in
  headers)
    # Only the public header folders, nothing from src/.
    folders=$(cd "$sdk/include" && ls | tr '\n' ' ')
    [ "$folders" = "framework handles q32base q32comm rudira zevuraz " ] ||
      fail "unexpected include folders: $folders"
    count=0
    while IFS= read -r header; do
      rel=${header#"$sdk/include/"}
      printf '#include <%s>\n' "$rel" >"$work/tu.cpp"
      "$cross-g++-posix" -std=c++20 -Wall -Wextra -Werror -fsyntax-only \
        -I "$sdk/include" "$work/tu.cpp" || fail "$rel does not compile on its own"
      count=$((count + 1))
    done < <(find "$sdk/include" -name '*.h' | sort)
    [ "$count" -gt 0 ] || fail "no headers installed"
    echo "$count headers compile on their own"

    # Every export of the shipped list is declared in a public header of the library: a
    # plain name as a word, a class member by its class and its name.
    headers=("$sdk"/include/zevuraz/*.h)
    missing=0
    while read -r symbol _; do
      case "$symbol" in
        _Z*)
          demangled=$(c++filt "$symbol")
          if [[ "$demangled" =~ ^([A-Za-z_][A-Za-z0-9_]*)\( ]]; then
            # A free function with a decorated name.
            if ! grep -qw -- "${BASH_REMATCH[1]}" "${headers[@]}"; then
              echo "not declared in include/zevuraz: $demangled" >&2
              missing=$((missing + 1))
            fi
            continue
          fi
          class=$(sed -E 's/^(vtable|typeinfo|typeinfo name) for //; s/::.*//; s/\(.*//' <<<"$demangled")
          member=$(sed -nE 's/^[^:]+::(~?[A-Za-z_][A-Za-z0-9_]*)\(.*/\1/p' <<<"$demangled")
          file=$(grep -lE "class ZEV_API $class\b" "${headers[@]}" | head -n1 || true)
          # Members that the framework's declaration macros declare.
          case "$member" in
            GetMessageMap | GetThisMessageMap) member=DECLARE_MESSAGE_MAP ;;
            GetRuntimeClass | _GetBaseClass) member=DECLARE_DYNAMIC ;;
          esac
          if [ -z "$file" ] || { [ -n "$member" ] && ! grep -qw -- "${member#\~}" "$file"; }; then
            echo "not declared in include/zevuraz: $demangled" >&2
            missing=$((missing + 1))
          fi
          ;;
        *)
          if ! grep -qw -- "$symbol" "${headers[@]}"; then
            echo "not declared in include/zevuraz: $symbol" >&2
            missing=$((missing + 1))
          fi
          ;;
      esac
    done < <(sed -n '/^EXPORTS/,$p' "$sdk/share/ZEVURAZ/ZEVURAZ.def" | sed '1d; s/;.*//' | grep -v '^[[:space:]]*$')
    [ "$missing" -eq 0 ] || fail "$missing exports are not declared in the public headers"
    echo "every export of ZEVURAZ.def is declared in include/zevuraz"
    ;;

  package)
    cpack --config "$build_dir/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" ||
      { cat "$work/cpack.log"; fail "cpack"; }
    zip=$work/pkg/ZEVURAZ-$version-$edition.zip
    [ -f "$zip" ] || fail "no $(basename "$zip"): $(ls "$work/pkg")"
    (cd "$work" && cmake -E tar tf "$zip") | sed "s|^ZEVURAZ-$version-$edition/||" | grep -v "/$" | sort >"$work/zip.txt"
    (cd "$sdk" && find . -type f | sed 's|^\./||' | sort) >"$work/installed.txt"
    diff "$work/installed.txt" "$work/zip.txt" || fail "the ZIP differs from cmake --install"
    for f in bin/ZEVURAZ.dll bin/winframe.dll bin/q32Comm.dll bin/q32Base.dll bin/RUDIRA.dll \
      "bin/$libgcc" bin/libwinpthread-1.dll lib/libZEVURAZ.dll.a \
      lib/cmake/ZEVURAZ/ZEVURAZConfig.cmake lib/cmake/ZEVURAZ/ZEVURAZConfigVersion.cmake \
      share/ZEVURAZ/ZEVURAZ.def share/ZEVURAZ/README.md share/ZEVURAZ/host-developer-guide.md; do
      grep -qx "$f" "$work/zip.txt" || fail "$f missing from the ZIP"
    done
    echo "$(basename "$zip"): $(wc -l <"$work/zip.txt") files, the layout of cmake --install"
    ;;

  host)
    state=$4
    cmake -S "$source_dir/examples/sdk-host" -B "$work/host" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$sdk/share/ZEVURAZ/$toolchain" \
      -DCMAKE_PREFIX_PATH="$sdk" >"$work/configure.log" || { cat "$work/configure.log"; fail "configure"; }
    cmake --build "$work/host" || fail "build"
    # The host's build reaches nothing of this tree but its own folder.
    if grep -E -q -- "$source_dir/(include|src|platform|resources|cmake)|$build_dir" \
      "$work/host/build.ninja"; then
      fail "the host build refers to the library's tree"
    fi
    rc=0
    out=$(bash "$source_dir/scripts/wine-env.sh" run "$state" "$work/host/sdk_host.exe") || rc=$?
    tr -d '\r' <<<"$out"
    [ "$rc" -eq 0 ] || fail "sdk_host.exe exited with $rc"
    grep -q "^sdk host: all checks passed" <<<"$out" || fail "the host's checks"
    ;;

  foreign)
    mkdir "$work/probe"
    cat >"$work/probe/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(probe LANGUAGES CXX)
find_package(ZEVURAZ CONFIG)
message(STATUS "probe: ZEVURAZ_FOUND=${ZEVURAZ_FOUND}")
EOF
    for consumer in "$other_toolchain" native; do
      args=()
      [ "$consumer" = native ] || args=(-DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/$consumer")
      rm -rf "$work/probe/build"
      cmake -S "$work/probe" -B "$work/probe/build" "${args[@]}" -DCMAKE_PREFIX_PATH="$sdk" \
        >"$work/probe.log" 2>&1 || { cat "$work/probe.log"; fail "configure with $consumer"; }
      grep -q "probe: ZEVURAZ_FOUND=0" "$work/probe.log" ||
        { cat "$work/probe.log"; fail "the $edition package was taken by a $consumer project"; }
      grep -q "ZEVURAZConfig.cmake, version: .*(" "$work/probe.log" ||
        { cat "$work/probe.log"; fail "no word of the unsuitable version for $consumer"; }
      echo "the $edition package refuses a $consumer project"
    done
    ;;

  *)
    fail "unknown mode $mode"
    ;;
esac
