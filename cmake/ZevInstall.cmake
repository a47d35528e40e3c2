# The SDK a host developer receives: cmake --install, or the CPack ZIP
# ZEVURAZ-<version>-win32.zip or -win64.zip (one SDK per edition), with the same layout.
#   bin/                our DLLs (stripped) and the compiler runtime DLLs they need
#   debug/              <dll>.debug: the debug information of each of our DLLs
#   lib/                import libraries: GNU format for every DLL, Microsoft format
#                       (<dll>.lib) for every DLL with plain-name exports; pkgconfig/
#   include/            public headers of the library and of the stand-ins
#   lib/cmake/ZEVURAZ/  the CMake package (find_package(ZEVURAZ CONFIG))
#   share/ZEVURAZ/      the export list, the host developer's guide, the toolchain file, the
#                       sample host
#   README.md, CHANGELOG.md, LICENSE, NOTICES, SHA256SUMS   at the top
include(CMakePackageConfigHelpers)
include(cmake/ZevShipping.cmake)

# Imported names: ZEVURAZ::ZEVURAZ, ZEVURAZ::framework, ::q32Comm, ::q32Base, ::RUDIRA.
set_target_properties(winframe PROPERTIES EXPORT_NAME framework)
set_target_properties(q32comm PROPERTIES EXPORT_NAME q32Comm)
set_target_properties(q32base PROPERTIES EXPORT_NAME q32Base)
set_target_properties(rudira PROPERTIES EXPORT_NAME RUDIRA)
# Framework objects and exceptions cross DLLs: every module of a host shares one unwinder
# and one C++ runtime with ours (libgcc and libstdc++ shared, shipped in bin/), so that one
# exception pool serves them all and none is left behind when a module is unloaded. The
# CMake package and the pkg-config files both give hosts these options.
set(ZEV_HOST_LINK_OPTIONS -shared-libgcc)
target_link_options(winframe INTERFACE ${ZEV_HOST_LINK_OPTIONS})
# What a host needs to compile the public headers.
target_compile_features(winframe INTERFACE cxx_std_17)

