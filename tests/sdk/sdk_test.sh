#!/usr/bin/env bash
# What a host developer receives, checked from the outside:
#   sdk_test.sh headers SOURCE BUILD          the installed headers, each alone in a TU as
#                                             C++17, C++20 and (the library's) C11
#   sdk_test.sh package SOURCE BUILD          the CPack ZIP's name and layout
#   sdk_test.sh c-host SOURCE BUILD WINE-STATE  tests/sdk/c_host.c by MinGW's gcc, under Wine
#   sdk_test.sh msvc SOURCE BUILD WINE-STATE    the same in Microsoft mode (clang, lld-link,
#                                             ZEVURAZ.lib), under Wine
#   sdk_test.sh sdk-only SOURCE BUILD         a -DZEVURAZ_SDK_ONLY=ON configuration
#   sdk_test.sh guide SOURCE BUILD WINE-STATE  every code block of the installed guide
#   sdk_test.sh host SOURCE BUILD WINE-STATE  examples/sdk-host built against the installed
#                                             SDK, out of tree, installed into an empty
#                                             folder and run from there under Wine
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
    other_toolchain=toolchain-x86_64-mingw.cmake
    msvc_target=i686-pc-windows-msvc msvc_arch=_X86_ dll_machine=i386 stdcall_default=-mrtd ;;
  # x86-64 has one calling convention: no stdcall default to build with, no @N to strip.
  win64) cross=x86_64-w64-mingw32 libgcc=libgcc_s_seh-1.dll toolchain=toolchain-x86_64-mingw.cmake
    other_toolchain=toolchain-i686-mingw.cmake
    msvc_target=x86_64-pc-windows-msvc msvc_arch=_AMD64_ dll_machine=i386:x86-64 stdcall_default= ;;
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

# Runs a host under Wine: STATE EXE NAME; the host ends with "NAME: all checks passed".
run_host() {
  local rc=0 out
  out=$(bash "$source_dir/scripts/wine-env.sh" run "$1" "$2") || rc=$?
  tr -d '\r' <<<"$out"
  [ "$rc" -eq 0 ] || fail "$(basename "$2") exited with $rc"
  grep -q "^$3: all checks passed" <<<"$out" || fail "the checks of $(basename "$2")"
}

# clang as Microsoft's C compiler (its calling conventions, name decoration and object
# format), with MinGW-w64's Windows headers in place of the Windows SDK's.
msvc_cc() {
  clang-14 --target="$msvc_target" -std=c11 -Wall -Wextra -Werror -fgnuc-version=4.2.1 \
    -D"$msvc_arch" -isystem /usr/share/mingw-w64/include -I "$sdk/include" "$@"
}

