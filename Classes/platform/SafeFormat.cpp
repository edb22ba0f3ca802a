/*
 * Formats text in printf style, refusing a format that disagrees with its arguments instead of
 * running into undefined behaviour. parse splits the format into conversions, check compares them
 * with the arguments in number and kind, and only then does tryFormat build the text, copying
 * literals itself and handing conversions one at a time to vsnprintf. The append helpers cast each
 * argument to the type its length modifier makes printf read, so a modifier added to parse needs a
 * matching case there.
 */
#include "platform/SafeFormat.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace {

enum class Length { None, Char, Short, Long, LongLong, Size, Max, PtrDiff, LongDouble };

// One conversion of a format: where it sits and what it takes.
struct Conversion {
    std::size_t begin = 0;  // the '%'
    std::size_t end = 0;    // one past the conversion character
    char type = 0;
    Length length = Length::None;
    FormatArg::Kind kind = FormatArg::Kind::Signed;  // Signed stands for any integer here
};

// Reads a decimal width or precision; false when it is too large.
bool readNumber(std::string_view format, std::size_t& i) {
    // No digits leaves i in place and counts as success, so "%d" and "%.f" both pass.
    long value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = value * 10 + (format[i] - '0');
        // Checked after each digit, so value cannot grow far past the limit however long the run
        // of digits is.
        if (value > SafeFormat::kMaxWidth) return false;
        ++i;
    }
    return true;
}

// Splits a format into its conversions; false for anything this formatter refuses. "%%" is a
// literal and takes no argument.
bool parse(std::string_view format, std::vector<Conversion>& out) {
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        Conversion c;
        c.begin = i++;
        // Only a "%%" written side by side is a literal; "%5%" reaches the type switch below and
        // is refused.
        if (i < format.size() && format[i] == '%') {
            ++i;
            continue;
        }
        // Flags may repeat and come in any order; they are only skipped here, since vsnprintf
        // later gets the conversion's original text.
        while (i < format.size() && (format[i] == '-' || format[i] == '+' || format[i] == ' ' ||
                                     format[i] == '#' || format[i] == '0' || format[i] == '\'')) {
            ++i;
        }
        if (!readNumber(format, i)) return false;
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (!readNumber(format, i)) return false;
        }
        // "*" would take its value from the arguments and "$" would reorder them: both let the
        // text pick which argument means what, so neither is accepted.
        if (i >= format.size() || format[i] == '*' || format[i] == '$') return false;
        switch (format[i]) {
            case 'h':
                ++i;
                c.length = Length::Short;
                if (i < format.size() && format[i] == 'h') {
                    ++i;
                    c.length = Length::Char;
                }
                break;
            case 'l':
                ++i;
                c.length = Length::Long;
                if (i < format.size() && format[i] == 'l') {
                    ++i;
                    c.length = Length::LongLong;
                }
                break;
            case 'q':
                ++i;
                c.length = Length::LongLong;
                break;
            case 'z':
                ++i;
                c.length = Length::Size;
                break;
            case 'j':
                ++i;
                c.length = Length::Max;
                break;
            case 't':
                ++i;
                c.length = Length::PtrDiff;
                break;
            case 'L':
                ++i;
                c.length = Length::LongDouble;
                break;
            default:
                break;
        }
        // The format may end right after a length modifier, as in "%l".
        if (i >= format.size()) return false;
        c.type = format[i++];
        c.end = i;
        switch (c.type) {
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X':
                if (c.length == Length::LongDouble) return false;
                c.kind = FormatArg::Kind::Signed;
                break;
            case 'c':
                if (c.length != Length::None) return false;  // wide characters are not ours
                c.kind = FormatArg::Kind::Signed;
                break;
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                // "l" changes nothing before a floating conversion, so "%lf" takes a double just
                // like "%f".
                if (c.length != Length::None && c.length != Length::Long && c.length != Length::LongDouble)
                    return false;
                c.kind = FormatArg::Kind::Floating;
                break;
            case 's':
                if (c.length != Length::None) return false;  // wide texts are not ours
                c.kind = FormatArg::Kind::Text;
                break;
            default:
                // "%n" writes through a pointer and "%p" reads one: never from data. Anything
                // else is not a conversion we know.
                return false;
        }
        // Conversions are stored in the order of the text, so the one at index k belongs to
        // args[k].
        out.push_back(c);
    }
    return true;
}

bool kindFits(FormatArg::Kind wanted, FormatArg::Kind given) {
    // Either signedness fits an integer conversion, as appendOne asks the argument for the form it
    // needs; an integer for "%f" or a number for "%s" is refused.
    if (wanted == FormatArg::Kind::Signed)
        return given == FormatArg::Kind::Signed || given == FormatArg::Kind::Unsigned;
    return wanted == given;
}

bool check(std::string_view format, const FormatArg* args, std::size_t count, std::vector<Conversion>& list) {
    if (count > 0 && !args) return false;
    // list is appended to and may be partly filled on failure, so callers pass an empty one and
    // ignore it after false.
    if (!parse(format, list) || list.size() != count) return false;
    for (std::size_t k = 0; k < count; ++k) {
        if (!kindFits(list[k].kind, args[k].kind())) return false;
    }
    return true;
}

