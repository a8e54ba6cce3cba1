#ifndef BRENN_CONFIG_NUMBERTEXT_H
#define BRENN_CONFIG_NUMBERTEXT_H

#include <cstdint>
#include <string>

// Float texts of parameter editors, independent of the user's locale.

// Reads a float taking both "." and "," as the decimal separator; surrounding
// blanks are allowed. `fallback` on junk, on an empty text and on values
// outside the double range.
double StrToFloatAnySep(const std::string& text, double fallback);

// Whether `text` is a number StrToFloatAnySep reads, or the start of one that typing on
// at its end can finish ("", "-", "1,", "2e-"): sign, digits, one separator of either kind,
// an exponent after a digit. Blanks and anything else give false.
bool IsFloatTextStart(const std::string& text);

// General format with up to 15 significant digits: 1.5 -> "1.5",
// 20.15f -> "20.1499996185303". Never fails.
std::string FormatFloatGeneral(double value);

// An IEEE single's bits and back.
float FloatFromBits(uint32_t bits);
uint32_t FloatToBits(float value);

// The IEEE single nearest to `value`: beyond the single's range, its largest finite value of
// that sign, as a float field holds nothing larger. Whether it is beyond: SingleHolds.
float NearestSingle(double value);
bool SingleHolds(double value);

// Integer part (toward zero) of `value` as the low 32 bits of a 64-bit integer,
// so -1.5 gives 0xFFFFFFFF; NaN gives 0 and huge values saturate at the 64-bit
// limits before the cut.
uint32_t TruncToUint32(double value);

#endif
