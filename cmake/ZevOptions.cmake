# Compiler settings shared by every target of the project.

function(zev_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

if(WIN32)
  # One unwinder for every module: exceptions and framework objects cross DLLs. Our DLLs
  # share one C++ runtime DLL, which they hold for the rest of the process once loaded
  # (platform/runtime): a statically linked runtime gives every DLL its own exception pool
  # at each load, and no load gave it back. Programs (ours and a host's) keep theirs static.
  add_link_options(-shared-libgcc
                   $<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>>:-static-libstdc++>)
  # SSE2 arithmetic for every target, so that doubles round exactly as in the native build.
  add_compile_options(-msse2 -mfpmath=sse)

  # The edition: win32 (i686) or win64 (x86-64), the name of the SDK and of the Wine prefix
  # its tests run in. libgcc unwinds with DWARF-2 tables on i686 and with SEH on x86-64, and
  # its DLL is named after that.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(ZEV_EDITION win64 CACHE INTERNAL "")
    set(ZEV_BITS 64)
    set(ZEV_TOOLCHAIN_FILE toolchain-x86_64-mingw.cmake)
    set(ZEV_EDITION_TOOLCHAIN x86_64)
    set(ZEV_LIBGCC_DLL libgcc_s_seh-1.dll)
  else()
    set(ZEV_EDITION win32 CACHE INTERNAL "")
    set(ZEV_BITS 32)
    set(ZEV_TOOLCHAIN_FILE toolchain-i686-mingw.cmake)
    set(ZEV_EDITION_TOOLCHAIN i686)
    set(ZEV_LIBGCC_DLL libgcc_s_dw2-1.dll)
  endif()

  # The compiler's runtime DLLs live beside our binaries: the one list of what ships with
  # them and what our DLLs hold loaded.
  set(ZEV_RUNTIME_DLL_NAMES libstdc++-6.dll ${ZEV_LIBGCC_DLL} libwinpthread-1.dll)
  foreach(rt ${ZEV_RUNTIME_DLL_NAMES})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${rt}
                    OUTPUT_VARIABLE rt_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS "${rt_path}")
      message(FATAL_ERROR "runtime DLL ${rt} not found")
    endif()
    file(COPY "${rt_path}" DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    list(APPEND ZEV_RUNTIME_DLLS "${rt_path}")
  endforeach()
endif()

if(ZEV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZEV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Links the sibling stand-ins (q32Comm, q32Base, RUDIRA) that this build defines.
function(zev_link_siblings target scope)
  foreach(sibling q32comm q32base rudira)
    if(TARGET ${sibling})
      target_link_libraries(${target} ${scope} ${sibling})
    endif()
  endforeach()
endfunction()
