#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

// A new, empty folder of its own under the tests' temporary directory.
inline std::filesystem::path makeTestFolder(const std::string& name)
{
    std::string pattern = testing::TempDir() + "velotrace-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder from " + pattern);
    return pattern;
}
