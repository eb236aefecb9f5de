// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// The messages the conversions show, as code page 936 bytes. Each is given beside it as text.
namespace quwei::message {

// 长度不对，只能是两个!
inline constexpr std::string_view kWrongLength =
    "\xB3\xA4\xB6\xC8\xB2\xBB\xB6\xD4\xA3\xAC\xD6\xBB\xC4\xDC\xCA\xC7\xC1\xBD\xB8\xF6!";
// 字母小写了，需要大写!
inline constexpr std::string_view kLowerCaseHex =
    "\xD7\xD6\xC4\xB8\xD0\xA1\xD0\xB4\xC1\xCB\xA3\xAC\xD0\xE8\xD2\xAA\xB4\xF3\xD0\xB4!";
// 非16进制数据!
inline constexpr std::string_view kNotHex = "\xB7\xC7" "16\xBD\xF8\xD6\xC6\xCA\xFD\xBE\xDD!";
// 区码不能大于5E!
inline constexpr std::string_view kRowTooLarge = "\xC7\xF8\xC2\xEB\xB2\xBB\xC4\xDC\xB4\xF3\xD3\xDA" "5E!";
// 位码不能大于5E!
inline constexpr std::string_view kCellTooLarge = "\xCE\xBB\xC2\xEB\xB2\xBB\xC4\xDC\xB4\xF3\xD3\xDA" "5E!";
// 内码不能大于FE!
inline constexpr std::string_view kInternalCodeTooLarge = "\xC4\xDA\xC2\xEB\xB2\xBB\xC4\xDC\xB4\xF3\xD3\xDA" "FE!";
// 非汉字!
inline constexpr std::string_view kNotHanzi = "\xB7\xC7\xBA\xBA\xD7\xD6!";
// 只能输入一个汉字!
inline constexpr std::string_view kOneHanziOnly =
    "\xD6\xBB\xC4\xDC\xCA\xE4\xC8\xEB\xD2\xBB\xB8\xF6\xBA\xBA\xD7\xD6!";
// 十进制数据有误!
inline constexpr std::string_view kBadDecimal = "\xCA\xAE\xBD\xF8\xD6\xC6\xCA\xFD\xBE\xDD\xD3\xD0\xCE\xF3!";
// 26进制数据有误,有效值范围A~Z!
inline constexpr std::string_view kBadLetters =
    "26\xBD\xF8\xD6\xC6\xCA\xFD\xBE\xDD\xD3\xD0\xCE\xF3,\xD3\xD0\xD0\xA7\xD6\xB5\xB7\xB6\xCE\xA7" "A~Z!";
// 必须小于1A!
inline constexpr std::string_view kDigitTooLarge = "\xB1\xD8\xD0\xEB\xD0\xA1\xD3\xDA" "1A!";

// The three sequence-number messages differ only in how the bound is written.
// 顺序号太大，找不到相应汉字(必须小于
#define QUWEI_SEQUENCE_TOO_LARGE \
    "\xCB\xB3\xD0\xF2\xBA\xC5\xCC\xAB\xB4\xF3\xA3\xAC\xD5\xD2\xB2\xBB\xB5\xBD\xCF\xE0\xD3\xA6\xBA\xBA\xD7\xD6" \
    "(\xB1\xD8\xD0\xEB\xD0\xA1\xD3\xDA"
// 顺序号太大，找不到相应汉字(必须小于8836)
inline constexpr std::string_view kSequenceTooLargeDecimal = QUWEI_SEQUENCE_TOO_LARGE "8836)";
// 顺序号太大，找不到相应汉字(必须小于NBV)
inline constexpr std::string_view kSequenceTooLargeLetters = QUWEI_SEQUENCE_TOO_LARGE "NBV)";
// 顺序号太大，找不到相应汉字(必须小于0D 01 15)
inline constexpr std::string_view kSequenceTooLargeDigits = QUWEI_SEQUENCE_TOO_LARGE "0D 01 15)";
#undef QUWEI_SEQUENCE_TOO_LARGE

} // namespace quwei::message
