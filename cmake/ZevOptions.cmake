# Compiler settings shared by every target of the project.

function(zev_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(WIN32)
    # SSE2 arithmetic so that doubles round exactly as in the native build.
    target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
  endif()
endfunction()

if(WIN32)
  # One unwinder for every module: exceptions and framework objects cross DLLs.
  add_link_options(-shared-libgcc -static-libstdc++)
  add_compile_options(-msse2 -mfpmath=sse)

  # The compiler's runtime DLLs live beside our binaries.
  foreach(rt libgcc_s_dw2-1.dll libwinpthread-1.dll)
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

# Links the sibling stand-ins (q32Comm, q32Base, RUDIRA) that this build defines.
function(zev_link_siblings target scope)
  foreach(sibling q32comm q32base rudira)
    if(TARGET ${sibling})
      target_link_libraries(${target} ${scope} ${sibling})
    endif()
  endforeach()
endfunction()
