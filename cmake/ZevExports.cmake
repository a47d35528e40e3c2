# The library's export list for this architecture. resources/ZEVURAZ.def names the exports as
# the i686 compiler decorates them; the x86-64 compiler decorates the pointer-sized message
# parameters differently (WPARAM is unsigned long long, LPARAM long long), so the 64-bit list
# is the same list with those names rewritten.
set(ZEV_EXPORTS_DEF ${PROJECT_SOURCE_DIR}/resources/ZEVURAZ.def)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  file(READ ${ZEV_EXPORTS_DEF} def)
  string(REPLACE "_ZN9CTimeCode11fnOnCommandEjl" "_ZN9CTimeCode11fnOnCommandEyx" def "${def}")
  set(ZEV_EXPORTS_DEF ${CMAKE_BINARY_DIR}/ZEVURAZ.def)
  file(CONFIGURE OUTPUT ${ZEV_EXPORTS_DEF} CONTENT "${def}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/ZEVURAZ.def)
endif()
