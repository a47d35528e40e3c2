# The maker and the product, as every DLL's version resource and the SDK package name them.
set(ZEV_COMPANY "ZEVURAZ-Projekt")
set(ZEV_COPYRIGHT "Copyright © 2026 ZEVURAZ-Projekt")
set(ZEV_PRODUCT "ZEVURAZ")

# A German VERSIONINFO resource with the project's version for one DLL.
# zev_version_resource(target file-name description)
function(zev_version_resource target file description)
  set(ZEV_VERSION_FILE ${file})
  set(ZEV_VERSION_DESCRIPTION ${description})
  get_filename_component(ZEV_VERSION_NAME ${file} NAME_WE)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
