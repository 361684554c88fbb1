// The resource compiler run as the build runs it, on small resource files
// of two languages.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const English = R"([STRS 130 Messages]
1 First = "One"
2 Second = "Two"

[STRS 201 PaletteLabels]
1 Crowning = "Crowning"
)";

// exitCode stays -1 unless the compiler exits normally. errors holds its standard error output,
// and header holds the generated header file.
struct Outcome {
    int exitCode = -1;
    std::string errors, header;
};

class RescompTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, which is why it is given a writable
        // buffer, and creates a new folder for each test.
        std::string pattern = ::testing::TempDir() + "rescompXXXXXX";
        // A failed ASSERT in SetUp skips the test body.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    // Removes the folder and everything the compiler wrote into it.
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        std::string path = folder + "/" + name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the compiler reads it.
        std::ofstream(path) << text;
        return path;
    }

    // Gives an empty string when the file cannot be opened, for example a header not written after
    // a failed run.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Compiles `own` (1252) with `other` as the other language.
    Outcome Compile(const std::string& own, const std::string& other) const
    {
        // The own text always goes to en.txt and the other to sl.txt. That is why every expected
        // message names one of these two files.
        std::string ownPath = Write("en.txt", own), otherPath = Write("sl.txt", other);
        // Every path is single-quoted for the shell. Standard error goes to errors.txt, while the
        // image goes to out.cpp and the header to ids.hpp, all inside the test's folder.
        std::string command = std::string("'") + RESCOMP_PATH + "' --codepage 1252 --symbol Image --out '" + folder +
                              "/out.cpp' --header '" + folder + "/ids.hpp' '" + ownPath + "' --other '" + otherPath +
                              "' 2>'" + folder + "/errors.txt'";
        Outcome run;
        int status = std::system(command.c_str());
        // std::system returns a wait status. A run ended by a signal has no exit code and counts
        // as -1.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.errors = Read(folder + "/errors.txt");
        run.header = Read(folder + "/ids.hpp");
        return run;
    }

    // Set by SetUp, before any call to Write or Compile.
    std::string folder;
};

TEST_F(RescompTest, HeaderNamesEveryListAndEntry)
{
    // The same text serves as both languages, so no cross-language check can fail.
    Outcome run = Compile(English, English);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Each list becomes a namespace holding its ListId and one RSStringId per entry, made of the
    // list id and the entry number.
    EXPECT_NE(run.header.find("namespace Messages {\nconstexpr GSResID ListId = 130;\n"
                              "constexpr RSStringId First{130, 1};\nconstexpr RSStringId Second{130, 2};\n"),
              std::string::npos)
        << run.header;
    EXPECT_NE(run.header.find("namespace PaletteLabels {\nconstexpr GSResID ListId = 201;\n"
                              "constexpr RSStringId Crowning{201, 1};\n"),
              std::string::npos)
        << run.header;
}

// The Slovenian version below keeps the same ids, item numbers, names, types and popup entry
// counts. It changes only the title, the rectangle, the item positions and the texts.
const char* const EnglishDialog = R"([DLOG 32510 LockedLayers]
title = "Warning"
rect = 40 40 400 150
1 Yes = button 210 115 80 24 "Yes"
2 No = button 300 115 80 24 "No"
3 Kinds = popup 10 10 100 20 "Bar" "Mesh"
)";

const char* const SlovenianDialog = R"([DLOG 32510 LockedLayers]
title = "Opozorilo"
rect = 40 40 420 150
1 Yes = button 230 115 80 24 "Da"
2 No = button 320 115 80 24 "Ne"
3 Kinds = popup 10 10 100 20 "Palica" "Mreža"
)";

// The Slovenian alert below matches it in id, names and buttons and differs only in its texts.
const char* const EnglishAlert = R"([ALRT 32520 AdditionalLayer]
title = "Reinforce"
text = "More?"
detail = "They go over each other."
1 Finish = button "No, finish"
2 More = button "More"
)";

const char* const SlovenianAlert = R"([ALRT 32520 AdditionalLayer]
title = "Armiranje"
text = "Še?"
detail = "Ena nad drugo."
1 Finish = button "Ne, zaključi"
2 More = button "Še"
)";

