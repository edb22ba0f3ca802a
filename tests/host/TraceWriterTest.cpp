/*
 * Checks the text of the trace's lines and how their writer treats its file. Most tests pass an
 * event to formatLine and either compare the exact text or read it back through the strict parse
 * helper, so they need no file. The last three open a writer on a real path, to see that lines can
 * be read at once, that the first failure is kept and that a bad path is reported. Frame, time and
 * event name lead each line, and secrets are masked by the field's name, not by its type.
 */
#include "host/TraceWriter.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/TempFolder.h"
#include "host/SecretField.h"

namespace host {
namespace {

using engine::TraceEvent;

// Reads one line more strictly than the library does by default: text after the value and repeated
// keys are both errors. A line with two "ev" keys therefore fails here instead of quietly giving
// one of them. The failure is only an EXPECT, so the caller goes on with whatever value was read.
Json::Value parse(const std::string& line) {
    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;
    builder["rejectDupKeys"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(reader->parse(line.data(), line.data() + line.size(), &value, &errors)) << line << "\n"
                                                                                        << errors;
    return value;
}

TEST(TraceWriter, LineStartsWithFrameTimeAndEventThenTypedFields) {
    TraceEvent e{"touch", {{"phase", "began"}, {"id", 3}, {"x", 540.5}, {"ok", true}}};
    // The whole text is compared, which also fixes the order of the fields and that numbers and
    // booleans stand without quotes.
    EXPECT_EQ(TraceWriter::formatLine(12, 0.2, e),
              R"({"frame":12,"t":0.2,"ev":"touch","phase":"began","id":3,"x":540.5,"ok":true})");
    EXPECT_EQ(TraceWriter::formatLine(0, 0, TraceEvent{"run_started", {}}),
              R"({"frame":0,"t":0,"ev":"run_started"})");
    // 1/60 is 0.01666..., written rounded to six decimals as 0.016667, while 0.2 above gets no
    // trailing zeros.
    EXPECT_EQ(TraceWriter::formatLine(1, 1.0 / 60, TraceEvent{"a", {}}),
              R"({"frame":1,"t":0.016667,"ev":"a"})");
}

TEST(TraceWriter, TextsAreEscapedSoEveryLineIsValidJson) {
    struct Case {
        std::string text;
        std::string json;  // the quoted form expected in the line
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"quote \" and \\ backslash", R"("quote \" and \\ backslash")"},
        {"line\nfeed\ttab\rcr", R"("line\nfeed\ttab\rcr")"},
        {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
        {"\x01\x1f\x7f\b\f", R"("\u0001\u001f\u007f\b\f")"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"bad \xFF byte", R"("bad \ufffd byte")"},
        {"cut \xE2\x82", R"("cut \ufffd\ufffd")"},
        {"stray \x80", R"("stray \ufffd")"},
        {"overlong \xC0\xAF", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xED\xA0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
        {"too high \xF4\x90\x80\x80", R"("too high \ufffd\ufffd\ufffd\ufffd")"},
    };
    for (const Case& c : cases) {
        std::string out;
        appendJsonString(out, c.text);
        EXPECT_EQ(out, c.json);
        std::string line = TraceWriter::formatLine(0, 0, TraceEvent{"log", {{"text", c.text}}});
        Json::Value v = parse(line);
        EXPECT_TRUE(v["text"].isString()) << line;
    }
}

TEST(TraceWriter, SecretFieldsAreMaskedWhateverTheirType) {
    // The number 4711 must come out as the text "***" too, so a secret cannot show through by not
    // being a string. "monkey" ends in "key" but stays readable.
    TraceEvent e{"http_request",
                 {{"url", "http://127.0.0.1/x"},
                  {"password", "hunter2"},
                  {"szPassword", "hunter2"},
                  {"slPW", "abc"},
                  {"accessToken", "tok"},
                  {"usSecurityKey", 4711},
                  {"purchase_proof", "sig"},
                  {"key", "x"},
                  {"monkey", "kept"}}};
    Json::Value v = parse(TraceWriter::formatLine(1, 0, e));
    for (const char* name :
         {"password", "szPassword", "slPW", "accessToken", "usSecurityKey", "purchase_proof", "key"})
        EXPECT_EQ(v[name].asString(), "***") << name;
    EXPECT_EQ(v["url"].asString(), "http://127.0.0.1/x");
    EXPECT_EQ(v["monkey"].asString(), "kept");
}

TEST(TraceWriter, SecretFieldNamesAreRecognisedByWordNotByAccident) {
    struct Case {
        const char* name;
        bool secret;
    };
    // A secret word counts when it stands alone, or is set off by a capital, an underscore or a
    // digit, as in userPass, secret_key and pw2. Inside a longer word it does not count, so
    // "passed" and "compass" are kept.
    const Case cases[] = {
        {"password", true},   {"PASSWORD", true},   {"passwd", true},     {"userPass", true},
        {"pw", true},         {"szPW", true},       {"pw2", true},        {"PWHash", true},
        {"token", true},      {"kakaoToken", true}, {"tokens", true},     {"key", true},
        {"storeKey", true},   {"secret_key", true}, {"KEY", true},        {"proof", true},
        {"clearProof", true}, {"monkey", false},    {"keyboardy", false}, {"upward", false},
        {"passed", false},    {"compass", false},   {"phase", false},     {"text1", false},
        {"channel", false},   {"url", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSecretFieldName(c.name), c.secret) << c.name;
}

TEST(TraceWriter, FieldsNamedLikeTheLineKeysCannotShadowThem) {
    // A field that has the name of a line key is written with an underscore added, so frame 99
    // becomes "frame_" and the line's own 5 stays. The parse helper would also reject a repeated
    // key.
    Json::Value v =
        parse(TraceWriter::formatLine(5, 1, TraceEvent{"x", {{"frame", 99}, {"ev", "y"}, {"t", 2.0}}}));
    EXPECT_EQ(v["frame"].asInt(), 5);
    EXPECT_EQ(v["ev"].asString(), "x");
    EXPECT_EQ(v["frame_"].asInt(), 99);
    EXPECT_EQ(v["ev_"].asString(), "y");
}

TEST(TraceWriter, NonFiniteNumbersAreWrittenAsNull) {
    // JSON has no form for infinity, so the field becomes null and the one after it is still
    // written.
    Json::Value v = parse(TraceWriter::formatLine(0, 0, TraceEvent{"x", {{"a", 1.0 / 0.0}, {"b", 0.1}}}));
    EXPECT_TRUE(v["a"].isNull());
    EXPECT_DOUBLE_EQ(v["b"].asDouble(), 0.1);
}

TEST(TraceWriter, EachLineIsOnDiskAsSoonAsItIsWritten) {
    const testing_support::TempFolder folder("zq-trace-writer");
    std::string path = folder / "trace.jsonl";
    std::string error;
    std::unique_ptr<TraceWriter> writer = TraceWriter::open(path, error);
    // The writer is null when the file cannot be opened, so the test must stop here before using
    // it.
    ASSERT_TRUE(writer) << error;
    writer->write(0, 0, TraceEvent{"first", {}});
    writer->write(1, 0.5, TraceEvent{"second", {{"n", 2}}});
    // Read while the writer is still open: nothing may wait in a buffer.
    std::ifstream in(path);
    std::string a, b;
    ASSERT_TRUE(std::getline(in, a));
    ASSERT_TRUE(std::getline(in, b));
    EXPECT_EQ(parse(a)["ev"].asString(), "first");
    EXPECT_EQ(parse(b)["n"].asInt(), 2);
    EXPECT_TRUE(writer->status().ok()) << writer->status().reason();
}

TEST(TraceWriter, AFailedWriteIsKeptWithItsReasonAndLaterWritesAreSkipped) {
    std::string error;
    // On Linux /dev/full can be opened, but writing to it fails as if the disk were full. The
    // error therefore comes from the write and not from open.
    std::unique_ptr<TraceWriter> writer = TraceWriter::open("/dev/full", error);
    ASSERT_TRUE(writer) << error;
    writer->write(0, 0, TraceEvent{"first", {}});
    // This copy is compared with the status after the second write, which must still give the
    // first reason.
    const engine::Status status = writer->status();
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.reason().rfind("the trace could not be written: ", 0), 0u) << status.reason();
    writer->write(1, 0, TraceEvent{"second", {}});
    EXPECT_EQ(writer->status().reason(), status.reason());
}

TEST(TraceWriter, AnUnwritablePathIsAnErrorNotACrash) {
    std::string error;
    // The parent folder does not exist, so open returns null, and its error must name the path.
    EXPECT_FALSE(TraceWriter::open("/nonexistent-folder/x/trace.jsonl", error));
    EXPECT_NE(error.find("/nonexistent-folder/x/trace.jsonl"), std::string::npos);
}

}  // namespace
}  // namespace host
