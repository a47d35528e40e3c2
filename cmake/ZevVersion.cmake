# The maker and the product, as every DLL's version resource and the SDK package name them.
set(ZEV_COMPANY "ZEVURAZ-Projekt")
set(ZEV_COPYRIGHT "Copyright © 2026 ZEVURAZ-Projekt")
set(ZEV_PRODUCT "ZEVURAZ")

# A German VERSIONINFO resource with the project's version for one DLL.
# zev_version_resource(target file-name description)
function(zev_version_resource target file description)
  set(ZEV_VERSION_FILE ${file})
  set(ZEV_VERSION_DESCRIPTION ${description})
  # Which edition a DLL belongs to, for whoever looks at a file on its own.
  set(ZEV_VERSION_COMMENTS "${ZEV_PRODUCT}, ${ZEV_BITS}-Bit-Ausgabe (${ZEV_EDITION})")
  get_filename_component(ZEV_VERSION_NAME ${file} NAME_WE)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# The version header of the SDK (include/zevuraz/version.h), generated into the build tree.
if(WIN32)
  set(ZEV_GENERATED_INCLUDE ${CMAKE_BINARY_DIR}/include)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in ${ZEV_GENERATED_INCLUDE}/zevuraz/version.h
                 @ONLY)
endif()
