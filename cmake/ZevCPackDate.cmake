# Read by cpack (CPACK_PROJECT_CONFIG_FILE): the ZIP's entries take their dates, all of them
# (modified, accessed, changed), from SOURCE_DATE_EPOCH, which CPack honours; so it is set to
# the source's time for the install into the staging folder and the archive alike.
include(${CPACK_ZEV_SOURCE_DIR}/cmake/ZevSourceDate.cmake)
zev_source_date_epoch(zev_epoch ${CPACK_ZEV_SOURCE_DIR})
set(ENV{SOURCE_DATE_EPOCH} ${zev_epoch})