// Record 32600 has no name, so it must appear in the image but not in the header.
const char* const NamedIcons = R"([DATA ICON 32620 CreateCrowning]
hex = 01 02
[DATA ICON 32600]
hex = 03
[DATA ICON 32630 EditCrowning]
hex = 04
)";

// records holds substrings expected in out.cpp. Each is the opening of a record entry: a hex type
// code followed by the id.
struct NamingCase {
    const char* name;
    const char* own;
    const char* other;
    const char* header;                // what the header says, in one piece
    const char* absent;                // what it does not say, or null
    std::vector<const char*> records;  // the image's records, by type code and id
};

class RescompNamingTest : public RescompTest, public ::testing::WithParamInterface<NamingCase> {};

// Each resource the code takes by name is in the header under that name,
// and in the image as a record of its id.
TEST_P(RescompNamingTest, HeaderNamesItAndTheImageHoldsIt)
{
    const NamingCase& c = GetParam();
    Outcome run = Compile(c.own, c.other);
    // The errors are printed on failure to show why the compiler refused.
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.header.find(c.header), std::string::npos) << run.header;
    // Only namedDataRecords sets absent, to prove the unnamed record is left out of the header.
    if (c.absent != nullptr) {
        EXPECT_EQ(run.header.find(c.absent), std::string::npos) << run.header;
    }
    const std::string image = Read(folder + "/out.cpp");
    for (const char* record : c.records)
        EXPECT_NE(image.find(record), std::string::npos) << record;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RescompNamingTest,
    ::testing::Values(
        // Texts and rectangles are each language's own; the items are shared.
        NamingCase{"dialogAndItems", EnglishDialog, SlovenianDialog,
                   "namespace LockedLayers {\nconstexpr Int16 DialogId = 32510;\n"
                   "constexpr Int16 Yes = 1;\nconstexpr Int16 No = 2;\nconstexpr Int16 Kinds = 3;\n",
                   nullptr, {"{0x444c4754u, 32510, "}},
        // An alert becomes an 'ALRT' record; the header names it and its buttons.
        NamingCase{"alertAndButtons", EnglishAlert, SlovenianAlert,
                   "namespace ResAlert {\n\nnamespace AdditionalLayer {\nconstexpr Int16 AlertId = 32520;\n"
                   "constexpr Int16 Finish = 1;\nconstexpr Int16 More = 2;\n",
                   nullptr, {"{0x414c5254u, 32520, "}},
        // A named data record is in the header under its type; one without
        // a name is only in the image, as every record is.
        NamingCase{"namedDataRecords", NamedIcons, NamedIcons,
                   "namespace ResIcon {\nconstexpr GSResID CreateCrowning = 32620;\n"
                   "constexpr GSResID EditCrowning = 32630;\n}  // namespace ResIcon\n",
                   "32600", {"{0x49434f4eu, 32620, ", "{0x49434f4eu, 32600, ", "{0x49434f4eu, 32630, "}}),
    [](const ::testing::TestParamInfo<NamingCase>& info) { return std::string(info.param.name); });

// A detail text of 255 bytes: one more than a string holds.
const std::string LongDetailAlert =
    "[ALRT 5 A]\ntitle = \"T\"\ntext = \"t\"\ndetail = \"" + std::string(255, 'x') + "\"\n1 Ok = button \"OK\"\n";

// message holds the start of an error line. Messages that end at "at " are cut there because a
// location in the other file follows.
struct RefusalCase {
    const char* name;
    const char* own;
    const char* other;
    const char* message;  // what the error names, file and line first
};

// Reuses RescompTest's per-test folder and Compile.
class RescompRefusalTest : public RescompTest, public ::testing::WithParamInterface<RefusalCase> {};

