#pragma once
// The list values that texts and data attributes hold: ":" between items, ";" between groups.
// Reading them needs the text alone (no string table, no engine), so plain code such as the
// battle's skill records reads them here. Pure: any thread.

#include <string>
#include <string_view>
#include <vector>

struct ListValues {
    // Calls visit(item) for each piece of list between separators, empty pieces included, in
    // order, until visit returns false.
    template <class Visit>
    static void forEachItem(std::string_view list, char separator, Visit visit) {
        std::size_t start = 0;
        while (true) {
            std::size_t end = list.find(separator, start);
            if (end == std::string_view::npos) {
                visit(list.substr(start));
                return;
            }
            if (!visit(list.substr(start, end - start))) return;
            start = end + 1;
        }
    }

    // Clears items and appends every non-empty ":"-separated item, in order.
    static void items(std::string_view list, std::vector<std::string>& items);
    // Clears groups and appends every non-empty ";"-separated group (their ":" kept), in order.
    static void groups(std::string_view list, std::vector<std::string>& groups);
    // Reads up to count ":"-separated decimal integers into values[0..count): item k goes to
    // values[k]; an item that does not start with a number gives 0 and one out of the int range
    // gives the nearest limit. Slots past the list's last item keep their values.
    static void ints(std::string_view list, int* values, int count);
    // The same for floating-point numbers (decimal only; past the float range reads as 0).
    static void floats(std::string_view list, float* values, int count);
};
