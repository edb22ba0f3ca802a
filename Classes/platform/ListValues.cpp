#include "platform/ListValues.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/DecimalNumber.h"

namespace {

void splitNonEmpty(std::string_view list, char separator, std::vector<std::string>& out) {
    out.clear();
    if (list.empty()) return;
    ListValues::forEachItem(list, separator, [&out](std::string_view item) {
        if (!item.empty()) out.emplace_back(item);
        return true;
    });
}

// atoi's reading without its undefined overflow: leading blanks, a sign, digits; 0 when no digit.
int readInt(std::string_view item) {
    std::string text(item);
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Decimal only: a data text never holds a hexadecimal number. Past the float range reads as 0.
float readFloat(std::string_view item) {
    const double value = DecimalNumber::leading(item);
    return std::fabs(value) > std::numeric_limits<float>::max() ? 0.0f : static_cast<float>(value);
}

// Item k of list, read by read, into values[k] for k below count.
template <class Number, class Read>
void readNumbers(std::string_view list, Number* values, int count, Read read) {
    if (!values || count <= 0 || list.empty()) return;
    int at = 0;
    ListValues::forEachItem(list, ':', [&](std::string_view item) {
        values[at++] = read(item);
        return at < count;
    });
}

}  // namespace

void ListValues::items(std::string_view list, std::vector<std::string>& items) {
    splitNonEmpty(list, ':', items);
}

void ListValues::groups(std::string_view list, std::vector<std::string>& groups) {
    splitNonEmpty(list, ';', groups);
}

void ListValues::ints(std::string_view list, int* values, int count) {
    readNumbers(list, values, count, readInt);
}

void ListValues::floats(std::string_view list, float* values, int count) {
    readNumbers(list, values, count, readFloat);
}
