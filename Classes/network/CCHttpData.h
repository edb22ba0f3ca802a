#pragma once
// One answer of the HTTP transport: the body bytes (always followed by a NUL byte, so a text body
// can be read as a C string; the body itself may hold NUL bytes, size() says how many there are),
// the request URL and the transport's result code (libcurl's: 0 = the transfer completed, any other
// value = it failed, 2 when no libcurl handle could be made). HTTP error statuses are not failures:
// the server's page is the body and the result is 0.
//
// A reply made by a factory starts with one owner and is not autoreleased: the transport's reply
// pump releases it after the reply method returns, so a method that keeps it must retain it. The
// factories may run on the HTTP worker; everything else on the GL thread.

#include <string>
#include <vector>

#include "engine/Ref.h"

class CCHttpData : public engine::Ref {
 public:
    // A copy of length bytes (none when bytes is null or length is negative), a copy of url (null:
    // the reply has no URL) and the result.
    static CCHttpData* dataWithBytes(const char* bytes, int length, const char* url, int result);
    // The same from the whole content of a file read in binary through the engine's file access;
    // null when it cannot be read. A file of 128 KiB or more logs an assertion line and is still
    // returned.
    static CCHttpData* dataWithContentsOfFile(const char* path, const char* url, int result);

    // Size() bytes followed by a NUL; never null.
    const char* bytes() const { return bytes_.data(); }
    int size() const { return size_; }
    // The request URL, or null when none was given.
    const char* url() const { return hasUrl_ ? url_.c_str() : nullptr; }
    int getResult() const { return result_; }

 private:
    CCHttpData() = default;
    ~CCHttpData() override = default;

    int size_ = 0;
    std::vector<char> bytes_;
    std::string url_;
    bool hasUrl_ = false;
    int result_ = 0;
};
