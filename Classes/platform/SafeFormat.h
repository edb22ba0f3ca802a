#pragma once
// The one formatter for texts that come from data: string-table values, layout attributes,
// anything downloaded. Such a text is a printf-style format the program did not write, so it is
// checked against the arguments actually given before it is used:
//
//   - every conversion must have an argument of its kind, and every argument a conversion
//     (integers for d i u o x X c, floating-point numbers for e E f F g G a A, texts for s);
//   - "%n", "%p", positional ("%1$d") and "*" widths or precisions are never accepted, and
//     widths and precisions are at most kMaxWidth;
//   - a text that fails the check is shown unformatted, exactly as it came.
//
// The result is a std::string of whatever length the values need: nothing is cut short and
// nothing is written into a fixed buffer.
//
//   std::string text = SafeFormat::format(StringManager::getStringManager()->getStringValue("ErrorCode"),
//   code); std::string push = SafeFormat::format(table->getStringValue("strPushTournament"), cardName,
//   nickName);
//
// Length modifiers keep their C meaning ("%hhd" of 300 gives 44, "%u" of -1 gives 4294967295).
// Pure functions: safe on any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// One argument of a checked format. Built implicitly from integers, floating-point numbers and
// texts; a text argument refers to the caller's characters, so a FormatArg must not outlive the
// call it is made for (as in SafeFormat::format(fmt, a, b)).
class FormatArg {
 public:
    enum class Kind { Signed, Unsigned, Floating, Text };

    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    FormatArg(I value) {  // NOLINT: implicit by design
        if constexpr (std::is_signed_v<I>) {
            kind_ = Kind::Signed;
            signed_ = static_cast<long long>(value);
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = static_cast<unsigned long long>(value);
        }
    }
    FormatArg(double value) : kind_(Kind::Floating), floating_(value) {}       // NOLINT
    FormatArg(float value) : kind_(Kind::Floating), floating_(value) {}        // NOLINT
    FormatArg(long double value) : kind_(Kind::Floating), floating_(value) {}  // NOLINT
    // A null pointer reads as the empty text.
    FormatArg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}  // NOLINT
    FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}       // NOLINT
    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}         // NOLINT
    // A bool is neither a number nor a text to show; say which one is meant.
    FormatArg(bool) = delete;

    Kind kind() const { return kind_; }
    long long asSigned() const { return kind_ == Kind::Signed ? signed_ : static_cast<long long>(unsigned_); }
    unsigned long long asUnsigned() const {
        return kind_ == Kind::Unsigned ? unsigned_ : static_cast<unsigned long long>(signed_);
    }
    long double asFloating() const { return floating_; }
    std::string_view asText() const { return text_; }

 private:
    Kind kind_;
    long long signed_ = 0;
    unsigned long long unsigned_ = 0;
    long double floating_ = 0;
    std::string_view text_;
};

class SafeFormat {
 public:
    // Largest width or precision a format may ask for; larger ones fail the check.
    static constexpr int kMaxWidth = 4096;

    // The formatted text, or nullopt when the format does not match the arguments.
    static std::optional<std::string> tryFormat(std::string_view format, const FormatArg* args,
                                                std::size_t count);
    template <class... Args>
    static std::optional<std::string> tryFormat(std::string_view format, const Args&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        return tryFormat(format, list, sizeof...(Args));
    }

    // The formatted text, or the format itself, unchanged, when it does not match.
    template <class... Args>
    static std::string format(std::string_view format, const Args&... args) {
        std::optional<std::string> out = tryFormat(format, args...);
        return out ? std::move(*out) : std::string(format);
    }

    // Whether the format takes exactly these kinds of arguments, in this order.
    static bool matches(std::string_view format, const FormatArg* args, std::size_t count);
};
