/*
 * Checks the helpers around the transport without opening a connection: form encoding, the removal
 * of secret values from text, and the reply buffer CCHttpData. Encoding is tested twice, once
 * against fixed strings and once by sending texts through the development server's decoder, so
 * that the two sides stay in agreement. CCHttpData objects are reference counted and handed out
 * with one reference, which each test releases itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "common/TempFolder.h"
#include "devserver/FormDecoding.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "network/CCHttpData.h"
#include "network/FormEncoding.h"
#include "network/SecretFields.h"

namespace {

TEST(FormEncoding, KeepsUnreservedCharactersAndEncodesEveryOtherByte) {
    struct Case {
        std::string text;
        FormEncoding::Escape escape;
        std::string encoded;
    };
    // The escape replaces one character by a bracketed word before percent-encoding: '&' becomes
    // [[and]], sent as %5B%5Band%5D%5D, and '+' becomes [[plus]]. Each mode touches only its own
    // character, so '+' under Ampersand is plain %2B. Other bytes are encoded one by one, so a
    // three-byte UTF-8 character gives three groups.
    const Case cases[] = {
        {"Az09-._~", FormEncoding::Escape::None, "Az09-._~"},
        {"a&b=c", FormEncoding::Escape::None, "a%26b%3Dc"},
        {"tom & jerry", FormEncoding::Escape::Ampersand, "tom%20%5B%5Band%5D%5D%20jerry"},
        {"a+b/c==", FormEncoding::Escape::Plus, "a%5B%5Bplus%5D%5Db%2Fc%3D%3D"},
        {"a+b", FormEncoding::Escape::Ampersand, "a%2Bb"},
        {std::string("\0\xff", 2), FormEncoding::Escape::None, "%00%FF"},
        {"\xed\x95\x9c", FormEncoding::Escape::None, "%ED%95%9C"},
        {"", FormEncoding::Escape::None, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormEncoding::encodeText(c.text, c.escape), c.encoded) << c.text;
}

TEST(FormEncoding, DevelopmentServerDecodesWhatTheGameEncodes) {
    const std::string texts[] = {"nick&name",   "proof+with+plus",          "100% sure?",
                                 "line\nbreak", std::string("bin\0ary", 7), "\xea\xb0\x80 unicode",
                                 "a=b&c=d"};
    for (const std::string& text : texts) {
        std::string body =
            "cmd=x&wstrNickName=" + FormEncoding::encodeText(text, FormEncoding::Escape::Ampersand) +
            "&strReceipt=" + FormEncoding::encodeText(text, FormEncoding::Escape::Plus);
        devserver::FormFields fields = devserver::FormDecoding::decode(body);
        // The body has exactly three fields: cmd and two copies of the text. An '&' or '=' left
        // unencoded, as in "a=b&c=d", would split a value and raise the count.
        ASSERT_EQ(fields.size(), 3u) << "a typed text never adds a field: " << text;
        EXPECT_EQ(fields[1].value, text);
        EXPECT_EQ(fields[2].value, text);
    }
}

TEST(SecretFields, RemovesOnlyTheValuesOfWholeSecretFieldNames) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A name counts only as a whole, so neither xwstrPlayerPW nor wstrPlayerPWx loses its value.
    // It may follow '?' as well as '&', and a name without '=' is left as it is.
    const Case cases[] = {
        {"cmd=login&wstrPlayerID=bob&wstrPlayerPW=pw&ucPlatform=2",
         "cmd=login&wstrPlayerID=bob&wstrPlayerPW=&ucPlatform=2"},
        {"u?wstrHJPWD=x", "u?wstrHJPWD="},
        {"cmd=m&wstrGuestPlayerPW=g&wstrAccessToken=t", "cmd=m&wstrGuestPlayerPW=&wstrAccessToken="},
        {"cmd=b&ssSecurityKey=123&strReceipt=r&signature=s&responseData=d",
         "cmd=b&ssSecurityKey=&strReceipt=&signature=&responseData="},
        {"cmd=b&signdata=s&txid=t&wstrSoulKey=k", "cmd=b&signdata=&txid=&wstrSoulKey="},
        {"cmd=push_device_add&ssDeviceType=2&strDeviceToken=dev%3Atok",
         "cmd=push_device_add&ssDeviceType=2&strDeviceToken="},
        {"cmd=x&xwstrPlayerPW=keep&wstrPlayerPWx=keep", "cmd=x&xwstrPlayerPW=keep&wstrPlayerPWx=keep"},
        {"cmd=x&wstrPlayerPW", "cmd=x&wstrPlayerPW"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SecretFields::removeValues(c.in), c.out) << c.in;
}

TEST(CCHttpData, CopiesTheBytesAndAlwaysEndsThemWithNul) {
    const char raw[] = {'a', '\0', 'b'};
    CCHttpData* data = CCHttpData::dataWithBytes(raw, 3, "http://x/", 7);
    EXPECT_EQ(data->referenceCount(), 1u);
    EXPECT_EQ(data->size(), 3);
    // Reads 4 bytes from an object of size 3: the extra one is the terminator, which size() does
    // not count.
    EXPECT_EQ(std::string(data->bytes(), 4), std::string("a\0b\0", 4));
    EXPECT_STREQ(data->url(), "http://x/");
    EXPECT_EQ(data->getResult(), 7);
    data->release();

    for (int length : {0, -5}) {
        // Length 0 is paired with a null pointer and -5 with a real one. Both must give an empty,
        // terminated buffer, and a null URL stays null.
        CCHttpData* empty = CCHttpData::dataWithBytes(length ? raw : nullptr, length, nullptr, 0);
        EXPECT_EQ(empty->size(), 0);
        ASSERT_NE(empty->bytes(), nullptr);
        EXPECT_EQ(empty->bytes()[0], '\0');
        EXPECT_EQ(empty->url(), nullptr);
        empty->release();
    }
}

TEST(CCHttpData, FromFileReadsItWholeAndWarnsAboutLargeFiles) {
    EXPECT_EQ(CCHttpData::dataWithContentsOfFile("/nonexistent/zq/file.bin", nullptr, 0), nullptr);

    const testing_support::TempFolder folder("zq-http-data");
    const std::string path = folder / "file.bin";
    // The two sizes lie on either side of the limit of 131072 bytes (128 * 1024): one byte less
    // logs nothing, the limit itself logs one line.
    for (std::size_t size : {std::size_t(131071), std::size_t(131072)}) {
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before it is read. Opening it again also empties it for the second size.
        std::ofstream(path, std::ios::binary) << std::string(size, '\0');
        engine::Log::clearHistory();
        CCHttpData* data = CCHttpData::dataWithContentsOfFile(path.c_str(), "u", 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->size(), static_cast<int>(size));
        auto lines = engine::Log::history();
        if (size < 131072) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text,
                      "jni/../../Classes/network/CCHttpData function:dataWithContentsOfFile line:46");
        }
        data->release();
    }
}

}  // namespace
