# Warnings and sanitizers for the project's own targets.
function(vantelor_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(VANTELOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VANTELOR_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(VANTELOR_FUZZ)
    # Coverage for libFuzzer in every library; the fuzz targets link the fuzzer
    # itself. Clang 14 reports false function-type mismatches in coroutine
    # frames, and coroutines are everywhere here, so that one check is off.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
