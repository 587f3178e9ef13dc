// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the velmora-props program itself, as a person editing the property file would.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

// Starts the built velmora-props binary as a child process for each case and compares its exit
// status, stdout and stderr with exact text. The fixture writes one small property file into a
// temporary directory; a test uses it or overwrites it, hands its path to RunTool and checks the
// Outcome that comes back. Across the cases, status 0 goes with a printed answer, 1 with an
// element that is not there, and 2 with an unreadable file or a malformed command line. The
// variable declared here is passed to posix_spawn, so the child runs in the test's own
// environment.
extern char** environ;

namespace {

// The status stays -1 when the program did not start or was ended by a signal. A normal exit gives
// 0 to 255, so -1 cannot pass for an expected status.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Output goes to files rather than pipes. A child that prints megabytes, as in DeepFilePrints,
// would block on a full pipe while this function sits in waitpid.
Outcome RunTool(const std::vector<std::string>& args) {
  test::TempDir dir;
  const std::string outPath = (dir / "out").string();
  const std::string errPath = (dir / "err").string();
  const std::string program = std::string(VELMORA_BINARY_DIR) + "/velmora-props";
  // argv holds pointers into program and args, not copies, so neither may change or go away before
  // the spawn. The program's path comes first as argv[0], and the null pushed last ends the list.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  Outcome outcome;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number. With no child there is nothing to wait for, and
  // ADD_FAILURE is used because an ASSERT macro cannot leave a function that returns a value.
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return outcome;
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  outcome.out = test::ReadFile(outPath);
  outcome.err = test::ReadFile(errPath);
  return outcome;
}

class PropsTool : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(file_,
                    "<?xml version=\"1.0\"?>\n"
                    "<Properties>\n"
                    "  <StartScreen>\n"
                    "    <GUIButton Name=\"More\" Width=\"64\" Scale=\"0.1\" ImageFName=\"more.png\"/>\n"
                    "  </StartScreen>\n"
                    "</Properties>\n");
  }
  std::string File() const { return file_.string(); }

  test::TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  std::filesystem::path file_ = dir_ / "properties.xml";
};

TEST_F(PropsTool, PrintsTheTreeAsJson) {
  const Outcome outcome = RunTool({File()});
  EXPECT_EQ(outcome.status, 0);
  // Attributes come out in key order, not file order: the file has Width, Scale, ImageFName. The
  // element's own Name is held apart from them and prints as an empty string where the file gives
  // none.
  EXPECT_EQ(outcome.out,
            "{\"name\":\"Properties\",\"Name\":\"\",\"attributes\":{},\"children\":["
            "{\"name\":\"StartScreen\",\"Name\":\"\",\"attributes\":{},\"children\":["
            "{\"name\":\"GUIButton\",\"Name\":\"More\",\"attributes\":"
            "{\"ImageFName\":\"more.png\",\"Scale\":\"0.1\",\"Width\":\"64\"},\"children\":[]}]}]}\n");
  EXPECT_EQ(outcome.err, "");
}

TEST_F(PropsTool, EscapesEveryByteLosslesslyAndOrdersKeysByByte) {
  test::WriteFile(file_, "<Properties><E\x01 \xC3\xA9=\"\x7F\" a='q\"b' B=\"C:\\x\"/></Properties>");
  const Outcome outcome = RunTool({File()});
  EXPECT_EQ(outcome.status, 0);
  // Bytes outside printable ASCII are escaped one by one, so the two-byte character C3 A9 becomes
  // two escapes. Keys sort as unsigned bytes: B (42), a (61), then C3; compared as signed char, C3
  // would come first.
  EXPECT_EQ(outcome.out,
            "{\"name\":\"Properties\",\"Name\":\"\",\"attributes\":{},\"children\":["
            "{\"name\":\"E\\u0001\",\"Name\":\"\",\"attributes\":"
            "{\"B\":\"C:\\\\x\",\"a\":\"q\\\"b\",\"\\u00c3\\u00a9\":\"\\u007f\"},\"children\":[]}]}\n");
}

TEST_F(PropsTool, StepsMoveToAChild) {
  // A step is an element name, a colon and a Name. StartScreen has no Name, so its step ends at
  // the colon.
  const Outcome outcome = RunTool({File(), "StartScreen:", "GUIButton:More"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "{\"name\":\"GUIButton\",\"Name\":\"More\",\"attributes\":"
            "{\"ImageFName\":\"more.png\",\"Scale\":\"0.1\",\"Width\":\"64\"},\"children\":[]}\n");
}

TEST_F(PropsTool, FailedStepNamesTheElement) {
  // The second list adds a query, and the failed step must still stop the run before anything is
  // printed. The last one asks the root for a grandchild: a step looks at direct children, so
  // GUIButton is not found without StartScreen.
  for (const std::vector<std::string>& steps :
       {std::vector<std::string>{"StartScreen:", "GUIButton:Less"}, {"StartScreen:", "GUIButton:Less", "--int", "Width"},
        {"GUIButton:More"}}) {
    std::vector<std::string> args{File()};
    args.insert(args.end(), steps.begin(), steps.end());
    const Outcome outcome = RunTool(args);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "no element " + (steps.size() == 1 ? steps[0] : steps[1]) + "\n");
  }
}

