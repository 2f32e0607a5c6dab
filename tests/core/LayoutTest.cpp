// The folders' libraries depend only on those the README lists above them:
// by the include lines of their sources and by their CMake links.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(VT_TEST_DATA) / ".." / "..";
const std::regex kLibrary("add_library\\((vt_[a-z0-9]+)");
const std::regex kInclude("#include \"([^\"]+)\"");
const std::regex kLinks("target_link_libraries\\([^)]*\\)");
const std::regex kLinked("\\bvt_[a-z0-9]+");

std::string readAll(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The src folders in the order of the README's layout section, lowest first.
std::vector<std::string> listedFolders()
{
    std::vector<std::string> folders;
    std::istringstream readme(readAll(kRoot / "README.md"));
    bool inLayout = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("## "))
            inLayout = line == "## Layout";
        std::smatch match;
        if (inLayout && std::regex_search(line, match, std::regex("^src/([a-z0-9]+)/")))
            folders.push_back(match[1]);
    }
    return folders;
}

TEST(Layout, EveryLibraryUsesOnlyTheFoldersListedAboveIt)
{
    const std::vector<std::string> folders = listedFolders();
    ASSERT_FALSE(folders.empty());
    // A folder moved or renamed leaves no line behind.
    for (const std::string& folder : folders)
        EXPECT_TRUE(fs::is_directory(kRoot / "src" / folder)) << "the README lists src/" << folder << ", which is gone";
    const auto rank = [&](const std::string& folder) {
        return std::find(folders.begin(), folders.end(), folder) - folders.begin();
    };
    std::map<std::string, std::string> folderOfHeader;
    std::map<std::string, std::string> folderOfLibrary;
    for (const auto& folder : fs::directory_iterator(kRoot / "src")) {
        const std::string name = folder.path().filename().string();
        EXPECT_LT(rank(name), std::ptrdiff_t(folders.size())) << "src/" << name << " is not in the README's layout";
        for (const auto& file : fs::directory_iterator(folder))
            if (file.path().extension() == ".h")
                folderOfHeader[file.path().filename().string()] = name;
        const std::string cmake = readAll(folder.path() / "CMakeLists.txt");
        for (std::sregex_iterator it(cmake.begin(), cmake.end(), kLibrary), end; it != end; ++it)
            folderOfLibrary[(*it)[1]] = name;
    }
    for (const auto& folder : fs::directory_iterator(kRoot / "src")) {
        const std::string name = folder.path().filename().string();
        for (const auto& file : fs::directory_iterator(folder)) {
            const std::string text = readAll(file.path());
            for (std::sregex_iterator it(text.begin(), text.end(), kInclude), end; it != end; ++it) {
                const auto header = folderOfHeader.find((*it)[1]);
                if (header != folderOfHeader.end())
                    EXPECT_LE(rank(header->second), rank(name))
                        << file.path().filename() << " in src/" << name << " includes " << (*it)[1] << " of src/" << header->second;
            }
        }
        const std::string cmake = readAll(folder.path() / "CMakeLists.txt");
        for (std::sregex_iterator it(cmake.begin(), cmake.end(), kLinks), end; it != end; ++it) {
            const std::string links = (*it)[0];
            for (std::sregex_iterator lib(links.begin(), links.end(), kLinked), none; lib != none; ++lib) {
                const auto library = folderOfLibrary.find((*lib)[0]);
                ASSERT_NE(library, folderOfLibrary.end()) << (*lib)[0];
                EXPECT_LE(rank(library->second), rank(name)) << "src/" << name << " links " << (*lib)[0];
            }
        }
    }
}

} // namespace
