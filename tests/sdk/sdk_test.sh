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
#   sdk_test.sh licence SOURCE BUILD          LICENSE, SPDX lines, and NOTICES naming the
#                                             third-party code that each shipped file holds
#   sdk_test.sh symbols SOURCE BUILD          stripped DLLs, their debug/ files tied by
#                                             .gnu_debuglink, and our functions' source lines
#   sdk_test.sh import-libs SOURCE BUILD      a GNU and, for every DLL with plain names, a
#                                             Microsoft import library of exactly those names
#   sdk_test.sh version SOURCE BUILD          version.h, the version resources and the README
#                                             agree on the version and the edition
#   sdk_test.sh pkg-config SOURCE BUILD WINE-STATE  C and C++ hosts built with pkg-config alone
#   sdk_test.sh msvc-cmake SOURCE BUILD WINE-STATE  the guide's Microsoft-mode host through the
#                                             CMake package (clang-cl, lld-link), run; the C++
#                                             classes refused there; a C-only project not warned
#   sdk_test.sh unicode SOURCE BUILD WINE-STATE  a host built with UNICODE runs the dialogs and a
#                                             CWnd subclass
#   sdk_test.sh reproducible SOURCE BUILD     a second SDK-only build elsewhere gives the same
#                                             SDK and ZIP, byte for byte
set -euo pipefail

mode=$1
source_dir=$2
build_dir=$3
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
edition=$(sed -n 's/^ZEV_EDITION:INTERNAL=//p' "$build_dir/CMakeCache.txt")
case "$edition" in
  win32) cross=i686-w64-mingw32 libgcc=libgcc_s_dw2-1.dll toolchain=toolchain-i686-mingw.cmake
    other_toolchain=toolchain-x86_64-mingw.cmake other_edition=win64 msvc_prefix=_
    msvc_target=i686-pc-windows-msvc msvc_arch=_X86_ dll_machine=i386 stdcall_default=-mrtd ;;
  # x86-64 has one calling convention: no stdcall default to build with, no @N to strip.
  win64) cross=x86_64-w64-mingw32 libgcc=libgcc_s_seh-1.dll toolchain=toolchain-x86_64-mingw.cmake
    other_toolchain=toolchain-i686-mingw.cmake other_edition=win32 msvc_prefix=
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

# Our DLLs; every other DLL of bin/ is the compiler runtime's.
ours="ZEVURAZ winframe q32Comm q32Base RUDIRA"

# The names a DLL exports that are not C++ names, from its export table.
plain_exports() {
  "$cross-objdump" -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^\t\[ *[0-9]*\] //p' | grep -v '^_Z' || true
}

# The address of an exported name in the DLL's image: DLL NAME.
export_address() {
  local pe base index rva
  pe=$("$cross-objdump" -p "$1")
  base=$(sed -n 's/^ImageBase[[:space:]]*//p' <<<"$pe")
  index=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$pe" |
    sed -n "s/^\t\[ *\([0-9]*\)\] $2\$/\1/p")
  [ -n "$index" ] || return 1
  rva=$(sed -n '/^Export Address Table -- /,/^$/p' <<<"$pe" |
    sed -n "s/^\t\[ *$index\] +base\[ *[0-9]*\] *\([0-9a-f]*\) .*/\1/p")
  printf '0x%x\n' $((0x$base + 0x$rva))
}

