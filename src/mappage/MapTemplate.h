#pragma once
#include <QString>

#include <stdexcept>
#include <string>

namespace vt {

// Where the program carries the page template RES_MAPCODE.
inline constexpr char kMapTemplateResource[] = ":/map/RES_MAPCODE";

// Raised with "Cannot Find Resources" when the template cannot be read.
class MapTemplateError : public std::runtime_error {
public:
    MapTemplateError();
};

// The template's text, each line ended by CR LF, the last one too.
std::string LoadMapTemplate(const QString& resource = QString::fromLatin1(kMapTemplateResource));

} // namespace vt
