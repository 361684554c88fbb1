/*
 * Tests the reading of library container files. Each broken case is written to a temporary file,
 * and reading it must fail with an error that starts with "path:line:" and contains a given
 * reason. Paths that are not regular files must fail at once with "path: reason". Both shipped
 * containers must read into ten parts with the same ID length and part type, and the version pair
 * on nine of them. Temporary files stay on disk until the process exits, because later cases still
 * read them.
 */
#include "simhost/library/LibraryContainer.hpp"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Writes the text under a name that includes the process ID, then records the path. The first call
// registers one exit handler, which removes every recorded path.
std::string WriteTemp(const std::string& name, const std::string& text)
{
    // Named by the process: both hosts' tests, and a second build tree's,
    // run at the same time.
    std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
    std::ofstream(path) << text;
    // Static storage lets the capture-less exit lambda still reach the list once the tests have
    // finished.
    static std::vector<std::string> written;
    // The list is empty only on the first call, so the handler is registered exactly once however
    // many files are written.
    if (written.empty())
        std::atexit([] {
            for (const std::string& p : written)
                std::remove(p.c_str());
        });
    written.push_back(path);
    return path;
}

// name is both the file stem and the test's suffix, reason is a substring expected in the error,
// and line is the number expected in the "path:line:" prefix.
struct BrokenCase {
    const char* name;
    const char* text;
    const char* reason;
    int line;
};

class BrokenContainerTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContainerTest, IsRefusedNamingFileLineAndEntry)
{
    const BrokenCase& c = GetParam();
    std::string path = WriteTemp(std::string(c.name) + ".lcf", c.text);
    SimHost::LibraryContainer lib;
    std::string error;
    EXPECT_FALSE(SimHost::ReadLibraryContainer(path, lib, error));
    // For "noid", for example, the error must contain the path followed by ":2:", because the part
    // without an ID is on the second line of the text.
    EXPECT_NE(error.find(path + ":" + std::to_string(c.line) + ":"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// The name lambda turns each case's name into its test name, so names must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContainerTest,
    ::testing::Values(
        BrokenCase{"noid", "container \"x\"\npart rf_rebar 4\nend\n", "part 'rf_rebar' has no unique ID", 2},
        BrokenCase{"shape", "part rf_rebar \"{A}-{B}\" 4\n  matrix ironType 1 1 : 0\nend\n", "unknown shape 'matrix'", 2},
        BrokenCase{"values", "part p \"{A}-{B}\" 4\n  numbers a 1 2 : 1 2 3\nend\n", "more values than 2", 2},
        BrokenCase{"open", "part p \"{A}-{B}\" 4\n  number a 1\n", "not closed", 2},
        BrokenCase{"outside", "number a 1\n", "outside a part", 1}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// What is not a readable file is refused at once: a folder is no empty
// library, and a device or a pipe is not read forever.
TEST(LibraryContainerTest, WhatIsNoFileIsRefused)
{
    // A missing path, the temporary folder itself, and a device that never reaches end of file.
    // The expected prefix here has ": " and no line number.
    const std::pair<std::string, const char*> cases[] = {
        {"/nonexistent/x.lcf", "cannot read the library container"},
        {::testing::TempDir(), "not a library container: a folder"},
        {"/dev/zero", "not a library container: not a regular file"},
    };
    for (const auto& [path, reason] : cases) {
        SimHost::LibraryContainer lib;
        std::string error;
        EXPECT_FALSE(SimHost::ReadLibraryContainer(path, lib, error)) << path;
        EXPECT_NE(error.find(path + ": " + reason), std::string::npos) << error;
    }
}

// The shipped containers hold the ten parts, each with its full unique ID,
// and the version range on the nine named ones.
TEST(LibraryContainerTest, ShippedContainersHoldTheTenParts)
{
    // LIBRARY_DIR comes from the build; both language variants must pass the same checks.
    for (const char* file : {"Zolva_Reinforcement.lcf", "Zolva_Reinforcement_SLO.lcf"}) {
        SimHost::LibraryContainer lib;
        std::string error;
        ASSERT_TRUE(SimHost::ReadLibraryContainer(std::string(LIBRARY_DIR) + "/" + file, lib, error)) << error;
        ASSERT_EQ(lib.parts.size(), 10u) << file;
        std::set<std::string> withVersion;
        for (const auto& part : lib.parts) {
            EXPECT_EQ(part.uniqueId.size(), 77u) << part.name;
            EXPECT_EQ(part.partType, 4);
            const SimHost::GdlParam* minV = SimHost::FindParam(part.defaults, "minApiVersion");
            const SimHost::GdlParam* maxV = SimHost::FindParam(part.defaults, "maxApiVersion");
            // A part counts only when both parameters exist and both equal 350. Exactly nine parts
            // must qualify, and rf_complex must not be one of them.
            if (minV != nullptr && maxV != nullptr && minV->number == 350 && maxV->number == 350)
                withVersion.insert(part.name);
        }
        EXPECT_EQ(withVersion.size(), 9u);
        EXPECT_EQ(withVersion.count("rf_complex"), 0u);
    }
}

}  // namespace
