# What makes the SDK's own DLLs shippable, applied to each of them from one list:
# - debug information of our code, split off at install into debug/<dll>.debug and tied to
#   the stripped DLL by .gnu_debuglink (cmake/ZevSplitDebug.cmake);
# - reproducible bytes: no build or source folder inside an object (DWARF file names,
#   __FILE__), no link time in the PE header;
# - a link map, from which NOTICES names the third-party code linked into each DLL;
# - a Microsoft-format import library of its plain-name exports (cmake/ZevMsvcImportLib.cmake).
set(ZEV_SHIPPED_DLL_TARGETS ZEVURAZ winframe q32comm q32base rudira)
set(ZEV_LINK_MAP_DIR ${CMAKE_BINARY_DIR}/link-maps)

find_program(ZEV_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(zev_dlltool_machine i386:x86-64)
else()
  set(zev_dlltool_machine i386)
endif()

# Source files are named from the source root (src/colour/colour_exports.cpp) and the build
# folder, the compiler's working folder, becomes "."; GCC tries the last map first, so a
# build folder inside the source tree maps as any other does.
set(zev_reproducible_flags -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                           -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
target_compile_options(zevuraz_core PRIVATE -g ${zev_reproducible_flags})
set(ZEV_SHIPPED_DLL_NAMES "")
set(zev_import_lib_stamps "")
foreach(target IN LISTS ZEV_SHIPPED_DLL_TARGETS)
  target_compile_options(${target} PRIVATE -g ${zev_reproducible_flags})
  target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp
                      -Wl,-Map=${ZEV_LINK_MAP_DIR}/$<TARGET_FILE_NAME:${target}>.map)
  set(lib ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/$<TARGET_FILE_BASE_NAME:${target}>.lib)
  set(stamp ${CMAKE_BINARY_DIR}/import-libs/${target}.stamp)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLLTOOL=${ZEV_LLVM_DLLTOOL}
                             -DMACHINE=${zev_dlltool_machine} -DDLL=$<TARGET_FILE:${target}>
                             -DLIB=${lib} -DSTAMP=${stamp}
                             -P ${PROJECT_SOURCE_DIR}/cmake/ZevMsvcImportLib.cmake
                     DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/ZevMsvcImportLib.cmake
                     COMMENT "Microsoft-format import library of $<TARGET_FILE_NAME:${target}>"
                     VERBATIM)
  list(APPEND zev_import_lib_stamps ${stamp})
  install(FILES ${lib} DESTINATION lib OPTIONAL)
  list(APPEND ZEV_SHIPPED_DLL_NAMES $<TARGET_FILE_NAME:${target}>)
endforeach()
file(MAKE_DIRECTORY ${ZEV_LINK_MAP_DIR} ${CMAKE_BINARY_DIR}/import-libs)
add_custom_target(zevuraz_msvc_import_libs ALL DEPENDS ${zev_import_lib_stamps})
