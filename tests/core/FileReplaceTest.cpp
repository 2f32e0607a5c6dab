/*
 * Replaces the contents of files in a folder made for each test and checks what has to stay:
 * owner, group, mode, ACL and attributes, or the old bytes after a refusal. The helpers read these
 * from the file system, apart from the code under test. Cases with other owners need root and are
 * skipped without it; one forks a child that gives up root and reports through a pipe. The shell
 * command is run as a whole and judged by its exit code and error text.
 */
#include "CoordinateExport.h"
#include "FileReplace.h"
#include "HeadlessCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <sys/acl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// A file that cannot be opened reads as an empty string, so a missing file fails the comparisons
// with "old" and "new".
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary and closes at the end of the statement, so the bytes are written out
// before the next call looks at the file.
void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct stat statOf(const fs::path& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

std::string aclText(const fs::path& path)
{
    acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    char* text = acl ? acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE) : nullptr;
    const std::string result = text ? text : "<none>";
    acl_free(text);
    acl_free(acl);
    return result;
}

class FileReplace : public testing::Test {
protected:
    void SetUp() override { dir_ = makeTestFolder("replace"); }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// What an export over a file may not change: who owns it, its mode, its ACL
// and its attributes. Owners other than the process's own need root.
TEST_F(FileReplace, TheNewFileKeepsWhatTheOldOneWas)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving files to other owners needs root";
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* acl;       // none when null
        const char* attribute; // user.note, none when null
    } cases[] = {
        {"another owner and group", kNobody, kNogroup, 0640, nullptr, nullptr},
        {"a set-group-ID group file", 0, kNogroup, 02664, nullptr, nullptr},
        {"an ACL", 0, 0, 0660, "u::rw-,u:nobody:rw-,g::r--,m::rw-,o::---", nullptr},
        {"an extended attribute", kNobody, 0, 0604, nullptr, "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "ride.csv";
        writeBytes(file, "old");
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        if (c.acl) {
            acl_t acl = acl_from_text(c.acl);
            ASSERT_EQ(acl_set_file(file.c_str(), ACL_TYPE_ACCESS, acl), 0);
            acl_free(acl);
        }
        if (c.attribute)
            ASSERT_EQ(::setxattr(file.c_str(), "user.note", c.attribute, std::strlen(c.attribute), 0), 0);
        // Set last, because chown can clear set-ID bits. On a file with an ACL the group bits set
        // the mask: 0660 gives m::rw-, which the case's ACL already has.
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        // Taken from the file and not from the case, so that cases without an ACL are compared
        // too.
        const std::string acl = aclText(file);

        ASSERT_EQ(vt::replaceFileContents(file.string(), "new"), 0);
        EXPECT_EQ(readBytes(file), "new");
        const struct stat after = statOf(file);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(aclText(file), acl);
        // One byte less than the buffer is offered, so the value stays terminated; a missing
        // attribute returns -1 and leaves "".
        char value[16] = {};
        EXPECT_EQ(::getxattr(file.c_str(), "user.note", value, sizeof value - 1), c.attribute ? ssize_t(std::strlen(c.attribute)) : -1);
        EXPECT_STREQ(value, c.attribute ? c.attribute : "");
        fs::remove(file);
    }
    // Each case removed its file, so anything still here was left behind by a replacement.
    EXPECT_TRUE(fs::is_empty(dir_));
}

// A folder's default ACL would give every new file an ACL; the new file
// keeps the old one's having none.
TEST_F(FileReplace, AnAclTheFolderWouldGiveIsNotAdded)
{
    const fs::path file = dir_ / "ride.csv";
    // Written before the folder gets its default ACL; otherwise the old file would have inherited
    // one.
    writeBytes(file, "old");
    ::chmod(file.c_str(), 0644);
    acl_t folderDefault = acl_from_text("u::rwx,u:nobody:rwx,g::r-x,m::rwx,o::r-x");
    ASSERT_EQ(acl_set_file(dir_.c_str(), ACL_TYPE_DEFAULT, folderDefault), 0);
    acl_free(folderDefault);
    ASSERT_EQ(vt::replaceFileContents(file.string(), "new"), 0);
    EXPECT_EQ(aclText(file), "u::rw-,g::r--,o::r--");
    EXPECT_EQ(statOf(file).st_mode & 07777, 0644u);
}

