// The items of a pop-up menu that a dialog control shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Owns its item texts (Mac Roman). Items are numbered from 1, as pop-up menu values are.
class ControlMenu {
public:
    void AppendItem(const char* text) { items.emplace_back(text != nullptr ? text : ""); }
    void DeleteAllItems() { items.clear(); }
    [[nodiscard]] int32_t CountItems() const { return static_cast<int32_t>(items.size()); }
    // The text of item 1..count, or null outside that range.
    [[nodiscard]] const char* ItemText(int32_t item) const
    {
        return item >= 1 && item <= CountItems() ? items[static_cast<size_t>(item - 1)].c_str() : nullptr;
    }

private:
    std::vector<std::string> items;
};
