# The SDK a host developer receives: cmake --install, or the CPack ZIP
# ZEVURAZ-<version>-win32.zip or -win64.zip (one SDK per edition), with the same layout.
#   bin/                our DLLs and the compiler runtime DLLs they need
#   lib/                import libraries: GNU format for every export, ZEVURAZ.lib (Microsoft
#                       format) for the plain-name exports
#   include/            public headers of the library and of the stand-ins
#   lib/cmake/ZEVURAZ/  the CMake package (find_package(ZEVURAZ CONFIG))
#   share/ZEVURAZ/      the export list, the host developer's guide, the toolchain file, the
#                       sample host
#   README.md, CHANGELOG.md, NOTICES   at the top
include(CMakePackageConfigHelpers)

# Imported names: ZEVURAZ::ZEVURAZ, ZEVURAZ::framework, ::q32Comm, ::q32Base, ::RUDIRA.
set_target_properties(winframe PROPERTIES EXPORT_NAME framework)
set_target_properties(q32comm PROPERTIES EXPORT_NAME q32Comm)
set_target_properties(q32base PROPERTIES EXPORT_NAME q32Base)
set_target_properties(rudira PROPERTIES EXPORT_NAME RUDIRA)
# Framework objects and exceptions cross DLLs: every module of a host shares one unwinder
# and one C++ runtime with ours (libgcc and libstdc++ shared, shipped in bin/), so that one
# exception pool serves them all and none is left behind when a module is unloaded.
target_link_options(winframe INTERFACE -shared-libgcc)
# What a host needs to compile the public headers.
target_compile_features(winframe INTERFACE cxx_std_17)

install(TARGETS ZEVURAZ winframe q32comm q32base rudira handles EXPORT ZEVURAZTargets
        RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(FILES ${ZEV_RUNTIME_DLLS} DESTINATION bin)
install(DIRECTORY include/zevuraz platform/framework/include/framework
                  platform/q32comm/include/q32comm platform/q32base/include/q32base
                  platform/rudira/include/rudira platform/handles/include/handles
        DESTINATION include)

set(zev_package_dir lib/cmake/ZEVURAZ)
set(ZEV_INSTALL_BIN bin)
set(ZEV_INSTALL_SHARE share/ZEVURAZ)
install(EXPORT ZEVURAZTargets NAMESPACE ZEVURAZ:: DESTINATION ${zev_package_dir})
configure_package_config_file(cmake/ZEVURAZConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/package/ZEVURAZConfig.cmake
                              INSTALL_DESTINATION ${zev_package_dir}
                              PATH_VARS ZEV_INSTALL_BIN ZEV_INSTALL_SHARE)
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
        DESTINATION ${zev_package_dir})

# A Microsoft-format import library of the plain-name exports, for hosts linked by Visual
# Studio's linker, whose compiler cannot use the C++ names.
find_program(ZEV_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/ZEVURAZ.def)
file(STRINGS ${PROJECT_SOURCE_DIR}/resources/ZEVURAZ.def zev_def_lines)
set(zev_plain_def "LIBRARY ZEVURAZ.dll\nEXPORTS\n")
foreach(line IN LISTS zev_def_lines)
  # A plain name, also one that is an alias of a C++ name; not the C++ names themselves.
  if(line MATCHES "^[ \t]+([A-Za-z][A-Za-z0-9_]*)( = [^ ]+)?( DATA)?[ \t]*$")
    string(APPEND zev_plain_def "    ${CMAKE_MATCH_1}${CMAKE_MATCH_3}\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package/ZEVURAZ-plain.def CONTENT "${zev_plain_def}")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(zev_dlltool_machine i386:x86-64)
else()
  set(zev_dlltool_machine i386)
endif()
set(zev_msvc_lib ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/ZEVURAZ.lib)
add_custom_command(OUTPUT ${zev_msvc_lib}
                   COMMAND ${ZEV_LLVM_DLLTOOL} -m ${zev_dlltool_machine}
                           -d ${CMAKE_BINARY_DIR}/package/ZEVURAZ-plain.def -l ${zev_msvc_lib}
                   DEPENDS ${CMAKE_BINARY_DIR}/package/ZEVURAZ-plain.def
                   COMMENT "Microsoft-format import library ZEVURAZ.lib" VERBATIM)
add_custom_target(zevuraz_msvc_import_lib ALL DEPENDS ${zev_msvc_lib})
install(FILES ${zev_msvc_lib} DESTINATION lib)

install(FILES ${ZEV_EXPORTS_DEF} cmake/${ZEV_TOOLCHAIN_FILE} DESTINATION share/ZEVURAZ)
install(FILES docs/host-developer-guide.md DESTINATION share/ZEVURAZ)
install(DIRECTORY examples/sdk-host DESTINATION share/ZEVURAZ/examples)

# At the top: what is inside, the changes, the licences of the third-party files.
include(cmake/ZevNotices.cmake)
install(FILES docs/sdk-readme.md DESTINATION . RENAME README.md)
install(FILES CHANGELOG.md ${CMAKE_BINARY_DIR}/package/NOTICES DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ZEVURAZ)
set(CPACK_PACKAGE_VENDOR "${ZEV_COMPANY}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shared utility library for ${ZEV_BITS}-bit Windows image and video editors")
set(CPACK_PACKAGE_FILE_NAME ZEVURAZ-${PROJECT_VERSION}-${ZEV_EDITION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