# Import libraries of the few system functions the C host calls, made in DIR, for a link
# without Microsoft's C runtime and Windows SDK.
system_libs() {
  local dir=$1 lib
  printf 'LIBRARY kernel32.dll\nEXPORTS\n%s\n' ExitProcess@4 GetModuleHandleA@4 \
    GetProcAddress@8 GetStdHandle@4 WriteFile@20 lstrcmpA@8 lstrlenA@4 FindResourceA@12 \
    LoadResource@8 LockResource@4 SizeofResource@8 >"$dir/kernel32.def"
  printf 'LIBRARY user32.dll\nEXPORTS\nIsWindow@4\n' >"$dir/user32.def"
  for lib in kernel32 user32; do
    [ -n "$stdcall_default" ] || sed -i 's/@[0-9]*$//' "$dir/$lib.def"
    llvm-dlltool-14 -m "$dll_machine" -k -d "$dir/$lib.def" -l "$dir/$lib.lib" || fail "$lib.lib"
  done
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
    (cd "$sdk/include" && grep -l '__cdecl' zevuraz/*.h q32comm/*.h q32base/*.h rudira/*.h) \
      >"$work/c-headers.txt"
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
      for dll in $ours; do plain_exports "$sdk/bin/$dll.dll"; done |
        awk '{ print "  *p++ = (void *)&" $1 ";" }'
      echo '}'
    } >"$work/refs.c"
    msvc_cc $stdcall_default -c "$work/refs.c" -o "$work/refs.obj" ||
      fail "the plain-name exports cannot all be referenced from C"
    decorated=$(llvm-nm-14 -u "$work/refs.obj" | grep '@' || true)
    [ -z "$decorated" ] || fail "exports declared without __cdecl: $decorated"
    echo "every plain-name export of our DLLs is declared for C, and cdecl"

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
    runtime="libstdc++-6 ${libgcc%.dll} libwinpthread-1"
    for f in README.md CHANGELOG.md LICENSE NOTICES SHA256SUMS $(printf 'bin/%s.dll ' $ours $runtime) \
      $(printf 'debug/%s.dll.debug ' $ours) \
      lib/libZEVURAZ.dll.a lib/ZEVURAZ.lib include/zevuraz/version.h \
      lib/pkgconfig/zevuraz.pc lib/pkgconfig/zevuraz-cxx.pc \
      lib/cmake/ZEVURAZ/ZEVURAZConfig.cmake lib/cmake/ZEVURAZ/ZEVURAZConfigVersion.cmake \
      share/ZEVURAZ/ZEVURAZ.def share/ZEVURAZ/host-developer-guide.md \
      share/ZEVURAZ/examples/sdk-host/CMakeLists.txt share/ZEVURAZ/examples/sdk-host/main.cpp; do
      grep -qx "$f" "$work/zip.txt" || fail "$f missing from the ZIP"
    done
    # SHA256SUMS holds every other file of the ZIP, and their sums.
    mkdir "$work/unzipped"
    (cd "$work/unzipped" && cmake -E tar xf "$zip")
    top=$work/unzipped/ZEVURAZ-$version-$edition
    (cd "$top" && sed 's/^[0-9a-f]*  //' SHA256SUMS | sort) >"$work/summed.txt"
    grep -vx SHA256SUMS "$work/zip.txt" | diff - "$work/summed.txt" ||
      fail "SHA256SUMS does not list exactly the ZIP's other files"
    (cd "$top" && sha256sum --quiet -c SHA256SUMS) || fail "the ZIP's files do not match SHA256SUMS"
    echo "$(basename "$zip"): $(wc -l <"$work/zip.txt") files, the layout of cmake --install;" \
      "README.md, CHANGELOG.md, LICENSE, NOTICES at the top; SHA256SUMS of all the others"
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
      "$source_dir/tests/sdk/c_host.c" -L "$sdk/lib" -lZEVURAZ -lq32Comm -lq32Base -lRUDIRA \
      -o "$work/run/c_host.exe" ||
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
    system_libs "$work"
    msvc_cc $stdcall_default -O1 -c "$source_dir/tests/sdk/c_host.c" -o "$work/c_host.obj" ||
      fail "the C host does not compile in Microsoft mode"
    lld-link-14 /nologo /nodefaultlib /entry:mainCRTStartup /subsystem:console \
      /out:"$work/run/c_host_msvc.exe" "$work/c_host.obj" "$sdk/lib/ZEVURAZ.lib" \
      "$sdk/lib/q32Comm.lib" "$sdk/lib/q32Base.lib" "$sdk/lib/RUDIRA.lib" \
      "$work/kernel32.lib" "$work/user32.lib" || fail "lld-link against the SDK's .lib files"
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
    outputs=$(ninja -C "$work/sdk-only" -t targets all | sed 's/: .*//' | grep -E '^(bin|lib|package)/' | sort)
    for f in bin/ZEVURAZ.dll bin/winframe.dll bin/q32Comm.dll bin/q32Base.dll bin/RUDIRA.dll \
      lib/libZEVURAZ.dll.a package/NOTICES; do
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

  licence)
    # The project's licence, as the SDK and its ZIP carry it (package compares the two).
    cmp -s "$sdk/LICENSE" "$source_dir/LICENSE" || fail "the SDK has no LICENSE, or another one"
    head -n 3 "$sdk/LICENSE" | grep -q 'Apache License' || fail "LICENSE is not the Apache License"
    # SPDX lines in every shipped text file that a host's build reads.
    for f in $(cd "$sdk" && find include lib/pkgconfig -type f | sort) \
      lib/cmake/ZEVURAZ/ZEVURAZConfig.cmake lib/cmake/ZEVURAZ/ZEVURAZMicrosoftTargets.cmake; do
      head -n 3 "$sdk/$f" | grep -q 'SPDX-License-Identifier: Apache-2.0' ||
        fail "$f has no SPDX-License-Identifier line"
    done
    # NOTICES names, for each of our DLLs, the third-party code the DLL itself shows: GCC's
    # runtime (its "GCC: (GNU)" marks), libstdc++ (its messages), MinGW-w64's C runtime.
    notices=$sdk/NOTICES
    for dll in $ours; do
      section=$(sed -n "/^bin\/$dll\.dll (and debug\/$dll\.dll\.debug/,/^\$/p" "$notices")
      [ -n "$section" ] || fail "NOTICES has no section for bin/$dll.dll"
      strings -a "$sdk/bin/$dll.dll" >"$work/strings.txt"
      while IFS='|' read -r mark file; do
        if grep -q -- "$mark" "$work/strings.txt"; then
          grep -qF -- "$file" <<<"$section" || fail "bin/$dll.dll holds '$mark' but NOTICES names no $file for it"
        fi
      done <<'EOF'
GCC: (GNU)|libgcc.a
basic_string::|libstdc++
Mingw-w64 runtime failure|libmingwex.a
EOF
      grep -q 'from the Debian package ' <<<"$section" || fail "no package named for bin/$dll.dll"
    done
    # Every other DLL of bin/ is named as shipped unchanged.
    for f in "$sdk"/bin/*.dll; do
      name=$(basename "$f" .dll)
      [[ " $ours " == *" $name "* ]] || grep -q "^bin/$name\.dll: shipped unchanged" "$notices" ||
        fail "bin/$name.dll is not in NOTICES"
    done
    grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$notices" || fail "NOTICES lacks the GCC runtime library exception"
    grep -q 'GNU GENERAL PUBLIC LICENSE' "$notices" || fail "NOTICES lacks the GPL that the exception amends"
    grep -q 'winpthreads' "$notices" || fail "NOTICES lacks winpthreads' licence"
    grep -q 'Apache License, Version 2.0: see LICENSE' "$notices" || fail "NOTICES does not name our licence"
    echo "LICENSE and SPDX lines in place; NOTICES names the third-party code of $(wc -w <<<"$ours") DLLs" \
      "and $(grep -c ': shipped unchanged' "$notices") runtime DLLs, with their licence texts"
    ;;

  symbols)
    # Each of our DLLs stripped (no DWARF, no COFF symbols), with a .gnu_debuglink naming its
    # debug/ file and that file's CRC-32, and one function of ours, found by its address in
    # the export table, resolves there to the line of the source file where it is defined:
    # DLL, the export (a regex, as C++ names differ between editions), the defined name.
    while read -r dll pattern word; do
      bin=$sdk/bin/$dll.dll
      debug=$sdk/debug/$dll.dll.debug
      [ -f "$debug" ] || fail "no debug/$dll.dll.debug"
      sections=$("$cross-objdump" -h "$bin" | awk '$1 ~ /^[0-9]+$/ { print $2 }')
      if grep -q '^\.debug_' <<<"$sections"; then fail "bin/$dll.dll is not stripped of its DWARF"; fi
      [ -z "$("$cross-nm" "$bin" 2>/dev/null)" ] || fail "bin/$dll.dll still has a symbol table"
      grep -qx '.gnu_debuglink' <<<"$sections" || fail "bin/$dll.dll has no .gnu_debuglink"
      "$cross-objcopy" --dump-section .gnu_debuglink="$work/link" "$bin" "$work/copy.dll"
      # The file name, zero-padded to four bytes, then the CRC-32 of the file; gzip's trailer
      # holds the same CRC.
      linked=$(head -c "$(($(stat -c %s "$work/link") - 4))" "$work/link" | tr -d '\000')
      [ "$linked" = "$dll.dll.debug" ] || fail "bin/$dll.dll links to '$linked', not $dll.dll.debug"
      crc=$(tail -c 4 "$work/link" | od -An -tx4 | tr -d ' ')
      want=$(gzip -c "$debug" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' ')
      [ "$crc" = "$want" ] || fail "bin/$dll.dll's debuglink CRC $crc is not debug/$dll.dll.debug's $want"
      name=$("$cross-objdump" -p "$bin" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^\t\[ *[0-9]*\] //p' | grep -E -m1 "^$pattern\$" || true)
      [ -n "$name" ] || fail "bin/$dll.dll exports no $pattern"
      address=$(export_address "$bin" "$name")
      # The function and file that the debug information gives for the address, and the
      # first line-table row there, which is the line that opens the function.
      { read -r function; read -r place; } < <("$cross-addr2line" -f -C -e "$debug" "$address")
      file=${place%:*}
      file=${file#./}
      "$cross-objdump" --dwarf=decodedline "$debug" >"$work/lines.txt"
      line=$(awk -v a="$address" '$3 == a { print $2; exit }' "$work/lines.txt")
      grep -q -- "$word" <<<"$function" || fail "$name at $address is in the function '$function'"
      [ -f "$source_dir/$file" ] || fail "$name at $address is in '$place', not a source file of ours"
      sed -n "${line}p" "$source_dir/$file" | grep -qw -- "$word" ||
        fail "$name at $address starts at $file:$line, which does not define $word"
      echo "bin/$dll.dll: stripped, debuglink CRC $crc; $name at $address is $file:$line"
    done <<'EOF'
ZEVURAZ ConvertToNTSC ConvertToNTSC
q32Comm c32GetString c32GetString
q32Base buf32Create buf32Create
RUDIRA bmDebugShowBuf bmDebugShowBuf
winframe _ZN4CWnd14DefWindowProcAE.* DefWindowProc
EOF
    ;;

  import-libs)
    # A GNU import library for each of our DLLs, and a Microsoft one for each that exports
    # plain names, holding exactly those names (the framework exports C++ names only).
    for dll in $ours; do
      [ -f "$sdk/lib/lib$dll.dll.a" ] || fail "no lib/lib$dll.dll.a"
      plain_exports "$sdk/bin/$dll.dll" | sort >"$work/exports.txt"
      if [ ! -s "$work/exports.txt" ]; then
        [ ! -f "$sdk/lib/$dll.lib" ] || fail "lib/$dll.lib for a DLL without plain names"
        echo "$dll.dll: C++ names only: lib$dll.dll.a, and no $dll.lib"
        continue
      fi
      [ -f "$sdk/lib/$dll.lib" ] || fail "no lib/$dll.lib for the plain names of $dll.dll"
      # The names behind the __imp_ symbols (i686 decorates C names with an underscore).
      llvm-nm-14 "$sdk/lib/$dll.lib" 2>/dev/null | sed -n 's/^.* [A-Z] __imp_//p' |
        sed "s/^$msvc_prefix//" | sort -u >"$work/lib.txt"
      diff "$work/exports.txt" "$work/lib.txt" || fail "lib/$dll.lib does not hold $dll.dll's plain names"
      echo "$dll.dll: lib$dll.dll.a, and $dll.lib with its $(wc -l <"$work/exports.txt") plain names"
    done
    ;;

  version)
    # The generated header, the version resource of every DLL of ours, the loaded library
    # (tests/sdk/c_host.c) and the README all say this build's version and edition.
    header=$sdk/include/zevuraz/version.h
    [ -f "$header" ] || fail "no include/zevuraz/version.h"
    define() { sed -n "s/^#define $1 //p" "$header"; }
    [ "$(define ZEVURAZ_VERSION_MAJOR).$(define ZEVURAZ_VERSION_MINOR).$(define ZEVURAZ_VERSION_PATCH)" = "$version" ] ||
      fail "version.h's numbers are not $version"
    [ "$(define ZEVURAZ_VERSION_STRING)" = "\"$version\"" ] || fail "version.h's string is not $version"
    [ "$(define ZEVURAZ_EDITION)" = "\"$edition\"" ] || fail "version.h's edition is not $edition"
    bits=${edition#win}
    for dll in $ours; do
      strings -el "$sdk/bin/$dll.dll" >"$work/strings.txt"
      value() { grep -A1 -x "$1" "$work/strings.txt" | sed -n 2p; }
      [ "$(value FileVersion)" = "$version" ] || fail "$dll.dll's FileVersion is $(value FileVersion)"
      [ "$(value ProductVersion)" = "$version" ] || fail "$dll.dll's ProductVersion is $(value ProductVersion)"
      value Comments | grep -q "$bits-Bit-Ausgabe ($edition)" ||
        fail "$dll.dll's version resource does not name the $bits-bit edition: $(value Comments)"
      for key in CompanyName LegalCopyright ProductName FileDescription; do
        [ -n "$(value "$key")" ] || fail "$dll.dll has no $key"
      done
    done
    # The README is this edition's: its title, its toolchain file (which the SDK holds), and
    # not the other edition's.
    readme=$sdk/README.md
    head -n 1 "$readme" | grep -q "$version, $bits-bit edition ($edition)" ||
      fail "README.md's title: $(head -n 1 "$readme")"
    grep -q "share/ZEVURAZ/$toolchain" "$readme" || fail "README.md does not name $toolchain"
    [ -f "$sdk/share/ZEVURAZ/$toolchain" ] || fail "no share/ZEVURAZ/$toolchain"
    if grep -q -e "$other_toolchain" -e "$other_edition" "$readme"; then fail "README.md names the other edition"; fi
    grep -q -i 'not signed' "$readme" || fail "README.md does not say that the DLLs are unsigned"
    echo "$version ($edition) in version.h, the version resources of $(wc -w <<<"$ours") DLLs and README.md"
    ;;

  pkg-config)
    # Hosts built from the pkg-config files alone, nothing of the system's: the C host and the
    # C++ sample host, run beside our DLLs and the ones runtime_dlls names.
    export PKG_CONFIG_LIBDIR=$sdk/lib/pkgconfig PKG_CONFIG_PATH=
    mkdir "$work/run"
    bindir=$(pkg-config --variable=bindir zevuraz)
    for dll in $ours $(pkg-config --variable=runtime_dlls zevuraz); do
      cp "$bindir/${dll%.dll}.dll" "$work/run/" || fail "bindir lacks $dll"
    done
    [ "$(ls "$work/run" | wc -l)" = "$(ls "$sdk/bin" | wc -l)" ] ||
      fail "runtime_dlls and our DLLs are not all of bin/: $(ls "$sdk/bin" | tr '\n' ' ')"
    read -ra c_flags <<<"$(pkg-config --cflags --libs zevuraz)"
    read -ra cxx_flags <<<"$(pkg-config --cflags --libs zevuraz-cxx)"
    "$cross-gcc-posix" -std=c11 -Wall -Wextra -Werror -O2 "$source_dir/tests/sdk/c_host.c" \
      -o "$work/run/c_host.exe" "${c_flags[@]}" || fail "the C host does not build with pkg-config zevuraz"
    "$cross-g++-posix" -std=c++17 -Wall -Wextra -Werror -O2 \
      "$sdk/share/ZEVURAZ/examples/sdk-host/main.cpp" -o "$work/run/sdk_host.exe" "${cxx_flags[@]}" ||
      fail "the C++ host does not build with pkg-config zevuraz-cxx"
    echo "pkg-config zevuraz: ${c_flags[*]}"
    echo "pkg-config zevuraz-cxx: ${cxx_flags[*]}"
    run_host "$4" "$work/run/c_host.exe" "c host"
    run_host "$4" "$work/run/sdk_host.exe" "sdk host"
    ;;

  msvc-cmake)
    # The guide's Microsoft-mode host, built by CMake with clang-cl and lld-link from the
    # guide's own toolchain file and CMakeLists.txt, installed and run; then the package's
    # refusal of the C++ classes in that mode, and its silence for a C-only MinGW project.
    guide=$sdk/share/ZEVURAZ/host-developer-guide.md
    block() { awk -v tag="$1" 'open && /^```/ { exit } open { print } $0 == "```cmake " tag { open = 1 }' "$guide"; }
    mkdir -p "$work/host" "$work/winlibs"
    # The guide's 32-bit toolchain, for this edition as the guide's 64-bit note says.
    if [ "$edition" = win64 ]; then
      edition_sed='s/i686-pc-windows-msvc/x86_64-pc-windows-msvc/; s/PROCESSOR X86/PROCESSOR AMD64/; s/-D_X86_=1/-D_AMD64_=1/'
    else
      edition_sed=
    fi
    block clang-cl-toolchain | sed "$edition_sed" >"$work/toolchain.cmake"
    block microsoft-mode-host >"$work/host/CMakeLists.txt"
    [ -s "$work/toolchain.cmake" ] && [ -s "$work/host/CMakeLists.txt" ] ||
      fail "the guide has no clang-cl-toolchain or microsoft-mode-host block"
    cp "$source_dir/tests/sdk/c_host.c" "$work/host/host.c"
    # What these tests add, having no C runtime and no Windows SDK: the host's own entry
    # point, import libraries of the few system functions it calls, and (i686) stdcall as the
    # default convention, so that every declaration of ours must say __cdecl.
    cat >>"$work/host/CMakeLists.txt" <<EOF
target_link_libraries(c_host PRIVATE ZEVURAZ::RUDIRA)
target_link_options(c_host PRIVATE /nodefaultlib /entry:mainCRTStartup)
target_compile_options(c_host PRIVATE ${stdcall_default:+/Gz} /GS- /W4 /WX)
EOF
    system_libs "$work/winlibs"
    cmake -S "$work/host" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
      -DCMAKE_PREFIX_PATH="$sdk" -DCMAKE_BUILD_TYPE=Release \
      "-DCMAKE_C_STANDARD_LIBRARIES=kernel32.lib user32.lib" \
      "-DCMAKE_EXE_LINKER_FLAGS=/libpath:$work/winlibs" >"$work/configure.log" 2>&1 ||
      { cat "$work/configure.log"; fail "configure in Microsoft mode"; }
    if grep -q -i 'warning' "$work/configure.log"; then cat "$work/configure.log"; fail "a warning in Microsoft mode"; fi
    cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build in Microsoft mode"; }
    # The linker's own command: after CMake's wrapper, before the copies that follow it.
    link=$(ninja -C "$work/build" -t commands c_host | grep 'lld-link')
    link=${link#*-- }
    link=${link%% && *}
    echo "link: $link"
    for gnu in -shared-libgcc -static-libstdc++ '\.dll\.a' '\.a( |$)' ' -l' '-Wl,' 'libgcc' 'libstdc'; do
      if grep -E -q -- "$gnu" <<<"$link"; then fail "a GNU library or option ($gnu) reaches lld-link"; fi
    done
    for lib in ZEVURAZ q32Comm q32Base RUDIRA; do
      grep -q "$sdk/lib/$lib.lib" <<<"$link" || fail "lld-link does not get lib/$lib.lib"
    done
    cmake --install "$work/build" --prefix "$work/installed" >/dev/null || fail "install in Microsoft mode"
    run_host "$4" "$work/installed/bin/c_host.exe" "c host"

    # Two targets that link the C++ classes: one message names both, and configuring stops.
    mkdir "$work/refused"
    cat >"$work/refused/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(refused LANGUAGES C)
find_package(ZEVURAZ 1.0 CONFIG REQUIRED)
add_library(widgets STATIC host.c)
target_link_libraries(widgets PUBLIC ZEVURAZ::framework)
add_executable(host host.c)
target_link_libraries(host PRIVATE widgets ZEVURAZ::ZEVURAZ)
EOF
    cp "$work/host/host.c" "$work/refused/"
    rc=0
    cmake -S "$work/refused" -B "$work/refused/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
      -DCMAKE_PREFIX_PATH="$sdk" >"$work/refused.log" 2>&1 || rc=$?
    [ "$rc" -ne 0 ] || fail "a Microsoft-mode project that links ZEVURAZ::framework was configured"
    [ "$(grep -c 'ZEVURAZ: widgets link ZEVURAZ::framework' "$work/refused.log")" = 1 ] ||
      { cat "$work/refused.log"; fail "not one message that names the target of the C++ classes"; }
    echo "refused: $(grep -A1 'ZEVURAZ: widgets' "$work/refused.log" | tr -s ' \n' ' ')"

    # A C-only project with this edition's MinGW toolchain: no word about the C++ classes.
    mkdir "$work/c-only"
    printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'project(c_only LANGUAGES C)' \
      'find_package(ZEVURAZ 1.0 CONFIG REQUIRED)' 'add_executable(c_only host.c)' \
      'target_link_libraries(c_only PRIVATE ZEVURAZ::ZEVURAZ)' >"$work/c-only/CMakeLists.txt"
    cp "$work/host/host.c" "$work/c-only/"
    cmake -S "$work/c-only" -B "$work/c-only/build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$sdk/share/ZEVURAZ/$toolchain" -DCMAKE_PREFIX_PATH="$sdk" \
      >"$work/c-only.log" 2>&1 || { cat "$work/c-only.log"; fail "configure a C-only MinGW project"; }
    if grep -q -i 'warning' "$work/c-only.log"; then cat "$work/c-only.log"; fail "a C-only MinGW project is warned"; fi
    echo "a C-only MinGW project: no warning"
    ;;

  unicode)
    # A host built with UNICODE and _UNICODE runs the base dialog, a time code dialog and a
    # CWnd subclass through the W spellings <windows.h> gives the framework's members.
    export PKG_CONFIG_LIBDIR=$sdk/lib/pkgconfig PKG_CONFIG_PATH=
    read -ra cxx_flags <<<"$(pkg-config --cflags --libs zevuraz-cxx)"
    mkdir "$work/run"
    cp "$sdk"/bin/*.dll "$work/run/"
    "$cross-windres" -I "$source_dir/tests/sdk" "$source_dir/tests/sdk/unicode_host.rc" -O coff \
      -o "$work/unicode_host.res" || fail "windres"
    "$cross-g++-posix" -std=c++17 -Wall -Wextra -Werror -O2 -DUNICODE -D_UNICODE \
      "$source_dir/tests/sdk/unicode_host.cpp" "$work/unicode_host.res" -o "$work/run/unicode_host.exe" \
      "${cxx_flags[@]}" -lcomctl32 || fail "the UNICODE host does not build"
    imports=$("$cross-objdump" -p "$work/run/unicode_host.exe" | grep -c -E '_ZN(K?)(4CWnd|7CString)[0-9]+[A-Za-z]+WE' || true)
    [ "$imports" -ge 6 ] || fail "the UNICODE host imports $imports W spellings of the framework's members"
    run_host "$4" "$work/run/unicode_host.exe" "unicode host"
    ;;

  reproducible)
    # A second build of these sources in another folder, SDK only: its installed SDK and ZIP
    # are the same bytes as this build's.
    cmake -S "$source_dir" -B "$work/again/build-elsewhere" -G Ninja -DZEVURAZ_SDK_ONLY=ON \
      -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/$toolchain" -DCMAKE_BUILD_TYPE=Release \
      >"$work/again.log" 2>&1 || { cat "$work/again.log"; fail "configure the second build"; }
    cmake --build "$work/again/build-elsewhere" -j "${ZEV_SDK_JOBS:-2}" >>"$work/again.log" 2>&1 ||
      { tail -n 30 "$work/again.log"; fail "the second build"; }
    cmake --install "$work/again/build-elsewhere" --prefix "$work/sdk2" >/dev/null
    if ! diff -r "$sdk" "$work/sdk2" >"$work/diff.txt"; then
      cat "$work/diff.txt"
      for f in $(sed -n 's/^Binary files \([^ ]*\) and .*/\1/p' "$work/diff.txt"); do
        echo "$f:"; cmp -l "$f" "$work/sdk2/${f#"$sdk"/}" | head -n 5
      done
      fail "two builds give different SDKs"
    fi
    for tree in "$build_dir" "$work/again/build-elsewhere"; do
      cpack --config "$tree/CPackConfig.cmake" -B "$work/zip-$(basename "$tree")" >/dev/null ||
        fail "cpack in $tree"
    done
    name=ZEVURAZ-$version-$edition.zip
    cmp "$work/zip-$(basename "$build_dir")/$name" "$work/zip-build-elsewhere/$name" ||
      fail "two builds give different ZIPs"
    echo "two builds, $(basename "$build_dir") and a second folder: the same $(find "$sdk" -type f | wc -l)" \
      "files and the same $name ($(sha256sum <"$work/zip-build-elsewhere/$name" | cut -c1-16)...)"
    ;;

  *)
    fail "unknown mode $mode"
    ;;
esac
