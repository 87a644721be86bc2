# Warning flags shared by every target of the project (not by third-party code).
add_library(glyphmill_warnings INTERFACE)
target_compile_options(glyphmill_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
    -Wimplicit-fallthrough)
if(GLYPHMILL_WERROR)
    target_compile_options(glyphmill_warnings INTERFACE -Werror)
endif()
