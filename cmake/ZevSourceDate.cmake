# The time that every date of the SDK's files and ZIP takes: SOURCE_DATE_EPOCH when set, else
# the time of the commit the sources are at, else 1980-01-01, the earliest a ZIP can hold.
function(zev_source_date_epoch out source_dir)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(epoch STREQUAL "")
    execute_process(COMMAND git -C ${source_dir} log -1 --format=%ct OUTPUT_VARIABLE epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR epoch STREQUAL "")
      set(epoch 315532800)
    endif()
  endif()
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()