TEST_F(PropsTool, QueriesPrintOneLine) {
  struct Case {
    std::string option;
    std::string key;
    std::string out;
  };
  // An absent key reads as an empty string or 0 with status 0, so --has is what tells absent from
  // empty. Name can be read with --string, yet --has denies it because it is not among the
  // attributes. The float shows nine significant digits of the single-precision value nearest 0.1.
  const std::vector<Case> cases = {
      {"--string", "ImageFName", "\"more.png\"\n"}, {"--string", "Name", "\"More\"\n"},
      {"--string", "Absent", "\"\"\n"},             {"--int", "Width", "64\n"},
      {"--int", "Absent", "0\n"},                   {"--float", "Scale", "0.100000001\n"},
      {"--float", "Width", "64\n"},                 {"--has", "Width", "true\n"},
      {"--has", "Name", "false\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunTool({File(), "StartScreen:", "GUIButton:More", c.option, c.key});
    EXPECT_EQ(outcome.status, 0) << c.option << " " << c.key;
    EXPECT_EQ(outcome.out, c.out) << c.option << " " << c.key;
  }
}

TEST_F(PropsTool, AFileThatCannotBeReadIsNamedWithStatus2) {
  // A directory exists but cannot be read as a file, so it has to fail in the same way as an
  // absent path.
  std::filesystem::create_directory(dir_ / "folder.xml");
  for (const std::string name : {"absent.xml", "folder.xml"}) {
    const std::string path = (dir_ / name).string();
    const Outcome outcome = RunTool({path});
    EXPECT_EQ(outcome.status, 2) << name;
    EXPECT_EQ(outcome.out, "") << name;
    // rfind with position 0 matches at the start only, which makes this a prefix test. The reason
    // after the last colon is left open.
    EXPECT_EQ(outcome.err.rfind("velmora-props: cannot read " + path + ": ", 0), 0u) << outcome.err;
  }
}

TEST_F(PropsTool, FileWithoutRootPrintsNull) {
  // A Properties element that carries a Name does not count as the root. Printing the tree then
  // gives null and succeeds, while a query has no element to ask and exits with 1.
  test::WriteFile(file_, "<Properties Name=\"x\"/>");
  const Outcome named = RunTool({File()});
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.out, "null\n");
  const Outcome query = RunTool({File(), "--int", "Width"});
  EXPECT_EQ(query.status, 1);
  EXPECT_EQ(query.out, "");
}

TEST_F(PropsTool, UsageErrors) {
  // The accepted shape is a file, then steps, then at most one option with its key. The cases
  // leave out the file or the key, use an unknown option or a step without a colon, or put
  // something after the query.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--int", "Width"},
      {File(), "--int"},
      {File(), "--bogus", "Width"},
      {File(), "NoColon"},
      {File(), "--int", "Width", "Extra"},
      {File(), "--int", "Width", "StartScreen:"},
      {File(), "--int", "Width", "--has", "Width"},
  };
  for (const std::vector<std::string>& args : cases) {
    const Outcome outcome = RunTool(args);
    EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind("usage: velmora-props FILE", 0), 0u) << outcome.err;
  }
}

TEST_F(PropsTool, DeepFilePrints) {
  // Code that recursed once per level could run out of stack at this depth. The elements are left
  // unclosed on purpose, and the tool must still print the whole tree.
  constexpr int kDepth = 100'000;
  std::string bytes = "<Properties>";
  for (int i = 0; i < kDepth; ++i) bytes += "<E>";
  test::WriteFile(file_, bytes);
  const Outcome outcome = RunTool({File()});
  EXPECT_EQ(outcome.status, 0);
  const std::string element = "{\"name\":\"E\",\"Name\":\"\",\"attributes\":{},\"children\":[";
  std::string expected = "{\"name\":\"Properties\",\"Name\":\"\",\"attributes\":{},\"children\":[";
  for (int i = 0; i < kDepth; ++i) expected += element;
  // Runs one time more than the loop above, because Properties needs its closing brackets too.
  // Each level adds 52 bytes, so the expected text is about 5.2 MB.
  for (int i = 0; i <= kDepth; ++i) expected += "]}";
  EXPECT_EQ(outcome.out, expected + "\n");
}

}  // namespace
