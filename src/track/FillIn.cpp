#include "FillIn.h"

namespace vt {

std::string fillIn(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    // One pass, so an argument that holds "%2" itself stays as it is.
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n = i + 1 < text.size() ? std::size_t(text[i + 1] - '0') : 0;
        if (text[i] == '%' && n >= 1 && n <= arguments.size() && n <= 9) {
            filled += arguments.begin()[n - 1];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

} // namespace vt
