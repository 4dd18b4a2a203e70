#include "conversions.h"
// (being written)
