#pragma once
#include <QLatin1String>

// The object with its design name, which language files and tests find it by.
template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}
