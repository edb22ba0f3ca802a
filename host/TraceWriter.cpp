/*
 * Turns each trace event into one line of JSON and writes it to a file or standard output.
 * formatLine builds the whole line in memory, passing names and texts through appendJsonString and
 * numbers through helpers that write null for what JSON cannot express. write then sends the line
 * and its line feed out together and records a failure in status_, which stops later writes.
 */
#include "host/TraceWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "host/SecretField.h"

namespace host {

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when the bytes there are not one
// (stray continuation bytes, overlong forms, surrogates, values above U+10FFFF, cut sequences).
std::size_t validSequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    std::size_t n;
    // Only the second byte ever has a narrower range than 80 to BF, so lo and hi are adjusted for
    // four lead bytes and the later bytes are checked against the full range.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // E0 followed by less than A0 would be an overlong form; ED followed by more than 9F would
        // encode a surrogate.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // F0 followed by less than 90 would be overlong; F4 followed by more than 8F would pass
        // U+10FFFF.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end of a cut sequence.
    if (i + n > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

void appendNumber(std::string& out, double value) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[64];
    // to_chars gives the shortest text that reads back as the same double and ignores the locale,
    // so the decimal sign is a point whatever the locale.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) {
        out += "null";
        return;
    }
    out.append(buf, ptr);
}

// Seconds with microsecond resolution and no trailing zeros: 0, 0.016667, 20.
void appendSeconds(std::string& out, double t) {
    if (!std::isfinite(t)) {
        out += "null";
        return;
    }
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, t, std::chars_format::fixed, 6);
    // Fixed notation can outgrow buf: 1e60 needs 61 digits, a point and 6 decimals, 68 characters
    // in all, and so becomes null.
    if (ec != std::errc()) {
        out += "null";
        return;
    }
    std::string_view s(buf, static_cast<std::size_t>(ptr - buf));
    // 20.000000 loses its zeros and then its point. Without the test for a point, the zeros of a
    // whole number would be stripped too.
    if (s.find('.') != std::string_view::npos) {
        while (s.back() == '0') s.remove_suffix(1);
        if (s.back() == '.') s.remove_suffix(1);
    }
    // A tiny negative time such as -0.0000001 rounds to -0.000000 and is stripped to -0.
    if (s == "-0") s = "0";
    out += s;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        out += "\\u00";
                        out.push_back(kHex[c >> 4]);
                        out.push_back(kHex[c & 0xF]);
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            ++i;
            continue;
        }
        std::size_t n = validSequenceLength(text, i);
        if (n == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    out.push_back('"');
}

std::string TraceWriter::formatLine(std::int64_t frame, double t, const engine::TraceEvent& event) {
    std::string line;
    line.reserve(64 + event.name.size() + 24 * event.fields.size());
    line += "{\"frame\":";
    line += std::to_string(frame);
    line += ",\"t\":";
    appendSeconds(line, t);
    line += ",\"ev\":";
    appendJsonString(line, event.name);
    for (const engine::TraceField& field : event.fields) {
        line.push_back(',');
        if (field.key == "frame" || field.key == "t" || field.key == "ev")
            appendJsonString(line, field.key + "_");
        else
            appendJsonString(line, field.key);
        line.push_back(':');
        // Tested before the value is looked at, so a masked number or bool also comes out as the
        // string.
        if (isSecretFieldName(field.key)) {
            appendJsonString(line, kMaskedValue);
            continue;
        }
        if (auto s = std::get_if<std::string>(&field.value)) {
            appendJsonString(line, *s);
        } else if (auto i = std::get_if<std::int64_t>(&field.value)) {
            line += std::to_string(*i);
        } else if (auto b = std::get_if<bool>(&field.value)) {
            line += *b ? "true" : "false";
        } else if (auto d = std::get_if<double>(&field.value)) {
            appendNumber(line, *d);
        }
    }
    line.push_back('}');
    return line;
}

std::unique_ptr<TraceWriter> TraceWriter::open(const std::string& path, std::string& error) {
    // make_unique calls the constructor from outside the class, so that constructor is public and
    // takes the private OpenKey instead.
    if (path == "-") return std::make_unique<TraceWriter>(OpenKey{}, stdout, false);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "cannot write the trace file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<TraceWriter>(OpenKey{}, file, true);
}

TraceWriter::~TraceWriter() {
    // Standard output is not owned: it is flushed but left open for the rest of the process.
    if (owned_)
        std::fclose(file_);
    else
        std::fflush(file_);
}

void TraceWriter::write(std::int64_t frame, double t, const engine::TraceEvent& event) {
    // Returning here also keeps the reason of the first failure from being overwritten.
    if (!status_) return;
    std::string line = formatLine(frame, t, event);
    line.push_back('\n');
    // Cleared so that an old error code is not reported as the reason; if it is still 0 after a
    // failure, the text says "a short write".
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0)
        status_ = engine::Status::failure(std::string("the trace could not be written: ") +
                                          (errno != 0 ? std::strerror(errno) : "a short write"));
}

}  // namespace host
