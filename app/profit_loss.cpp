#include "app/profit_loss.h"

#include "platform/numeric/extended.h"
#include "pricing/pricing.h"

namespace {

PriceFunction PriceOf(OptionKind option) {
    return option == OptionKind::Call ? CallPrice : PutPrice;
}

// The option's model price at x with milestoneDays left, exactly as a double.
double MilestonePrice(const ProfitLossTerms& t, PriceFunction price, double x) {
    return price(t.code, t.strike, x, t.milestoneDays, t.yield, t.rate, t.vol);
}

}  // namespace

ExpirationProfit ProfitAtExpiration(const ProfitLossTerms& t, double x) {
    const Extended X = x;
    const Extended K = t.strike;
    // The long position's profit per point, stored as a double. At x = K both
    // forms give -premium, so the curve has no step at the strike.
    double L;
    if (t.option == OptionKind::Call)
        L = X >= K ? ((X - K) - t.premium).ToDouble() : (-Extended(t.premium)).ToDouble();
    else
        L = X <= K ? ((K - X) - t.premium).ToDouble() : (-Extended(t.premium)).ToDouble();
    const double shortL = (Extended(L) * -1.0).ToDouble();
    return {(Extended(t.multiplier) * L - t.commission).ToDouble(),
            (Extended(t.multiplier) * shortL - t.commission).ToDouble()};
}

double LongProfitAtMilestone(const ProfitLossTerms& t, PriceFunction price, double x) {
    const double M = MilestonePrice(t, price, x);
    // The difference stays in extended precision until the end.
    return ((Extended(M) - t.premium) * t.multiplier - t.commission).ToDouble();
}

double ShortProfitAtMilestone(const ProfitLossTerms& t, PriceFunction price, double x) {
    const double M = MilestonePrice(t, price, x);
    return ((Extended(t.premium) - M) * t.multiplier - t.commission).ToDouble();
}

double LongProfitAtMilestone(const ProfitLossTerms& t, double x) {
    return LongProfitAtMilestone(t, PriceOf(t.option), x);
}

double ShortProfitAtMilestone(const ProfitLossTerms& t, double x) {
    return ShortProfitAtMilestone(t, PriceOf(t.option), x);
}
