# Install step (install(SCRIPT)): each of our installed DLLs gives its debug information to
# debug/<dll>.debug and is stripped; a .gnu_debuglink section names that file with its CRC,
# so that a debugger finds it (beside the DLL, or in a folder it is told) and refuses a
# wrong one. Set before: ZEV_OBJCOPY, ZEV_STRIP, ZEV_SHIPPED_DLL_NAMES.
set(zev_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
# objcopy and strip write the time of their run into the PE header unless SOURCE_DATE_EPOCH
# says otherwise: 0, as the linker leaves it (--no-insert-timestamp).
set(zev_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} 0)
file(MAKE_DIRECTORY ${zev_root}/debug)
foreach(name IN LISTS ZEV_SHIPPED_DLL_NAMES)
  set(dll ${zev_root}/bin/${name})
  set(debug ${zev_root}/debug/${name}.debug)
  message(STATUS "Splitting: ${dll} -> debug/${name}.debug")
  execute_process(COMMAND ${ZEV_OBJCOPY} --only-keep-debug ${dll} ${debug}
                  COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${debug})
  execute_process(COMMAND ${ZEV_STRIP} --strip-all ${dll} COMMAND_ERROR_IS_FATAL ANY)
  # objcopy records the file name without its folder.
  execute_process(COMMAND ${ZEV_OBJCOPY} --add-gnu-debuglink=${debug} ${dll}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(ENV{SOURCE_DATE_EPOCH} "${zev_saved_epoch}")
