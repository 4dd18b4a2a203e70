#pragma once
// The five sensitivities of a call or a put, each a finite difference of the
// price functions with one input moved by a fixed step.

enum class SensitivityKind { Delta, Gamma, Theta, Vega, Rho };
enum class OptionKind { Call, Put };

// A price function with the seven pricing inputs: CallPrice or PutPrice.
using PriceFunction = double (*)(int code, double strike, double underlying, double days,
                                 double yield, double rate, double vol);

// The sensitivity at the underlying price passed; the seven pricing inputs
// are those of CallPrice and PutPrice, in the same order. Failures of the
// price evaluations pass to the caller unchanged.
double Sensitivity(SensitivityKind kind, OptionKind option, int code, double strike,
                   double underlying, double days, double yield, double rate, double vol);

// The same finite differences of any price function.
double Sensitivity(SensitivityKind kind, PriceFunction price, int code, double strike,
                   double underlying, double days, double yield, double rate, double vol);
