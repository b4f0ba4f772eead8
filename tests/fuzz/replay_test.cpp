// Replays the inputs kept in regressions/ (hand-made, and whatever the fuzzer found) and the seed
// images of kendo_tgacorpus through the same checks the fuzzer makes.
#include "tex_fixture.h"
#include "tga_check.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The loader's messages are thrown away; the checks say what went wrong.
std::string checkFile(const std::string& path, int* result) {
    const Bytes bytes = readFile(path);
    std::string wrong;
    captureStdout([&] { wrong = checkTgaLoad(path.c_str(), bytes.data(), bytes.size(), result); });
    return wrong;
}

int runCorpusTool(const std::string& args) {
    const std::string command = std::string("\"") + KENDO_TGACORPUS_TOOL + "\" " + args;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FuzzRegressions, EveryKeptInputGivesItsDefinedResult) {
    const std::vector<std::string> names = filesIn(KENDO_FUZZ_REGRESSIONS);
    ASSERT_FALSE(names.empty()) << "no inputs in " << KENDO_FUZZ_REGRESSIONS;
    for (const std::string& name : names) {
        int result = 99;
        EXPECT_EQ(checkFile(std::string(KENDO_FUZZ_REGRESSIONS) + "/" + name, &result), "") << name;
    }
}

class FuzzSeeds : public ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        ASSERT_EQ(runCorpusTool("\"" + dir + "\" >/dev/null"), 0);
    }
};

// The name of a seed states the loader's answer; a seed that drifted from it would start the
// fuzzer from the wrong place, or show the loader changed.
TEST_F(FuzzSeeds, EverySeedGivesTheAnswerItsNameStates) {
    const std::map<std::string, int> answers = {{"ok-", 1}, {"refused-", 0}, {"unread-", -1}};
    std::map<int, int> seen;
    std::map<Bytes, std::string> contents;
    for (const std::string& name : filesIn(dir)) {
        SCOPED_TRACE(name);
        const auto answer = std::find_if(answers.begin(), answers.end(), [&](const auto& a) {
            return name.rfind(a.first, 0) == 0;
        });
        ASSERT_NE(answer, answers.end()) << "name states no answer";
        const auto same = contents.emplace(readFile(file(name)), name);
        EXPECT_TRUE(same.second) << "same bytes as " << same.first->second;
        int result = 99;
        EXPECT_EQ(checkFile(file(name), &result), "");
        EXPECT_EQ(result, answer->second);
        ++seen[result];
    }
    for (const auto& a : answers)
        EXPECT_GE(seen[a.second], 5) << "few seeds answering " << a.second;
}

TEST_F(FuzzSeeds, AreTheSameFilesOnEveryRun) {
    const std::string again = dir + "/again";
    fs::create_directory(again);
    ASSERT_EQ(runCorpusTool("\"" + again + "\" >/dev/null"), 0);
    const std::vector<std::string> first = filesIn(dir), second = filesIn(again);
    EXPECT_EQ(first, second);
    for (const std::string& name : first)
        EXPECT_TRUE(readFile(file(name)) == readFile(again + "/" + name)) << name;
}

TEST(FuzzSeedsTool, RefusesAMissingOrUnwritableFolder) {
    EXPECT_EQ(runCorpusTool("2>/dev/null"), 2);
    EXPECT_EQ(runCorpusTool("/nonexistent/kendo/folder 2>/dev/null"), 1);
}

} // namespace
