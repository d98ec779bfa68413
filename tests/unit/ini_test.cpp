// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/launch/shell.h"
#include "support/test_support.h"

namespace {

std::string writeTemp(const std::string& name, const std::string& content) {
    std::string path = testsupport::makeTempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

bool isValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        std::size_t length = c < 0x80             ? 1
                             : (c & 0xE0) == 0xC0 ? 2
                             : (c & 0xF0) == 0xE0 ? 3
                             : (c & 0xF8) == 0xF0 ? 4
                                                  : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

struct LookupCase {
    const char* section;
    const char* key;
    const char* expected;
};

TEST(IniRead, LookupRulesOnAClassicFile) {
    const std::string path = testsupport::fixturePath("ini/classic.ini");
    const LookupCase cases[] = {
        {"kaln", "kaln", "https://example.org/a b ; not a comment"},  // ';' inside a value is no comment
        {"kaln", "url", "https://example.org/?a=1;b=2#frag"},
        {"kaln", "equals", "a=b=c"},  // split at the first '=' only
        {"kaln", "empty", ""},
        {"kaln", "spaced", "padded value"},
        {"kaln", "dq", "quoted value"},
        {"kaln", "sq", "single"},
        {"kaln", "mixed", "\"not matched'"},  // quotes that do not match stay
        {"kaln", "lonequote", "\""},
        {"kaln", "inner", "a \"b\" c"},
        {"KALN", "upper", "Case"},  // section and key without regard to case
        {"kaln", "UPPER", "Case"},
        {"kaln", "dup", "first"},            // the first occurrence wins
        {"kaln", "indented", "yes"},         // an indented line is a key of its own, not a continuation
        {"other section", "kaln", "other"},  // spaces inside the brackets do not count
        {"kaln", "late", ""},                // only the first section of a name is searched
        {"kaln", "missing", ""},
        {"nosuch", "kaln", ""},
        {"kaln", "no equals sign here", ""},
        {"kaln", "orphan", ""},  // a key before every section belongs to none
        {"", "kaln", ""},
        {"kaln", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.section + "] " + c.key);
        EXPECT_EQ(platform::readIniValue(path, c.section, c.key), c.expected);
    }
}

TEST(IniRead, MissingOrUnreadableFilesGiveEmptyText) {
    const std::string dir = testsupport::makeTempDir();
    EXPECT_EQ(platform::readIniValue(dir + "/no-such.dat", "kaln", "kaln"), "");
    EXPECT_EQ(platform::readIniValue(dir, "kaln", "kaln"), "");  // a directory
    EXPECT_EQ(platform::readIniValue(writeTemp("empty.dat", ""), "kaln", "kaln"), "");
    EXPECT_EQ(platform::readIniValue("", "kaln", "kaln"), "");
}

TEST(IniRead, LineEndingsAndByteOrderMark) {
    EXPECT_EQ(platform::readIniValue(writeTemp("crlf.dat", "[kaln]\r\nkaln=https://a.example/\r\nx=1\r\n"),
                                     "kaln", "kaln"),
              "https://a.example/");
    EXPECT_EQ(platform::readIniValue(writeTemp("bom.dat", "\xEF\xBB\xBF[kaln]\nkaln=b\n"), "kaln", "kaln"),
              "b");
    EXPECT_EQ(platform::readIniValue(writeTemp("noeol.dat", "[kaln]\nkaln=last"), "kaln", "kaln"), "last");
}

TEST(IniRead, LongValuesAreCutNotDropped) {
    const std::string a20000(20000, 'a');
    std::string twoByte;  // "é" is two bytes: a cut at 10239 bytes would split one
    for (int i = 0; i < 6000; ++i) twoByte += "\xC3\xA9";
    // Past inih's own line length an '=' used to come back as a key of its own.
    const std::string withEquals = std::string(300, 'b') + "=tail";

    const std::string path =
        writeTemp("long.dat", "[kaln]\nlong=" + a20000 + "\nquoted=\"" + a20000 + "\"\nutf8=" + twoByte +
                                  "\nequals=" + withEquals + "\n" + std::string(300, 'k') +
                                  "=long key\nafter=still read\n");

    EXPECT_EQ(platform::readIniValue(path, "kaln", "long"), std::string(10239, 'a'));
    EXPECT_EQ(platform::readIniValue(path, "kaln", "quoted"), std::string(10239, 'a'));

    std::string utf8 = platform::readIniValue(path, "kaln", "utf8");
    EXPECT_EQ(utf8.size(), 10238u);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8, twoByte.substr(0, 10238));

    EXPECT_EQ(platform::readIniValue(path, "kaln", "equals"), withEquals);
    // inih alone reads 199 bytes of that line ("equals=" and 192 b's) and then the rest as "b...b=tail".
    EXPECT_EQ(platform::readIniValue(path, "kaln", std::string(108, 'b')), "");
    EXPECT_EQ(platform::readIniValue(path, "kaln", "after"), "still read");
}

// The web-link file holds one short value; a file of megabytes is read only as far as its first 64 KB,
// so a key beyond that is not found, and one before it still is.
TEST(IniRead, OnlyTheFirst64KBAreRead) {
    std::string filler;
    for (int i = 0; filler.size() < 4 * 1024 * 1024; ++i) filler += "filler" + std::to_string(i) + "=x\n";
    const std::string path =
        writeTemp("big.dat", "[kaln]\nkaln=http://early.example/\n" + filler + "late=http://late.example/\n");
    EXPECT_EQ(platform::readIniValue(path, "kaln", "kaln"), "http://early.example/");
    EXPECT_EQ(platform::readIniValue(path, "kaln", "late"), "");
    EXPECT_EQ(platform::readIniValue(path, "kaln", "filler100"), "x");

    // A key line cut by the 64 KB boundary is read as far as the boundary.
    const std::string head = "[kaln]\n" + std::string(64 * 1024 - 7 - 13, ';') + "\n";
    const std::string cut = writeTemp("cut.dat", head + "kaln=abcdefghijklmnop\n");
    EXPECT_EQ(platform::readIniValue(cut, "kaln", "kaln"), "abcdefg");
}

TEST(IniRead, ExactlyTheLimitIsKept) {
    const std::string exact(10239, 'z');
    const std::string path = writeTemp("exact.dat", "[kaln]\nkaln=" + exact + "\n");
    EXPECT_EQ(platform::readIniValue(path, "kaln", "kaln"), exact);
}

}  // namespace