// Appends one printf conversion, sized first so that no buffer can be too small.
bool appendPrintf(std::string& out, const char* conversion, ...) {
    va_list args;
    va_start(args, conversion);
    va_list again;
    // Measuring consumes args, so the writing pass needs its own copy taken beforehand.
    va_copy(again, args);
    int size = std::vsnprintf(nullptr, 0, conversion, args);
    va_end(args);
    bool ok = size >= 0;
    if (ok) {
        std::size_t at = out.size();
        // The extra byte is for vsnprintf's terminating NUL and is cut off afterwards: "%5d" with
        // 42 measures 5, grows out by 6 and leaves it 5 longer.
        out.resize(at + static_cast<std::size_t>(size) + 1);
        std::vsnprintf(&out[at], static_cast<std::size_t>(size) + 1, conversion, again);
        out.resize(at + static_cast<std::size_t>(size));
    }
    va_end(again);
    return ok;
}

bool appendSigned(std::string& out, const char* conversion, Length length, long long v) {
    // A variadic call does not convert to the type named in the format, so each case passes what
    // the modifier reads; char and short travel as int. With "%hhd", 300 is cut to 44.
    switch (length) {
        case Length::Char:
            return appendPrintf(out, conversion, static_cast<int>(static_cast<signed char>(v)));
        case Length::Short:
            return appendPrintf(out, conversion, static_cast<int>(static_cast<short>(v)));
        case Length::None:
            return appendPrintf(out, conversion, static_cast<int>(v));
        case Length::Long:
            return appendPrintf(out, conversion, static_cast<long>(v));
        // ptrdiff_t serves as the signed counterpart of size_t that "%zd" reads.
        case Length::Size:
            return appendPrintf(out, conversion, static_cast<std::ptrdiff_t>(v));
        case Length::Max:
            return appendPrintf(out, conversion, static_cast<std::intmax_t>(v));
        case Length::PtrDiff:
            return appendPrintf(out, conversion, static_cast<std::ptrdiff_t>(v));
        default:
            // Only LongLong gets here, because parse refuses "L" before integer conversions.
            return appendPrintf(out, conversion, v);
    }
}

bool appendUnsigned(std::string& out, const char* conversion, Length length, unsigned long long v) {
    // The same matching for the unsigned types: "%hu" with 65537 prints 1.
    switch (length) {
        case Length::Char:
            return appendPrintf(out, conversion, static_cast<unsigned>(static_cast<unsigned char>(v)));
        case Length::Short:
            return appendPrintf(out, conversion, static_cast<unsigned>(static_cast<unsigned short>(v)));
        case Length::None:
            return appendPrintf(out, conversion, static_cast<unsigned>(v));
        case Length::Long:
            return appendPrintf(out, conversion, static_cast<unsigned long>(v));
        case Length::Size:
            return appendPrintf(out, conversion, static_cast<std::size_t>(v));
        case Length::Max:
            return appendPrintf(out, conversion, static_cast<std::uintmax_t>(v));
        case Length::PtrDiff:
            return appendPrintf(out, conversion, static_cast<std::size_t>(v));
        default:
            return appendPrintf(out, conversion, v);
    }
}

bool appendOne(std::string& out, const Conversion& c, const std::string& conversion, const FormatArg& arg) {
    switch (c.type) {
        case 'd':
        case 'i':
            return appendSigned(out, conversion.c_str(), c.length, arg.asSigned());
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            return appendUnsigned(out, conversion.c_str(), c.length, arg.asUnsigned());
        case 'c':
            return appendPrintf(out, conversion.c_str(), static_cast<int>(arg.asSigned()));
        case 's': {
            if (conversion == "%s") {
                out.append(arg.asText());  // the common case keeps every byte, NULs included
                return true;
            }
            // With a width or precision the text goes through a C string, so it ends at the first
            // NUL; "%.3s" of "abcdef" gives "abc".
            std::string text(arg.asText());
            return appendPrintf(out, conversion.c_str(), text.c_str());
        }
        default:
            // "L" makes printf read a long double and the other accepted forms a double, so the
            // argument has to be passed in the matching width.
            if (c.length == Length::LongDouble) return appendPrintf(out, conversion.c_str(), arg.asFloating());
            return appendPrintf(out, conversion.c_str(), static_cast<double>(arg.asFloating()));
    }
}

}  // namespace

bool SafeFormat::matches(std::string_view format, const FormatArg* args, std::size_t count) {
    std::vector<Conversion> list;
    // Runs the same check as tryFormat and drops the list, so true means the format and arguments
    // agree, not that vsnprintf has succeeded.
    return check(format, args, count, list);
}

std::optional<std::string> SafeFormat::tryFormat(std::string_view format, const FormatArg* args,
                                                 std::size_t count) {
    std::vector<Conversion> list;
    if (!check(format, args, count, list)) return std::nullopt;
    std::string out;
    out.reserve(format.size() + 16 * count);
    std::size_t at = 0;
    // In an accepted format a '%' between conversions begins a "%%" pair, so the inner step skips
    // its second half: "50%% of %d" with 3 becomes "50% of 3".
    auto appendLiteral = [&out, format](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            out.push_back(format[i]);
            if (format[i] == '%') ++i;  // "%%" stands for one '%'
        }
    };
    for (std::size_t k = 0; k < list.size(); ++k) {
        appendLiteral(at, list[k].begin);
        std::string conversion(format.substr(list[k].begin, list[k].end - list[k].begin));
        // One failed conversion discards the text built so far, so callers never get a partial
        // result.
        if (!appendOne(out, list[k], conversion, args[k])) return std::nullopt;
        at = list[k].end;
    }
    // Adds what follows the last conversion, or the whole format when it has none.
    appendLiteral(at, format.size());
    return out;
}
