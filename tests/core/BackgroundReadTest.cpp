// A file read on a thread of its own: the bytes as they come, and whether the
// file was what its size said when the read began.
#include "BackgroundRead.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <fstream>
#include <string>

namespace {

std::string bytesOf(std::size_t n)
{
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i)
        bytes.push_back(char('a' + i % 26));
    return bytes;
}

} // namespace

// A size that was taken before the file grew or shrank (here: given wrong)
// is told apart from a whole read, and bytes that never come are not waited for.
TEST(BackgroundRead, GivesTheBytesAsTheyComeAndTellsAFileThatChanged)
{
    const std::string path = (makeTestFolder("background-read") / "file").string();
    const std::string content = bytesOf(3 * (std::size_t(1) << 20) + 123); // more than one step
    std::ofstream(path, std::ios::binary) << content;
    const struct {
        const char* what;
        std::size_t size;
        bool whole;
    } cases[] = {
        {"its size", content.size(), true},
        {"grown since", content.size() - 10, false},
        {"shrunk since", content.size() + 10, false},
        {"empty", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vt::BackgroundRead read(::open(path.c_str(), O_RDONLY), c.size);
        const std::size_t readable = std::min(c.size, content.size());
        EXPECT_EQ(read.ready(c.size), readable);
        EXPECT_GE(read.ready(1), std::min<std::size_t>(1, readable));
        EXPECT_EQ(read.room().substr(0, readable), std::string_view(content).substr(0, readable));
        bool whole = !c.whole;
        EXPECT_EQ(read.finish(whole), 0);
        EXPECT_EQ(whole, c.whole);
    }
}