case "$mode" in
  headers)
    # Only the public header folders, nothing from src/.
    folders=$(cd "$sdk/include" && ls | tr '\n' ' ')
    [ "$folders" = "framework handles q32base q32comm rudira zevuraz " ] ||
      fail "unexpected include folders: $folders"
    # Each header alone, as C++17 and C++20; each of the library's headers that declares
    # free functions also as C11.
    find "$sdk/include" -name '*.h' | sed "s|^$sdk/include/||" | sort >"$work/headers.txt"
    [ -s "$work/headers.txt" ] || fail "no headers installed"
    (cd "$sdk/include" && grep -l '__cdecl' zevuraz/*.h) >"$work/c-headers.txt"
    compile() { # LANGUAGE-STANDARD HEADER
      local std=$1 rel=$2 tu compiler
      case "$std" in
        c*+*) tu=$work/tu-${rel//\//_}-$std.cpp compiler=$cross-g++-posix ;;
        *) tu=$work/tu-${rel//\//_}-$std.c compiler=$cross-gcc-posix ;;
      esac
      printf '#include <%s>\n' "$rel" >"$tu"
      "$compiler" -std="$std" -Wall -Wextra -Werror -fsyntax-only -I "$sdk/include" "$tu" ||
        { echo "FAIL: $rel does not compile on its own as $std" >&2; return 1; }
    }
    export -f compile
    export sdk work cross
    { sed 's/^/c++17 /' "$work/headers.txt"; sed 's/^/c++20 /' "$work/headers.txt"
      sed 's/^/c11 /' "$work/c-headers.txt"; } |
      xargs -P 4 -n 2 bash -c 'compile "$0" "$1"' || fail "headers that do not compile alone"
    echo "$(wc -l <"$work/headers.txt") headers compile alone as C++17 and C++20," \
      "$(wc -l <"$work/c-headers.txt") of them also as C11"

    # Every plain-name export is declared __cdecl: in a host built as Microsoft's compiler
    # builds it with stdcall as the default (/Gz, here -mrtd), a reference to a function
    # declared without it imports a name with @N.
    {
      sed 's/^/#include </; s/$/>/' "$work/c-headers.txt"
      echo 'void zev_refs(void **p) {'
      sed -n '/^EXPORTS/,$p' "$sdk/share/ZEVURAZ/ZEVURAZ.def" | sed '1d; s/;.*//' |
        awk '$1 !~ /^_Z/ && NF { print "  *p++ = (void *)&" $1 ";" }'
      echo '}'
    } >"$work/refs.c"
    msvc_cc $stdcall_default -c "$work/refs.c" -o "$work/refs.obj" ||
      fail "the plain-name exports cannot all be referenced from C"
    decorated=$(llvm-nm-14 -u "$work/refs.obj" | grep '@' || true)
    [ -z "$decorated" ] || fail "exports declared without __cdecl: $decorated"
    echo "every plain-name export is declared for C, and cdecl"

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
    ours="ZEVURAZ winframe q32Comm q32Base RUDIRA"
    runtime="libstdc++-6 ${libgcc%.dll} libwinpthread-1"
    for f in README.md CHANGELOG.md NOTICES $(printf 'bin/%s.dll ' $ours $runtime) \
      lib/libZEVURAZ.dll.a lib/ZEVURAZ.lib \
      lib/cmake/ZEVURAZ/ZEVURAZConfig.cmake lib/cmake/ZEVURAZ/ZEVURAZConfigVersion.cmake \
      share/ZEVURAZ/ZEVURAZ.def share/ZEVURAZ/host-developer-guide.md \
      share/ZEVURAZ/examples/sdk-host/CMakeLists.txt share/ZEVURAZ/examples/sdk-host/main.cpp; do
      grep -qx "$f" "$work/zip.txt" || fail "$f missing from the ZIP"
    done
    # Every bin/ file that is not ours is named in NOTICES, whose texts include the GCC
    # runtime library exception (libgcc) and winpthreads' licence.
    for f in $(grep '^bin/' "$work/zip.txt"); do
      name=$(basename "$f" .dll)
      [[ " $ours " == *" $name "* ]] || grep -q "^$f: Debian package " "$sdk/NOTICES" ||
        fail "$f is not in NOTICES"
    done
    grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$sdk/NOTICES" || fail "NOTICES lacks libgcc's exception"
    grep -q 'winpthreads' "$sdk/NOTICES" || fail "NOTICES lacks winpthreads' licence"
    # Each of our DLLs names its maker, copyright and product in its version resource
    # (UTF-16 strings, each key followed by its value).
    for dll in $ours; do
      strings -el "$sdk/bin/$dll.dll" >"$work/strings.txt"
      for key in CompanyName LegalCopyright ProductName; do
        value=$(grep -A1 -x "$key" "$work/strings.txt" | sed -n 2p)
        [ -n "$value" ] || fail "$dll.dll has no $key"
      done
    done
    echo "$(basename "$zip"): $(wc -l <"$work/zip.txt") files, the layout of cmake --install;" \
      "README.md, CHANGELOG.md, NOTICES at the top; $(grep -c '^bin/.*: Debian package' "$sdk/NOTICES")" \
      "runtime DLLs in NOTICES; company, copyright and product in $(wc -w <<<"$ours") DLLs"
    ;;

  host)
    state=$4
    cmake -S "$sdk/share/ZEVURAZ/examples/sdk-host" -B "$work/host" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$sdk/share/ZEVURAZ/$toolchain" \
      -DCMAKE_PREFIX_PATH="$sdk" >"$work/configure.log" || { cat "$work/configure.log"; fail "configure"; }
    cmake --build "$work/host" || fail "build"
    # The host's build reaches nothing of this tree but its own folder.
    if grep -E -q -- "$source_dir/(include|src|platform|resources|cmake)|$build_dir" \
      "$work/host/build.ninja"; then
      fail "the host build refers to the library's tree"
    fi
    # Installed into an empty folder, it runs from there: its install rules find every DLL
    # it needs through the package.
    cmake --install "$work/host" --prefix "$work/installed" >"$work/host-install.log" ||
      fail "cmake --install of the host"
    echo "installed: $(cd "$work/installed" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')"
    run_host "$state" "$work/installed/bin/sdk_host.exe" "sdk host"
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

  c-host)
    # The C host built by MinGW-w64's gcc against the GNU import library, run beside the
    # SDK's DLLs.
    mkdir "$work/run"
    cp "$sdk"/bin/*.dll "$work/run/"
    "$cross-gcc-posix" -std=c11 -Wall -Wextra -Werror -O2 -I "$sdk/include" \
      "$source_dir/tests/sdk/c_host.c" -L "$sdk/lib" -lZEVURAZ -o "$work/run/c_host.exe" ||
      fail "the C host does not build"
    run_host "$4" "$work/run/c_host.exe" "c host"
    ;;

  msvc)
    # The C host compiled as Microsoft's compiler compiles it, with stdcall as the default
    # (/Gz) so that every export and the callback must say __cdecl, and linked by lld-link
    # against the shipped ZEVURAZ.lib. Without a Microsoft C runtime the system's import
    # libraries are made here from the few functions the host calls.
    mkdir "$work/run"
    cp "$sdk"/bin/*.dll "$work/run/"
    printf 'LIBRARY kernel32.dll\nEXPORTS\n%s\n' ExitProcess@4 GetModuleHandleA@4 \
      GetProcAddress@8 GetStdHandle@4 WriteFile@20 lstrcmpA@8 lstrlenA@4 >"$work/kernel32.def"
    printf 'LIBRARY user32.dll\nEXPORTS\nIsWindow@4\n' >"$work/user32.def"
    for lib in kernel32 user32; do
      [ -n "$stdcall_default" ] || sed -i 's/@[0-9]*$//' "$work/$lib.def"
      llvm-dlltool-14 -m "$dll_machine" -k -d "$work/$lib.def" -l "$work/$lib.lib" || fail "$lib.lib"
    done
    msvc_cc $stdcall_default -O1 -c "$source_dir/tests/sdk/c_host.c" -o "$work/c_host.obj" ||
      fail "the C host does not compile in Microsoft mode"
    lld-link-14 /nologo /nodefaultlib /entry:mainCRTStartup /subsystem:console \
      /out:"$work/run/c_host_msvc.exe" "$work/c_host.obj" "$sdk/lib/ZEVURAZ.lib" \
      "$work/kernel32.lib" "$work/user32.lib" || fail "lld-link against ZEVURAZ.lib"
    run_host "$4" "$work/run/c_host_msvc.exe" "c host"
    ;;

  guide)
    # Every code block of the shipped guide, so that it cannot drift from the SDK: the first
    # host's CMake file and program built, installed and run by the guide's own commands; the
    # C program built and run; every other C++ block compiled on its own.
    state=$4
    guide=$sdk/share/ZEVURAZ/host-developer-guide.md
    mkdir -p "$work/guide/blocks" "$work/guide/my_host" "$work/guide/c"
    awk -v dir="$work/guide/blocks" '
      /^```/ && open { open = 0; next }
      /^```/ { n++; file = sprintf("%s/%02d.%s", dir, n, substr($0, 4)); open = 1; printf "" >file; next }
      open { print >>file }' "$guide"
    programs=0 fragments=0 others=0
    for block in "$work"/guide/blocks/*; do
      case "$block" in
        *.cmake) cp "$block" "$work/guide/my_host/CMakeLists.txt" ;;
        *.cpp)
          if grep -q '^int main(' "$block"; then
            cp "$block" "$work/guide/my_host/main.cpp"
          else
            cp "$block" "$work/guide/fragment.cpp"
            "$cross-g++-posix" -std=c++17 -Wall -Wextra -Werror -fsyntax-only \
              -I "$sdk/include" "$work/guide/fragment.cpp" ||
              fail "the guide's block $(basename "$block") does not compile"
            fragments=$((fragments + 1))
          fi
          ;;
        *.c)
          cp "$sdk"/bin/*.dll "$work/guide/c/"
          "$cross-gcc-posix" -std=c11 -Wall -Wextra -Werror "$block" -I "$sdk/include" \
            -L "$sdk/lib" -lZEVURAZ -o "$work/guide/c/host.exe" ||
            fail "the guide's C program $(basename "$block") does not build"
          bash "$source_dir/scripts/wine-env.sh" run "$state" "$work/guide/c/host.exe" ||
            fail "the guide's C program exited with $?"
          programs=$((programs + 1))
          ;;
        *.sh)
          # The first host's commands; other shell lines are not programs.
          if grep -q 'cmake -S my_host' "$block"; then
            cp "$block" "$work/guide/commands.sh"
          else
            others=$((others + 1))
          fi
          ;;
        *) others=$((others + 1)) ;;
      esac
    done
    for f in my_host/CMakeLists.txt my_host/main.cpp commands.sh; do
      [ -f "$work/guide/$f" ] || fail "the guide has no block for $f"
    done
    # The guide's commands as they stand, with its placeholders filled in, this edition's
    # toolchain file (as the guide's 64-bit section says) and Wine run in this build's Wine
    # environment.
    sed -e "s|<sdk>|$sdk|g; s|<folder>|$work/guide/installed|g; s|toolchain-i686-mingw.cmake|$toolchain|g" \
      -e "s|^wine |bash $source_dir/scripts/wine-env.sh run $state |" \
      "$work/guide/commands.sh" >"$work/guide/run.sh"
    (cd "$work/guide" && bash -e run.sh) || fail "the guide's commands for its first host"
    programs=$((programs + 1))
    echo "the guide: $programs programs built and run, $fragments other C++ blocks compiled," \
      "$others blocks that are no program (shell lines, listings) left as they are"
    ;;

  sdk-only)
    # -DZEVURAZ_SDK_ONLY=ON configures with no GoogleTest to be had (its source folder points
    # nowhere) and a build graph that holds the SDK's targets and nothing of the tests, the
    # benchmarks, the demo or Wine. The targets themselves are the ones this build made.
    cmake -S "$source_dir" -B "$work/sdk-only" -G Ninja -DZEVURAZ_SDK_ONLY=ON \
      -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DZEV_GTEST_SOURCE="$work/no-googletest" \
      >"$work/sdk-only.log" 2>&1 || { cat "$work/sdk-only.log"; fail "configure with ZEVURAZ_SDK_ONLY"; }
    outputs=$(ninja -C "$work/sdk-only" -t targets all | sed 's/: .*//' | grep -E '^(bin|lib)/' | sort)
    for f in bin/ZEVURAZ.dll bin/winframe.dll bin/q32Comm.dll bin/q32Base.dll bin/RUDIRA.dll \
      lib/libZEVURAZ.dll.a lib/ZEVURAZ.lib; do
      grep -qx "$f" <<<"$outputs" || fail "the SDK-only build does not make $f"
    done
    # Tests, benchmarks and the demo are programs; GoogleTest is a library of its own.
    unwanted=$(grep -E '\.exe$|gtest|gmock' <<<"$outputs" || true)
    [ -z "$unwanted" ] || fail "the SDK-only build makes $(tr '\n' ' ' <<<"$unwanted")"
    if grep -q -i 'wine' "$work/sdk-only/build.ninja" "$work/sdk-only/CMakeCache.txt"; then
      fail "the SDK-only build refers to Wine"
    fi
    echo "ZEVURAZ_SDK_ONLY: makes $(tr '\n' ' ' <<<"$outputs")and no program, no GoogleTest, no Wine"
    ;;

  *)
    fail "unknown mode $mode"
    ;;
esac