// Each refusal leaves every name of the file with its old bytes.
TEST_F(FileReplace, WhatCannotBeKeptIsRefused)
{
    const fs::path file = dir_ / "ride.csv";
    writeBytes(file, "old");

    fs::create_hard_link(file, dir_ / "other-name.csv");
    EXPECT_EQ(vt::replaceFileContents(file.string(), "new"), vt::kOtherHardLinks);
    EXPECT_EQ(vt::fileErrorText(vt::kOtherHardLinks), "it has other hard links, which a new file would split");
    // Both names share one file, so bytes written in place would show up here as "new".
    EXPECT_EQ(readBytes(dir_ / "other-name.csv"), "old");
    // The second link has to go, so that being read-only is the reason left to refuse.
    fs::remove(dir_ / "other-name.csv");

    // Root may write any file, but one made read-only is meant to stay.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(vt::replaceFileContents(file.string(), "new"), vt::kReadOnly);
    EXPECT_EQ(vt::fileErrorText(vt::kReadOnly), "File access denied");
    EXPECT_EQ(vt::saveFailureName(vt::kReadOnly), nullptr); // the window then shows the reason below
    EXPECT_EQ(vt::replaceFailureText(vt::kReadOnly), "it is read-only");
    EXPECT_EQ(readBytes(file), "old");
    EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "ride.csv");
}

// A user who owns the file but not its group cannot give a new file that group.
TEST_F(FileReplace, AnOwnerThatCannotBeKeptIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "running as another user needs root";
    const fs::path file = dir_ / "ride.csv";
    writeBytes(file, "old");
    // The child will own the file and may write it, but it is not in group 0 and cannot give a new
    // file that group.
    ASSERT_EQ(::chown(file.c_str(), kNobody, 0), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    // Lets the child create files in the folder, so that the group is what stops it.
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);

    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Giving up root cannot be undone, so a child does it. It leaves by _exit and runs neither
    // TearDown nor the remaining tests.
    if (child == 0) {
        // Stays -1 if giving up root fails; the replacement is then not tried at all.
        int code = -1;
        // Groups go first and the user last: after setuid the process has no right to change its
        // groups.
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0)
            code = vt::replaceFileContents(file.string(), "new");
        (void)!::write(result[1], &code, sizeof code);
        ::_exit(0);
    }
    int code = 0;
    EXPECT_EQ(::read(result[0], &code, sizeof code), ssize_t(sizeof code));
    ::waitpid(child, nullptr, 0);
    ::close(result[0]);
    ::close(result[1]);
    EXPECT_EQ(code, vt::kOwnerNotKept);
    EXPECT_EQ(vt::replaceFailureText(code), "its owner and group cannot be kept: this user may not give them to a new file");
    EXPECT_EQ(readBytes(file), "old");
    EXPECT_EQ(statOf(file).st_gid, 0u);
    EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "ride.csv");
}

// The shell command's export says in words why it wrote nothing.
TEST_F(FileReplace, TheShellCommandSaysWhyInWords)
{
    const fs::path pipe = dir_ / "pipe.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const fs::path linked = dir_ / "linked.csv";
    writeBytes(linked, "old");
    fs::create_hard_link(linked, dir_ / "other-name.csv");
    const struct {
        fs::path target;
        const char* reason;
    } cases[] = {
        {pipe, "it is a pipe that no program reads"}, // was "I/O error 6"
        {linked, "it has other hard links, which a new file would split"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(vt::runHeadless({"--export-csv", c.target.string(), VT_TEST_DATA "/export-single.kml"}, out, err), 2);
        // The whole error text is compared, so the command may print nothing besides this line.
        EXPECT_EQ(err.str(), "velotrace: nothing exported to " + c.target.string() + ": " + c.reason + "\n");
    }
    EXPECT_EQ(readBytes(dir_ / "other-name.csv"), "old");
}

} // namespace
