#ifndef BRENN_SUPPORT_SAFEFORMAT_H
#define BRENN_SUPPORT_SAFEFORMAT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// One argument of a formatted message: an integer, a floating-point number or a text.
class TFormatArg {
public:
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    TFormatArg(T value) : FValue(static_cast<int64_t>(value))
    {
    }
    TFormatArg(bool value) : FValue(int64_t{value ? 1 : 0}) { }
    TFormatArg(double value) : FValue(value) { }
    TFormatArg(float value) : FValue(static_cast<double>(value)) { }
    TFormatArg(const char* value) : FValue(std::string(value ? value : "")) { }
    TFormatArg(std::string_view value) : FValue(std::string(value)) { }
    TFormatArg(const std::string& value) : FValue(value) { }

    const std::variant<int64_t, double, std::string>& Value() const { return FValue; }

private:
    std::variant<int64_t, double, std::string> FValue;
};

using TFormatArgs = std::vector<TFormatArg>;

// Fills the placeholders of `format` with `args`, the way message texts expect:
// "%" [index ":"] ["-"] [width] ["." precision] type, type one of d u x s f e g n m p
// (either letter case), and "%%" for a percent sign. Numbers are written without the
// locale (std::to_chars).
// Never throws. The format may come from a language file, so a mismatch gives readable
// text instead of an error: a placeholder without an argument, or of an unknown type,
// stays as written; an argument of another kind than the placeholder asks for is
// written in its own form; arguments left over are ignored.
std::string SafeFormat(std::string_view format, const TFormatArgs& args);

#endif
