#pragma once
// Conversions between text and numbers, independent of the C library's locale.
// The decimal separator is passed in by the caller (the window takes it from
// the user's locale).

#include <string>
#include <string_view>

#include "extended.h"

// Reads a floating-point number: leading spaces; an optional "+" or "-";
// digits, optionally followed by the decimal separator and further digits, at
// least a digit or the separator being present; an optional exponent ("E" or
// "e", an optional sign, digits; no digits count as 0; once the exponent read
// so far reaches 500 any further digit makes the text no number); trailing
// spaces; nothing else. The number is rounded once, to nearest, into
// extended precision; a number below the normal extended range reads as zero
// of its sign.
// Raises EConvertError "'<text>' is not a valid floating point value" (the
// text as given) for a text that is no number, and EOverflow for a number
// beyond the extended range.
Extended TextToExtended(std::string_view text, char decimalSeparator);

// TextToExtended, then stored as a double: also raises EOverflow for a number
// beyond the double range.
double TextToFloat(std::string_view text, char decimalSeparator);

// Reads a 32-bit signed whole number in decimal digits, with an optional sign.
// Raises EConvertError "'<text>' is not a valid integer value".
int TextToInt(std::string_view text);

// The text of a result cell: fixed point with three decimals, at most 15
// significant digits (further decimals written as zeros), rounded once half
// away from zero on the exact decimal expansion of the value; a value that
// rounds to zero is "0.000" without a sign. A value whose magnitude rounded to
// 15 significant digits is 1e15 or more is written in the general format
// ("1E15", "-1.5E20"); infinities are "INF" and "-INF".
std::string GridNumberText(double value, char decimalSeparator);

// The general number format with 15 significant digits, as used for the
// chart's labels: "16", "-15", "0.5", "1E15", "1.5E-7".
std::string GeneralNumberText(double value, char decimalSeparator);

// A whole number as plain decimal text: "-" for a negative value, no leading
// zeros, no thousands separator.
std::string IntToText(int value);

// The error box's text for an exception message: a "." is appended when the
// code of the message's last character is greater than that of ".".
std::string ErrorBoxMessage(std::string_view message);
