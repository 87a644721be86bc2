/*
 * Returns the own-includes start template: a comment header with {filename} and {data}
 * placeholders and the credit lines, then two AVR includes.
 */
#include "fontconv/output_settings.h"

namespace glyphmill::fontconv {

std::vector<std::string> defaultOwnIncludes() {
    return {
        "/*", "*  {filename}",       "*  Created on: {data}",    kCreditAuthorLine, kCreditWebLine,
        "*/", "#include <avr/io.h>", "#include <avr/pgmspace.h>"};
}

} // namespace glyphmill::fontconv
