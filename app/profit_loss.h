#pragma once
// The profit and loss of one option bought (long) or sold (short) at its
// premium, in dollars, at one charted underlying price: at expiration, where
// the option is worth its payoff, and with a number of days left, where the
// pricing model values it. Every value is the profit per point of the
// underlying times the multiplier, less the commission, formed in extended
// precision and rounded to double once. Pure numeric code.

#include "app/sensitivity.h"

// What one selection fixes for all its charted prices.
struct ProfitLossTerms {
    OptionKind option;
    double premium;  // the option's price at the entered inputs
    // The pricing inputs of the milestone valuation, but for the underlying
    // price (the charted price) and the days (milestoneDays).
    int code;
    double strike, yield, rate, vol;
    int milestoneDays;
    int multiplier;  // dollars for one point of the underlying
    int commission;  // taken off every value, the short ones included
};

// The long position at expiration (payoff less premium) and the short one
// (premium less payoff). Prices nothing; fails only by overflow.
struct ExpirationProfit {
    double longPosition;
    double shortPosition;
};
ExpirationProfit ProfitAtExpiration(const ProfitLossTerms& terms, double x);

// The long and the short position with milestoneDays left, each from a price
// evaluation of its own: the short value prices the option again rather than
// reuse the long value's price, so that each curve makes its own evaluation,
// with its own maths-function boxes (a charted price of 0 shows the log's
// box once for each). Failures of the evaluation pass to the caller.
double LongProfitAtMilestone(const ProfitLossTerms& terms, double x);
double ShortProfitAtMilestone(const ProfitLossTerms& terms, double x);

// The same with any price function in place of CallPrice or PutPrice.
double LongProfitAtMilestone(const ProfitLossTerms& terms, PriceFunction price, double x);
double ShortProfitAtMilestone(const ProfitLossTerms& terms, PriceFunction price, double x);