// Whatever one language lacks, or names otherwise, fails the build in
// both directions, naming where the entry stands.
TEST_P(RescompRefusalTest, FailsNamingTheEntry)
{
    const RefusalCase& c = GetParam();
    Outcome run = Compile(c.own, c.other);
    // The exit code must be exactly 1, not just non-zero.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RescompRefusalTest,
    ::testing::Values(
        RefusalCase{"otherLacksAnEntry", English,
                    "[STRS 130 Messages]\n1 First = \"Ena\"\n[STRS 201 PaletteLabels]\n1 Crowning = \"Venec\"\n",
                    "en.txt:3: error: string 130/2 (Second) is missing in the other language"},
        RefusalCase{"ownLacksAnEntry",
                    "[STRS 130 Messages]\n1 First = \"One\"\n[STRS 201 PaletteLabels]\n1 Crowning = \"Crowning\"\n",
                    English, "sl.txt:3: error: string 130/2 (Second) is missing in the other language"},
        RefusalCase{"otherLacksAList", English, "[STRS 130 Messages]\n1 First = \"Ena\"\n2 Second = \"Dve\"\n",
                    "en.txt:5: error: list 201 (PaletteLabels) is missing in the other language"},
        RefusalCase{"entryNamedOtherwise", English,
                    "[STRS 130 Messages]\n1 First = \"Ena\"\n2 Other = \"Dve\"\n[STRS 201 PaletteLabels]\n"
                    "1 Crowning = \"Venec\"\n",
                    "en.txt:3: error: string 130/2 is named 'Second' here and 'Other' at "},
        RefusalCase{"entryWithoutName", "[STRS 130 Messages]\n1 = \"One\"\n", "[STRS 130 Messages]\n1 = \"One\"\n",
                    "en.txt:2: error: string 130/1 needs a name"},
        RefusalCase{"listWithoutName", "[STRS 130]\n1 First = \"One\"\n", "[STRS 130]\n1 First = \"One\"\n",
                    "en.txt:1: error: STRS needs a list id and a list name"},
        RefusalCase{"nameTakenInTheList", "[STRS 130 Messages]\n1 First = \"One\"\n2 First = \"Two\"\n",
                    "[STRS 130 Messages]\n1 First = \"One\"\n2 First = \"Two\"\n",
                    "en.txt:3: error: string 130/2: name 'First' is taken at "},
        RefusalCase{"otherLacksADialog", EnglishDialog, "",
                    "en.txt:1: error: dialog 32510 (LockedLayers) is missing in the other language"},
        RefusalCase{"otherLacksAnItem", EnglishDialog,
                    "[DLOG 32510 LockedLayers]\ntitle = \"W\"\nrect = 0 0 1 1\n1 Yes = button 1 1 1 1 \"Da\"\n"
                    "2 No = button 1 1 1 1 \"Ne\"\n",
                    "en.txt:6: error: dialog 32510 item 3 (Kinds) is missing in the other language"},
        RefusalCase{"itemOfAnotherType", EnglishDialog,
                    "[DLOG 32510 LockedLayers]\ntitle = \"W\"\nrect = 0 0 1 1\n1 Yes = button 1 1 1 1 \"Da\"\n"
                    "2 No = checkbox 1 1 1 1 \"Ne\"\n3 Kinds = popup 1 1 1 1 \"a\" \"b\"\n",
                    "en.txt:5: error: dialog 32510 item 2 is button 'No' here and checkbox 'No' at "},
        RefusalCase{"popUpWithOtherEntries", EnglishDialog,
                    "[DLOG 32510 LockedLayers]\ntitle = \"W\"\nrect = 0 0 1 1\n1 Yes = button 1 1 1 1 \"Da\"\n"
                    "2 No = button 1 1 1 1 \"Ne\"\n3 Kinds = popup 1 1 1 1 \"a\"\n",
                    "en.txt:6: error: dialog 32510 item 3 has 2 entries here and 1 at "},
        RefusalCase{"itemsWithAGap", "[DLOG 1 D]\ntitle = \"T\"\nrect = 0 0 1 1\n2 A = button 1 1 1 1\n", "",
                    "en.txt:4: error: item 2 of dialog 1: items are numbered 1, 2, ... in order (1 expected)"},
        RefusalCase{"unknownItemType", "[DLOG 1 D]\ntitle = \"T\"\nrect = 0 0 1 1\n1 A = slider 1 1 1 1\n", "",
                    "en.txt:4: error: item 1 of dialog 1: unknown item type 'slider'"},
        RefusalCase{"listViewWithText", "[DLOG 1 D]\ntitle = \"T\"\nrect = 0 0 1 1\n1 A = listview 1 1 1 1 \"x\"\n", "",
                    "en.txt:4: error: item 1 of dialog 1: a list view has no text"},
        RefusalCase{"badRectangle", "[DLOG 1 D]\ntitle = \"T\"\nrect = 0 0 1 1\n1 A = button 1 1 1 \"x\"\n", "",
                    "en.txt:4: error: a rectangle is four numbers"},
        RefusalCase{"noTitle", "[DLOG 1 D]\nrect = 0 0 1 1\n1 A = button 1 1 1 1\n", "",
                    "en.txt:1: error: dialog 1 has no title"},
        RefusalCase{"otherLacksAnAlert", EnglishAlert, "",
                    "en.txt:1: error: alert 32520 (AdditionalLayer) is missing in the other language"},
        RefusalCase{"alertButtonNamedOtherwise", EnglishAlert,
                    "[ALRT 32520 AdditionalLayer]\ntitle = \"T\"\ntext = \"t\"\ndetail = \"d\"\n"
                    "1 Finish = button \"a\"\n2 Again = button \"b\"\n",
                    "en.txt:6: error: alert 32520 button 2 is 'More' here and 'Again' at "},
        RefusalCase{"alertWithoutDetail", "[ALRT 5 A]\ntitle = \"T\"\ntext = \"t\"\n1 Ok = button \"OK\"\n", "",
                    "en.txt:1: error: alert 5 needs a title, a text and a detail"},
        RefusalCase{"alertWithFourButtons",
                    "[ALRT 5 A]\ntitle = \"T\"\ntext = \"t\"\ndetail = \"d\"\n1 A = button \"a\"\n"
                    "2 B = button \"b\"\n3 C = button \"c\"\n4 D = button \"d\"\n",
                    "", "en.txt:8: error: button 4 of alert 5: an alert has at most three buttons"},
        RefusalCase{"alertItemNotAButton",
                    "[ALRT 5 A]\ntitle = \"T\"\ntext = \"t\"\ndetail = \"d\"\n1 A = checkbox \"a\"\n", "",
                    "en.txt:5: error: button 1 of alert 5: an alert's items are buttons"},
        RefusalCase{"alertTextTooLong",
                    LongDetailAlert.c_str(), "",
                    "en.txt:4: error: the detail of alert 5 takes 255 bytes; at most 254 fit"},
        RefusalCase{"otherLacksADataName", NamedIcons,
                    "[DATA ICON 32620]\nhex = 01\n[DATA ICON 32630 EditCrowning]\nhex = 04\n",
                    "en.txt:1: error: DATA ICON 32620 (CreateCrowning) is missing in the other language"},
        RefusalCase{"dataNamedOtherwise", NamedIcons,
                    "[DATA ICON 32620 Crowning]\nhex = 01\n[DATA ICON 32630 EditCrowning]\nhex = 04\n",
                    "en.txt:1: error: DATA ICON 32620 is named 'CreateCrowning' here and 'Crowning' at "},
        RefusalCase{"dataNameTaken", "[DATA ICON 1 A]\nhex = 01\n[DATA ICON 2 A]\nhex = 02\n", "",
                    "en.txt:3: error: DATA ICON name 'A' is taken at "},
        RefusalCase{"dataNameOfATypeNotLetters", "[DATA IC0N 1 A]\nhex = 01\n", "",
                    "en.txt:1: error: only a DATA record whose type is four letters has a name"},
        RefusalCase{"dataWithMoreThanAName", "[DATA ICON 1 A B]\nhex = 01\n", "",
                    "en.txt:1: error: DATA takes a type, an id and at most a name"},
        RefusalCase{"textTheCodePageLacks",
                    "[DLOG 1 D]\ntitle = \"T\"\nrect = 0 0 1 1\n1 A = button 1 1 1 1 \"\xc4\x8d\"\n", "",
                    "en.txt:4: error: item 1 of dialog 1's text has a character that code page 1252 lacks"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
