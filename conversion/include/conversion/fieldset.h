// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quwei {

// The ten edit fields of the window, by the window's own names.
enum class Field { Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10 };

inline constexpr std::size_t kFieldCount = 10;

// The field that holds the character itself, as its code page 936 bytes.
inline constexpr Field kCharacterField = Field::Edit6;

constexpr std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

// What a conversion needs of its host, the window or the command line.
// Every text is a byte string in code page 936.
class FieldSet {
public:
    virtual ~FieldSet() = default;
    virtual std::string Text(Field field) const = 0;
    virtual void SetText(Field field, std::string_view text) = 0;
    virtual void ShowMessage(std::string_view text) = 0;
};

// A field set held in memory, for hosts without a window.
class FieldTexts final : public FieldSet {
public:
    std::string Text(Field field) const override;
    void SetText(Field field, std::string_view text) override;
    void ShowMessage(std::string_view text) override;

    std::array<std::string, kFieldCount> texts;
    std::vector<std::string> messages;
};

} // namespace quwei
