# One place for the warning flags every target gets.
function(orefall_apply_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
                                           -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
  if(OREFALL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