install(TARGETS ZEVURAZ winframe q32comm q32base rudira handles EXPORT ZEVURAZTargets
        RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(FILES ${ZEV_RUNTIME_DLLS} DESTINATION bin)
# Our DLLs stripped, their debug information in debug/.
install(CODE "set(ZEV_OBJCOPY \"${CMAKE_OBJCOPY}\")
set(ZEV_STRIP \"${CMAKE_STRIP}\")
set(ZEV_SHIPPED_DLL_NAMES \"${ZEV_SHIPPED_DLL_NAMES}\")")
install(SCRIPT cmake/ZevSplitDebug.cmake)
install(DIRECTORY include/zevuraz platform/framework/include/framework
                  platform/q32comm/include/q32comm platform/q32base/include/q32base
                  platform/rudira/include/rudira platform/handles/include/handles
        DESTINATION include)
install(FILES ${ZEV_GENERATED_INCLUDE}/zevuraz/version.h DESTINATION include/zevuraz)

set(zev_package_dir lib/cmake/ZEVURAZ)
set(ZEV_INSTALL_BIN bin)
set(ZEV_INSTALL_SHARE share/ZEVURAZ)
set(ZEV_INSTALL_INCLUDE include)
set(ZEV_INSTALL_LIB lib)
list(JOIN ZEV_RUNTIME_DLL_NAMES " " ZEV_RUNTIME_DLL_NAME_LIST)
install(EXPORT ZEVURAZTargets NAMESPACE ZEVURAZ:: DESTINATION ${zev_package_dir})
configure_package_config_file(cmake/ZEVURAZConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/package/ZEVURAZConfig.cmake
                              INSTALL_DESTINATION ${zev_package_dir}
                              PATH_VARS ZEV_INSTALL_BIN ZEV_INSTALL_SHARE ZEV_INSTALL_INCLUDE
                                        ZEV_INSTALL_LIB)
# CMake's own version file refuses a project of the other pointer size; the edition's check
# added to it also refuses a project that does not build for Windows.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/ZEVURAZBasicVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
file(READ ${CMAKE_BINARY_DIR}/package/ZEVURAZBasicVersion.cmake zev_version_check)
string(APPEND zev_version_check "
# The ${ZEV_EDITION} edition serves only Windows programs of its own architecture.
if(NOT CMAKE_SYSTEM_NAME STREQUAL \"Windows\")
  set(PACKAGE_VERSION \"\${PACKAGE_VERSION} (${ZEV_EDITION})\")
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
endif()
")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package/ZEVURAZConfigVersion.cmake
     CONTENT "${zev_version_check}" @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/ZEVURAZConfig.cmake
              ${CMAKE_BINARY_DIR}/package/ZEVURAZConfigVersion.cmake
              cmake/ZEVURAZMicrosoftTargets.cmake
        DESTINATION ${zev_package_dir})


install(FILES ${ZEV_EXPORTS_DEF} cmake/${ZEV_TOOLCHAIN_FILE} DESTINATION share/ZEVURAZ)
install(FILES docs/host-developer-guide.md DESTINATION share/ZEVURAZ)
install(DIRECTORY examples/sdk-host DESTINATION share/ZEVURAZ/examples)

# At the top: what is inside, the changes, the licences of the third-party files.
# NOTICES follows what the build links and ships: the link maps of our DLLs and the runtime
# DLLs beside them (cmake/ZevNotices.cmake).
set(zev_notices ${CMAKE_BINARY_DIR}/package/NOTICES)
set(zev_notice_maps "")
set(zev_notice_deps "")
foreach(target IN LISTS ZEV_SHIPPED_DLL_TARGETS)
  list(APPEND zev_notice_maps "bin/$<TARGET_FILE_NAME:${target}>=${ZEV_LINK_MAP_DIR}/$<TARGET_FILE_NAME:${target}>.map")
  list(APPEND zev_notice_deps ${target})
endforeach()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include/c++
                OUTPUT_VARIABLE zev_cxx_headers OUTPUT_STRIP_TRAILING_WHITESPACE)
add_custom_command(OUTPUT ${zev_notices}
                   COMMAND ${CMAKE_COMMAND} -DOUT=${zev_notices} "-DMAPS=${zev_notice_maps}"
                           "-DRUNTIME_DLLS=${ZEV_RUNTIME_DLLS}"
                           "-DOWN=${PROJECT_SOURCE_DIR};${CMAKE_BINARY_DIR}"
                           -DCXX_HEADERS=${zev_cxx_headers}
                           -P ${PROJECT_SOURCE_DIR}/cmake/ZevNotices.cmake
                   DEPENDS ${zev_notice_deps} ${PROJECT_SOURCE_DIR}/cmake/ZevNotices.cmake
                   COMMENT "NOTICES of the SDK" VERBATIM)
add_custom_target(zevuraz_notices ALL DEPENDS ${zev_notices})
install(FILES LICENSE CHANGELOG.md ${zev_notices} DESTINATION .)
# The runtime DLLs by name, for the README and the pkg-config files.
list(JOIN ZEV_HOST_LINK_OPTIONS " " ZEV_PC_HOST_LINK_OPTIONS)
list(JOIN ZEV_RUNTIME_DLL_NAMES "`, `" ZEV_README_RUNTIME_DLLS)
set(ZEV_README_RUNTIME_DLLS "`${ZEV_README_RUNTIME_DLLS}`")
# pkg-config files for builds without CMake.
foreach(pc zevuraz zevuraz-cxx)
  configure_file(cmake/${pc}.pc.in ${CMAKE_BINARY_DIR}/package/${pc}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/package/${pc}.pc DESTINATION lib/pkgconfig)
endforeach()
# Each edition's README names its own edition.
configure_file(docs/sdk-readme.md ${CMAKE_BINARY_DIR}/package/README.md @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/README.md DESTINATION .)

# Last: the checksums and the files' dates (cmake/ZevFinishInstall.cmake).
install(CODE "set(ZEV_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")")
install(SCRIPT cmake/ZevFinishInstall.cmake)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ZEVURAZ)
set(CPACK_PACKAGE_VENDOR "${ZEV_COMPANY}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shared utility library for ${ZEV_BITS}-bit Windows image and video editors")
set(CPACK_PACKAGE_FILE_NAME ZEVURAZ-${PROJECT_VERSION}-${ZEV_EDITION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_ZEV_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/ZevCPackDate.cmake)
include(CPack)
