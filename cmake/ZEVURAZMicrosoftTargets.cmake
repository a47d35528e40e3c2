# SPDX-License-Identifier: Apache-2.0
# Part of the ZEVURAZ CMake package (ZEVURAZConfig.cmake): the imported targets of a project
# built in Microsoft mode. Each DLL with a Microsoft-format import library in lib/ is a
# target of its plain-name C exports; the headers are C, so nothing of the MinGW toolchain
# (its libraries, -shared-libgcc) is asked of the host's linker.
set(ZEVURAZ_RUNTIME_TARGETS "")
file(GLOB _zevuraz_msvc_libs "${_zevuraz_lib}/*.lib")
foreach(_zevuraz_implib IN LISTS _zevuraz_msvc_libs)
  get_filename_component(_zevuraz_name ${_zevuraz_implib} NAME_WE)
  if(NOT TARGET ZEVURAZ::${_zevuraz_name})
    add_library(ZEVURAZ::${_zevuraz_name} SHARED IMPORTED)
    set_target_properties(ZEVURAZ::${_zevuraz_name} PROPERTIES
                          IMPORTED_LOCATION "${ZEVURAZ_RUNTIME_DIR}/${_zevuraz_name}.dll"
                          IMPORTED_IMPLIB "${_zevuraz_implib}"
                          INTERFACE_INCLUDE_DIRECTORIES "${_zevuraz_include}")
  endif()
  list(APPEND ZEVURAZ_RUNTIME_TARGETS ZEVURAZ::${_zevuraz_name})
endforeach()

# The C++ classes: their names are decorated as g++ decorates them and their objects cross
# the DLLs by g++'s layout and exceptions, which Microsoft's compiler does not share. A target
# that links them is refused, all in one message, once every target is known.
if(NOT TARGET ZEVURAZ::framework)
  add_library(ZEVURAZ::framework INTERFACE IMPORTED)
endif()
function(_zevuraz_refuse_classes)
  set(dirs ${CMAKE_SOURCE_DIR})
  set(refused "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(libs ${target} LINK_LIBRARIES)
      get_target_property(interface_libs ${target} INTERFACE_LINK_LIBRARIES)
      if("ZEVURAZ::framework" IN_LIST libs OR "ZEVURAZ::framework" IN_LIST interface_libs)
        list(APPEND refused ${target})
      endif()
    endforeach()
  endwhile()
  if(refused)
    list(JOIN refused ", " refused)
    message(FATAL_ERROR
            "ZEVURAZ: ${refused} link ZEVURAZ::framework, the C++ classes of ZEVURAZ and its window "
            "framework. Only MinGW-w64 g++ (posix threads, shared libgcc) builds hosts of the C++ "
            "classes; a host built in Microsoft mode uses the plain-name C exports: link "
            "ZEVURAZ::ZEVURAZ, ZEVURAZ::q32Comm, ZEVURAZ::q32Base or ZEVURAZ::RUDIRA instead "
            "(share/ZEVURAZ/host-developer-guide.md).")
  endif()
endfunction()
get_property(_zevuraz_deferred GLOBAL PROPERTY _ZEVURAZ_REFUSAL_DEFERRED)
if(NOT _zevuraz_deferred)
  set_property(GLOBAL PROPERTY _ZEVURAZ_REFUSAL_DEFERRED TRUE)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zevuraz_refuse_classes)
endif()
